#pragma once
// The score sheet of the match on the table (`TFormCount`): where the player stands in the
// match, the cycle and the rating.
#include "game/score_sheet.h"
#include "kit/dialog_frame.h"
#include "online/account_state.h"

#include <array>

namespace zorvan {

class TAnimatedPicture;

// What the sheet's pictures depend on besides the design.
struct ScoreSheetPlace {
    AccountState accountState = AccountState::NotLoggedIn;
    bool multiplayer = false;
    bool tournamentTable = false;
};

class TFormCount : public TDialogFrame {
  public:
    TFormCount(Settings& settings, const TCount& count, const QString& playerName,
               const ScoreSheetPlace& place, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label1;
    std::array<QLabel*, 7> LabelA{}; // the row labels
    std::array<QLabel*, 7> LabelB{}; // the values
    TAnimatedPicture* RxGIFAn1;
    TAnimatedPicture* RxGIFAn2;
    TAnimatedPicture* RxGIFAn3;
    TVelCardsButton* Button1;

  private:
    void BuildHeader(AccountState state);
    void BuildRows(const TCount& count);
    void BuildAnimations(const ScoreSheetPlace& place);
};

// The two club pictures of the sheet by situation (an empty name: none).
std::array<const char*, 2> ScoreSheetClubs(const ScoreSheetPlace& place);

} // namespace zorvan
