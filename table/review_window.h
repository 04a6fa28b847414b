#pragma once
// The review of a finished deal: both hands open, the deal replayed trick by trick, and for
// every card the chosen side played its exact value, the best cards and what the choice cost.
// The values are computed off the GUI thread; the window opens at once and fills in as they
// arrive.
#include "computer/deal_review.h"
#include "game/deal_record.h"
#include "kit/table_layout.h"
#include "kit/text_fit.h"
#include "table/review_faces.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QComboBox;
class QPainter;

namespace zorvan {

struct Settings;
class TVelCardsButton;

class TFReview : public QDialog {
  public:
    // `deal` indexes `record.Deals` (the last deal when out of range).
    TFReview(Settings& settings, MatchRecord record, int deal, QWidget* parent = nullptr);
    ~TFReview() override;

    // Trick 1..count of the deal on show; 0 before the first.
    void ShowTrick(int trick);
    int Trick() const { return trick_; }
    int TrickCount() const { return trickCount_; }
    void ShowDeal(int index);
    // false: the local player's cards are weighed, true: the opponent's.
    void SetOpponentSide(bool opponent);
    bool OpponentSide() const { return opponent_; }
    // Every card of the deal has its value.
    bool Complete() const { return arrived_ == static_cast<int>(cards_.size()); }

    // The texts on show, one per line, for tests and scripts: title, meaning, the weighed cards
    // of the trick, the summary.
    QStringList Lines() const;
    // Every text the window lays out, with the room it has (for the fitting test).
    struct Placed {
        QString text;
        QFont font;
        int width = 0;
        int height = 0; // 0: one line; else the box the text wraps in
    };
    std::vector<Placed> PlacedTexts() const;

    QComboBox* DealBox;
    TVelCardsButton* BFirst;
    TVelCardsButton* BPrev;
    TVelCardsButton* BNext;
    TVelCardsButton* BLast;
    TVelCardsButton* BSide;
    TVelCardsButton* BClose;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The trick on show: both hands as it begins, each player's card and its step.
    struct TrickOnShow {
        int number = 0;
        int leader = 1;
        std::array<Hand, 3> hands{};
        std::array<Card, 3> played{};
        std::array<int, 3> index{-1, -1, -1};
    };
    std::optional<TrickOnShow> Trick(int trickNo) const;
    void DrawHeading(QPainter& p);
    void DrawCard(QPainter& p, Card c, int x, int y, QColor frame);
    void DrawHands(QPainter& p, const TrickOnShow& t);
    void DrawTrick(QPainter& p, const TrickOnShow& t);
    void DrawLines(QPainter& p, const TrickOnShow& t);
    void Start();
    void Stop();
    void Arrived(int index, const CardReview& review);
    void UpdateControls();
    QString CardLine(int index) const;
    QString SummaryLine() const;
    // The order's header and a cell per open game, on the first trick of an ordered deal.
    QStringList OrderTexts() const;
    int S(int v) const { return scale_.Scaled(v); }

    Settings& settings_;
    MatchRecord record_;
    int deal_ = 0;
    LayoutScale scale_;
    std::vector<PlayStep> steps_;
    std::vector<CardReview> cards_;
    std::vector<bool> have_;
    int arrived_ = 0;
    OrderReview order_;
    bool orderReady_ = false;
    int trick_ = 0, trickCount_ = 0, firstTrick_ = 1;
    bool opponent_ = false;
    ReviewFaces faces_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::thread worker_;
};

// Opens the review of `record`'s deal `deal` (index) over `parent`, non-modal.
TFReview* OpenReview(Settings& settings, const MatchRecord& record, int deal, QWidget* parent);

} // namespace zorvan
