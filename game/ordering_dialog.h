#pragma once
// What the ordering dialog `TFormZorvan` shows and answers, without the widget: the window
// draws its buttons and marks from this and forwards presses and close requests to it.
#include "game/games.h"

#include <array>
#include <string_view>

namespace zorvan {

class OrderingDialog {
  public:
    static constexpr int kButtons = 8;

    // Built from the human's (player 2's) `GamesUsed`.
    explicit OrderingDialog(const GamesUsedSet& used);

    std::string_view Caption() const { return "The order of game"; }
    std::string_view Label() const { return "Order game:"; }
    // Word-table entry of `Button`k (1..8); 7 and 8 are both "Take tricks".
    std::string_view ButtonCaption(int k) const;
    bool ButtonEnabled(int k) const;
    // Picture index of `Image`k in `ImageList1`: 1 when already ordered, 0 otherwise.
    int MarkPicture(int k) const;

    // A press on an enabled button chooses it and answers the dialog; returns whether the
    // dialog closes. A disabled or unknown button changes nothing.
    bool Press(int k);
    // The close query: the window's close button does nothing until the dialog is answered.
    bool CanClose() const { return answered_; }
    // The connection broke while the dialog was open: it closes with no game chosen.
    void ForceClose() { answered_ = true; }

    bool Answered() const { return answered_; }
    int Chosen() const { return chosen_; } // 0 until a button is pressed, then 1..8

  private:
    GamesUsedSet used_;
    int chosen_ = 0;
    bool answered_ = false;
};

} // namespace zorvan
