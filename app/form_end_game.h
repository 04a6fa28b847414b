#pragma once
// The end of a cycle of 20 matches (`TFormEndGame`): how the cycle went, its place in the top
// ten and, after a cycle played for the global rating, the coins it earned.
#include "kit/dialog_frame.h"
#include "online/account_state.h"

#include <QColor>

#include <array>
#include <functional>

class QImage;
class QPainter;

namespace zorvan {

class TAnimatedPicture;

// What the end of the cycle hands over. A local cycle has a place of 0..10 from the club's top
// ten (0: not entered) and no coins; a cycle played for the global rating has the place the
// club gave it, which may lie beyond 10, and the coins of that place.
struct EndOfGameInputs {
    int place = 0;
    int cycleScore = 0;
    int coins = 0;
    AccountState accountState = AccountState::NotLoggedIn;
    bool multiplayer = false;
};

enum class EndClass { Best, Good, Bad };
EndClass EndOfGameClass(const EndOfGameInputs& in);

class TFormEndGame : public TDialogFrame {
  public:
    TFormEndGame(Settings& settings, const EndOfGameInputs& inputs, QWidget* parent = nullptr);

    QLabel* Image1; // the texts, the medal and (grey) the coins
    QLabel* Image2; // purple: the place and the coins
    TAnimatedPicture* RxGIFAn1;
    TAnimatedPicture* RxGIFAn2;
    TVelCardsButton* Button1;

    // The lines drawn on Image1, top to bottom (tests read them).
    const QStringList& Lines() const { return lines_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Draws one centred line of the outcome at a row, in a serif of a height and a colour.
    using TextLine = std::function<void(int row, const QString& text, int height, QColor colour)>;
    void DrawTexts();
    void DrawOutcome(const TextLine& line, const std::array<int, 4>& rows);
    void DrawPlace(QPainter& p, QImage& below, bool coins);
    void DrawCoins(const TextLine& line, QPainter& p, QImage& below);

    EndOfGameInputs in_;
    QStringList lines_;
};

// `ShowEndOfGame`: the dialog, modal over `parent`.
void ShowEndOfGame(Settings& settings, const EndOfGameInputs& inputs, QWidget* parent);

} // namespace zorvan
