/*
 * Shows the review dialog for one recorded deal. ShowDeal replays the deal into play steps, resets
 * the per-card results and starts a worker thread that reviews each step in play order and then
 * the order. Results come back as queued calls that fill cards_, have_ and order_ and repaint.
 * ShowTrick and SetOpponentSide only move the view: paintEvent rebuilds the trick on show from the
 * steps each time and draws hands, trick, lines and summary from whatever results have arrived.
 * Stop must run before the steps are replaced or the window goes, so no old result lands in new
 * state.
 */
#include "table/review_window.h"

#include "kit/font_roles.h"
#include "kit/text_fit.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"
#include "table/window_support.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <bit>

namespace zorvan {
namespace {

// The window's own layout, in the pixels of window size 1: no larger than the table's client, so
// it fits wherever the table does. The cards are the table's small ones, overlapping as in a hand.
constexpr int kWidth = 760, kHeight = 500;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 100;
// Cards 69 wide placed 52 apart overlap by 17; the played card moves kLift pixels towards the
// middle.
constexpr int kCardW = 69, kCardH = 94, kCardStep = 52, kLift = 6;
constexpr int kHandTop[3] = {0, 84, 232}; // player 1 above, player 2 below
constexpr int kValueH = 16;
constexpr int kTrickLeft = 565, kTrickTop = 84; // the trick, right of the hands
// The weighed-card line sits at 336 and order rows follow every 20, so the second cell row ends at
// 416, just above the summary at 420.
constexpr int kLinesTop = 336, kLineStep = 20;
constexpr int kOrderColumns = 4;
constexpr int kSummaryTop = 420;
constexpr int kButtonsTop = 460, kButtonH = 30;
// Used as Value and BestValue and, negated, as Cost and lost total, so measured lines carry both a
// minus sign and three digits.
constexpr int kWidest = -188; // the widest value a line may have to show

const QColor kBackground(0x0B, 0x4F, 0x2A);
const QColor kText(0xF4, 0xEE, 0xD8);
const QColor kBest(0x5C, 0xE0, 0x6A);
const QColor kPlayed(0xFF, 0xD7, 0x40);
const QColor kCostly(0xFF, 0x8A, 0x70);

// Player 2 is the local player throughout this window; any other number gets the opponent's word.
QString Name(int player) {
    return Tr(player == 2 ? W::ReviewYou : W::ReviewOpponent);
}

// A card as a player of the language reads it: the rank, then the suit's sign.
QString CardLabel(Card card) {
    // The ranks come as one space-separated translated list indexed by rank minus one; a rank
    // beyond the list gives an empty string, since QStringList::value returns a default there.
    static constexpr char16_t kSigns[] = u" \u2665\u2666\u2663\u2660"; // by suit index
    return Tr(W::ReviewRanks).split(u' ').value(card.rank - 1) + QChar(kSigns[card.suit]);
}

QString CardsOf(CardMask cards) {
    QStringList labels;
    // Walks set bits lowest first: m &= m - 1 clears the lowest one, so 0b1010 gives bit 1, then
    // bit 3.
    for (CardMask m = cards; m; m &= m - 1)
        labels << CardLabel(CardOfBit(std::countr_zero(m)));
    return labels.join(u' ');
}

QString CardLineText(int trick, int player, Card played, const CardReview* review) {
    QString line = Tr(W::ReviewTrick) + u' ' + QString::number(trick) + QStringLiteral(": ") +
                   Name(player) + u' ' + CardLabel(played) + QStringLiteral("  ");
    // With no result yet the line ends in the working word, and the next paint after the value
    // arrives replaces it.
    if (!review) return line + Tr(W::ReviewWorking);
    return line + Tr(W::ReviewValue) + u' ' + QString::number(review->Value) +
           QStringLiteral(";  ") + Tr(W::ReviewBest) + u' ' + CardsOf(review->BestCards) +
           QStringLiteral(" = ") + QString::number(review->BestValue) + QStringLiteral(";  ") +
           Tr(W::ReviewCost) + u' ' + QString::number(review->Cost);
}

QString OrderHeader(int orderer) {
    return Name(orderer) + QStringLiteral(". ") + Tr(W::ReviewOrder);
}

// The chosen option is marked by a leading asterisk.
QString OrderCell(int option, int value, bool chosen) {
    return (chosen ? QStringLiteral("*") : QString()) + Tr(GameName(OptionGame(option))) + u' ' +
           QString::number(value);
}

QString SummaryText(int player, int lost, int costliestTrick, int costliestCost, bool working) {
    QString line =
        Name(player) + QStringLiteral(". ") + Tr(W::ReviewLost) + u' ' + QString::number(lost);
    // A zero trick means no card of the side cost anything, so the costliest part is left out.
    if (costliestTrick)
        line += QStringLiteral("; ") + Tr(W::ReviewCostliest) + u' ' +
                QString::number(costliestTrick) + QStringLiteral(" (") +
                QString::number(costliestCost) + u')';
    if (working) line += QStringLiteral("  ") + Tr(W::ReviewWorking);
    return line;
}

// At size 1, (760 - 24) / 4 - 6 = 178 pixels per cell; the 6 is the gap added back when DrawLines
// places the cells.
int OrderCellWidth() {
    return (kWidth - 2 * kMargin) / kOrderColumns - 6;
}

} // namespace

TFReview::TFReview(Settings& settings, MatchRecord record, int deal, QWidget* parent)
    : QDialog(parent), settings_(settings), record_(std::move(record)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The clamp keeps a stray stored mode inside the range LayoutScale is given.
    const int mode = std::clamp(settings_.WindowMode, kMinWindowMode, kMaxWindowMode);
    // A maximised table gives its dialogs the size of the largest fixed mode below the screen.
    scale_ = LayoutScale::ForMode(mode == 2 ? 1 : mode);
    setFixedSize(S(kWidth), S(kHeight));
    // The dialog takes focus itself while the combo and buttons refuse it, so arrows, Home, End
    // and Tab reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    DealBox = new QComboBox(this);
    for (const RecordedDeal& d : record_.Deals)
        DealBox->addItem(DealPanelRound(d.DealNo));
    DealBox->setFocusPolicy(Qt::NoFocus);
    // activated fires only on a user's choice, so ShowDeal's own setCurrentIndex does not call
    // back into it.
    connect(DealBox, &QComboBox::activated, this, [this](int i) { ShowDeal(i); });

    const auto button = [this](const QString& caption) {
        auto* b = new TVelCardsButton(caption, this);
        b->SetGrayDis(true);
        StyleButton(settings_, b, DRed, QColor(Qt::white), QColor(Qt::yellow));
        b->setFont(RoleFace(settings_, "decor", S(15)));
        b->setFocusPolicy(Qt::NoFocus); // the arrows belong to the window
        return b;
    };
    BFirst = button(QStringLiteral("|◀"));
    BPrev = button(QStringLiteral("◀"));
    BNext = button(QStringLiteral("▶"));
    BLast = button(QStringLiteral("▶|"));
    BSide = button(QString());
    BClose = button(Tr(W::Close));
    // Prev and Next may ask for 0 or count + 1; ShowTrick clamps.
    connect(BFirst, &QPushButton::clicked, this, [this] { ShowTrick(1); });
    connect(BPrev, &QPushButton::clicked, this, [this] { ShowTrick(trick_ - 1); });
    connect(BNext, &QPushButton::clicked, this, [this] { ShowTrick(trick_ + 1); });
    connect(BLast, &QPushButton::clicked, this, [this] { ShowTrick(trickCount_); });
    connect(BSide, &QPushButton::clicked, this, [this] { SetOpponentSide(!opponent_); });
    connect(BClose, &QPushButton::clicked, this, &QDialog::close);

    // At size 1 the four arrow buttons are 50 wide at x 12, 66, 120 and 174; the side button
    // starts 8 past the last step at 236, and the close button is right-aligned at 598.
    const int y = S(kButtonsTop), h = S(kButtonH);
    int x = S(kMargin);
    for (TVelCardsButton* b : {BFirst, BPrev, BNext, BLast}) {
        b->setGeometry(x, y, S(50), h);
        x += S(54);
    }
    BSide->setGeometry(x + S(8), y, S(200), h);
    BClose->setGeometry(S(kWidth - kMargin - 150), y, S(150), h);
    DealBox->setGeometry(S(kWidth - kMargin - 150), S(10), S(150), S(26));
    DealBox->setFont(RoleFace(settings_, "serif", S(13)));

    setWindowTitle(Tr(W::ReviewTitle));
    // An out-of-range deal picks the last one; with no deals this is -1, which ShowDeal raises to
    // 0 and then finds no deal to replay.
    ShowDeal(deal < 0 || deal >= static_cast<int>(record_.Deals.size())
                 ? static_cast<int>(record_.Deals.size()) - 1
                 : deal);
}

// The worker posts to this window, so it is joined before any member is destroyed.
TFReview::~TFReview() {
    Stop();
}

void TFReview::Stop() {
    // cancel_ is null until the first Start; the flag is only checked between cards, so join may
    // still wait for the card under review.
    if (cancel_) cancel_->store(true);
    if (worker_.joinable()) worker_.join();
}

void TFReview::ShowDeal(int index) {
    // Stopping first sets the old worker's flag, so its queued results are dropped, and joins it,
    // since assigning a new thread to a joinable std::thread would terminate the program.
    Stop();
    deal_ = std::max(index, 0);
    steps_.clear();
    cards_.clear();
    have_.clear();
    arrived_ = 0;
    order_ = {};
    orderReady_ = false;
    trickCount_ = 0;
    if (deal_ < static_cast<int>(record_.Deals.size())) {
        // If the replay fails the steps stay empty: no tricks, no worker, trick 0.
        if (auto steps = ReplayDeal(record_.Deals[deal_])) steps_ = std::move(*steps);
        DealBox->setCurrentIndex(deal_);
    }
    cards_.resize(steps_.size());
    have_.assign(steps_.size(), false);
    if (!steps_.empty()) {
        firstTrick_ = steps_.front().Trick;
        // firstTrick_ maps the window's 1-based count onto the steps' trick numbers; steps of
        // tricks 1 to 16 give a count of 16.
        trickCount_ = steps_.back().Trick - firstTrick_ + 1;
    }
    Start();
    ShowTrick(1);
}

// The values are computed in play order on a thread of their own; each one is handed to the
// window's thread as it comes, and a closed window stops the rest.
void TFReview::Start() {
    // Without a deal there is nothing to review and no worker is started.
    if (deal_ >= static_cast<int>(record_.Deals.size())) return;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The deal and the steps are copied into the thread, so it reads none of the window's members
    // while they may change.
    const RecordedDeal deal = record_.Deals[deal_];
    worker_ = std::thread([this, deal, steps = steps_, cancel = cancel_] {
        DealReviewer reviewer(steps, deal.Game, deal.OrderMode);
        for (int i = 0; i < reviewer.Count() && !cancel->load(); ++i) {
            const CardReview r = reviewer.Review(i);
            QMetaObject::invokeMethod(
                this,
                [this, i, r, cancel] {
                    // Checked again on the window's thread: a result queued before Stop must not
                    // land in the next deal's vectors.
                    if (!cancel->load()) Arrived(i, r);
                },
                Qt::QueuedConnection);
        }
        if (cancel->load()) return;
        // The order result is posted after every card result, so it reaches the window last.
        const OrderReview o = ReviewOrder(deal);
        QMetaObject::invokeMethod(
            this,
            [this, o, cancel] {
                if (cancel->load()) return;
                order_ = o;
                orderReady_ = true;
                update();
            },
            Qt::QueuedConnection);
    });
}

void TFReview::Arrived(int index, const CardReview& review) {
    // Out-of-range or repeated indices are ignored, so arrived_ counts each card once and Complete
    // can compare it with the size.
    if (index < 0 || index >= static_cast<int>(cards_.size()) || have_[index]) return;
    cards_[index] = review;
    have_[index] = true;
    ++arrived_;
    update();
}

void TFReview::ShowTrick(int trick) {
    // std::clamp needs 1 <= trickCount_, so a deal without tricks gets trick 0, which paintEvent
    // treats as nothing to show.
    trick_ = trickCount_ ? std::clamp(trick, 1, trickCount_) : 0;
    UpdateControls();
    update();
}

void TFReview::SetOpponentSide(bool opponent) {
    opponent_ = opponent;
    UpdateControls();
    update();
}

void TFReview::UpdateControls() {
    // The arrows enable by position; with a single trick all four are off.
    BFirst->setEnabled(trick_ > 1);
    BPrev->setEnabled(trick_ > 1);
    BNext->setEnabled(trick_ < trickCount_);
    BLast->setEnabled(trick_ < trickCount_);
    BSide->setText(Tr(opponent_ ? W::ReviewShowOwn : W::ReviewShowOpponent));
}

void TFReview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        ShowTrick(trick_ - 1);
        return;
    case Qt::Key_Right:
        ShowTrick(trick_ + 1);
        return;
    case Qt::Key_Home:
        ShowTrick(1);
        return;
    case Qt::Key_End:
        ShowTrick(trickCount_);
        return;
    // Tab is taken here, so it switches the side instead of moving focus.
    case Qt::Key_Tab:
        SetOpponentSide(!opponent_);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QString TFReview::CardLine(int index) const {
    const PlayStep& s = steps_[index];
    // A card without a result yet is passed as null and shows the working word.
    return CardLineText(s.Trick, s.Player, s.Played, have_[index] ? &cards_[index] : nullptr);
}

QString TFReview::SummaryLine() const {
    // Side 1 is the opponent, side 2 the local player, as in Name.
    const int player = opponent_ ? 1 : 2;
    int lost = 0, costliest = 0, dearest = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!have_[i] || cards_[i].Player != player) continue;
        lost += cards_[i].Cost;
        // Strict > keeps the earliest card among equal costs: costs 3, 5, 5 on tricks 2, 4, 7 give
        // lost 13 and costliest trick 4.
        if (cards_[i].Cost > dearest) {
            dearest = cards_[i].Cost;
            costliest = cards_[i].Trick;
        }
    }
    // The working mark stays until every card of both sides has arrived, not only this side's.
    return SummaryText(player, lost, costliest, dearest, !Complete());
}

QStringList TFReview::OrderTexts() const {
    // Only on the first trick, once the order result is in and names an orderer.
    if (trick_ != 1 || !orderReady_ || !order_.Orderer) return {};
    QStringList texts{OrderHeader(order_.Orderer)};
    // Options 1 to 7, each only when open; the chosen one gets the asterisk.
    for (int k = 1; k <= 7; ++k)
        if (order_.Open[k]) texts << OrderCell(k, order_.FirstHalf[k], k == order_.Chosen);
    return texts;
}

QStringList TFReview::Lines() const {
    QStringList out;
    out << Tr(W::ReviewTitle) + u' ' +
               QString::number(record_.Deals.empty() ? 0 : record_.Deals[deal_].DealNo);
    out << Tr(W::ReviewMeaning);
    const int player = opponent_ ? 1 : 2;
    // The side's cards in the trick on show, found through the steps' numbering.
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].Trick == firstTrick_ + trick_ - 1 && steps_[i].Player == player)
            out << CardLine(static_cast<int>(i));
    const QStringList order = OrderTexts();
    // Header and cells go on one line here, while painting spreads them over a grid.
    if (!order.isEmpty())
        out << order.first() + QStringLiteral("  ") + order.mid(1).join(QStringLiteral(";  "));
    out << SummaryLine();
    return out;
}

std::vector<TFReview::Placed> TFReview::PlacedTexts() const {
    // These fonts and widths repeat those of the Draw methods, so each text is measured in the
    // room it is painted in.
    const QFont label = RoleFace(settings_, "serif", S(14), true);
    const QFont line = RoleFace(settings_, "serif", S(13));
    const int lineWidth = S(kWidth - 2 * kMargin);
    std::vector<Placed> out;
    out.push_back({Tr(W::ReviewTitle) + QStringLiteral(" 16"),
                   RoleFace(settings_, "decor", S(20), true), S(kWidth - 2 * kMargin - 160)});
    out.push_back({Name(1), label, S(kLabelWidth - 6)});
    out.push_back({Name(2), label, S(kLabelWidth - 6)});
    out.push_back(
        {Tr(W::ReviewTrick) + QStringLiteral(" 16"), label, S(kWidth - kMargin - kTrickLeft)});
    out.push_back({Tr(W::ReviewMeaning), line, lineWidth, S(kHandTop[1] - 44)});
    // The longest lines the deal can bring: eight best cards, values of three digits.
    CardReview widest;
    // Values of -188 and the top eight card numbers as best cards give the longest card line; the
    // summary takes 188 for both lost and cost.
    widest.Value = widest.BestValue = kWidest;
    widest.Cost = -kWidest;
    for (int n = kDeckSize - 7; n <= kDeckSize; ++n)
        widest.BestCards |= MaskOf(Card::FromNumber(n));
    out.push_back({CardLineText(16, 2, Card::FromNumber(kDeckSize), &widest), line, lineWidth});
    out.push_back({SummaryText(2, -kWidest, 16, -kWidest, false), line, lineWidth});
    for (int player = 1; player <= 2; ++player)
        out.push_back({OrderHeader(player), line, lineWidth});
    for (int k = 1; k <= 7; ++k)
        out.push_back({OrderCell(k, kWidest, true), line, S(OrderCellWidth())});
    // BSide may show either side caption and BClose only Close; each caption is measured inside
    // its button's insets.
    for (TVelCardsButton* b : {BSide, BClose}) {
        const int room = b->width() - 2 * CaptionInset(b->height());
        for (W w : {W::ReviewShowOwn, W::ReviewShowOpponent, W::Close})
            if ((b == BClose) == (w == W::Close)) out.push_back({Tr(w), b->font(), room});
    }
    return out;
}

namespace {

void DrawFitted(QPainter& p, const QString& text, const QFont& font, const QRect& box, int flags) {
    const FittedText f = FitText(text, font, box.width());
    p.setFont(f.font);
    p.drawText(box, flags, f.text);
}

} // namespace

void TFReview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    DrawHeading(p);
    // Only the heading is drawn without steps or a trick; Trick also fails when no step carries
    // that number.
    if (steps_.empty() || trick_ == 0) return;
    const std::optional<TrickOnShow> trick = Trick(firstTrick_ + trick_ - 1);
    if (!trick) return;
    // Prepare returns at once for an unchanged size and ratio, so calling it on each paint reloads
    // faces only after a scale or screen change.
    faces_.Prepare(settings_, QSize(S(kCardW), S(kCardH)), devicePixelRatioF());
    DrawHands(p, *trick);
    DrawTrick(p, *trick);
    DrawLines(p, *trick);
}

// The title and what a value means.
void TFReview::DrawHeading(QPainter& p) {
    p.setPen(kText);
    DrawFitted(p,
               Tr(W::ReviewTitle) + u' ' +
                   QString::number(record_.Deals.empty() ? 0 : record_.Deals[deal_].DealNo),
               RoleFace(settings_, "decor", S(20), true),
               QRect(S(kMargin), S(8), S(kWidth - 2 * kMargin - 160), S(30)),
               Qt::AlignLeft | Qt::AlignVCenter);
    const QRect meaning(S(kMargin), S(40), S(kWidth - 2 * kMargin), S(kHandTop[1] - 44));
    const FittedText m =
        FitTextInBox(Tr(W::ReviewMeaning), RoleFace(settings_, "serif", S(13)), meaning.size());
    p.setFont(m.font);
    p.drawText(meaning, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m.text);
}

std::optional<TFReview::TrickOnShow> TFReview::Trick(int trickNo) const {
    int first = -1;
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].Trick == trickNo) {
            first = static_cast<int>(i);
            break;
        }
    if (first < 0) return std::nullopt;
    TrickOnShow t;
    t.number = trickNo;
    const PlayStep& lead = steps_[first];
    t.leader = lead.Player;
    t.hands[lead.Player] = lead.Own;
    t.hands[OtherPlayer(lead.Player)] = lead.Other;
    for (int i = first; i < static_cast<int>(steps_.size()) && steps_[i].Trick == trickNo; ++i) {
        t.played[steps_[i].Player] = steps_[i].Played;
        t.index[steps_[i].Player] = i;
    }
    return t;
}

void TFReview::DrawCard(QPainter& p, Card c, int x, int y, QColor frame) {
    const QRect r(x, y, S(kCardW), S(kCardH));
    // Face gives an empty image for an empty card or before Prepare, so nothing is drawn then.
    p.drawImage(r.topLeft(), faces_.Face(c));
    // A default-constructed QColor is invalid and means no frame.
    if (!frame.isValid()) return;
    const int pen = S(3);
    p.setPen(QPen(frame, pen));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen so the stroke stays inside the card's rectangle.
    p.drawRoundedRect(QRectF(r).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0), S(4), S(4));
}

// The hands as the trick begins, both open; the card played lifted towards the trick, and
// every legal card's value on the side of the hand that faces the other.
void TFReview::DrawHands(QPainter& p, const TrickOnShow& t) {
    const int player = opponent_ ? 1 : 2;
    const QFont small = RoleFace(settings_, "serif", S(12), true);
    for (int pl = 1; pl <= 2; ++pl) {
        const int top = S(kHandTop[pl]);
        p.setPen(pl == player ? kPlayed : kText);
        DrawFitted(p, Name(pl), RoleFace(settings_, "serif", S(14), true),
                   QRect(S(kMargin), top, S(kLabelWidth - 6), S(kCardH)),
                   Qt::AlignLeft | Qt::AlignVCenter);
        // Values and frames only for the side on show, and only once its card in this trick has a
        // result.
        const CardReview* review =
            pl == player && t.index[pl] >= 0 && have_[t.index[pl]] ? &cards_[t.index[pl]] : nullptr;
        int x = S(kMargin + kLabelWidth);
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const Card c = t.hands[pl][slot];
            if (c.IsEmpty()) continue;
            const bool isPlayed = c == t.played[pl];
            QColor frame;
            // The played frame overrides the best frame: a played card shows the played colour, or
            // the cost colour when its Cost is above 0.
            if (review && (review->BestCards & MaskOf(c))) frame = kBest;
            if (isPlayed) frame = review && review->Cost > 0 ? kCostly : kPlayed;
            // Player 1 at top 84 moves down and player 2 at top 232 moves up, both towards the gap
            // between the hands.
            DrawCard(p, c, x, top + (isPlayed ? (pl == 1 ? S(kLift) : -S(kLift)) : 0), frame);
            if (review && (review->Legal & MaskOf(c))) {
                p.setFont(small);
                p.setPen(review->BestCards & MaskOf(c) ? kBest : kText);
                // At size 1 player 1's values sit at 84 + 94 + 6 + 2 = 186, below its lifted
                // cards, and player 2's at 232 - 24 = 208, above its own.
                const int vy = pl == 1 ? top + S(kCardH + kLift + 2) : top - S(kLift + kValueH + 2);
                p.drawText(QRect(x, vy, S(kCardStep), S(kValueH)), Qt::AlignCenter,
                           QString::number(review->Values[CardBit(c)]));
            }
            // Empty slots skip this step, so the hand closes up without gaps.
            x += S(kCardStep);
        }
    }
}

// The trick right of the hands: the leader's card first, each nearer its player's hand.
void TFReview::DrawTrick(QPainter& p, const TrickOnShow& t) {
    const int player = opponent_ ? 1 : 2;
    p.setPen(kText);
    DrawFitted(p, Tr(W::ReviewTrick) + u' ' + QString::number(t.number),
               RoleFace(settings_, "serif", S(14), true),
               QRect(S(kTrickLeft), S(kTrickTop), S(kWidth - kMargin - kTrickLeft), S(22)),
               Qt::AlignLeft | Qt::AlignVCenter);
    // Leader first; a side with no card in this trick is skipped.
    for (int pl : {t.leader, OtherPlayer(t.leader)}) {
        if (t.played[pl].IsEmpty()) continue;
        // At size 1 player 1's card is at (579, 112) and player 2's at (649, 202): side by side,
        // each nearer its own hand.
        const int x = S(kTrickLeft + (pl == 1 ? 14 : 84));
        const int y = S(kTrickTop + (pl == 1 ? 28 : 118));
        DrawCard(p, t.played[pl], x, y, pl == player ? kPlayed : QColor());
    }
}

// The weighed card of the side on show, the order in a grid, and the summary.
void TFReview::DrawLines(QPainter& p, const TrickOnShow& t) {
    const int player = opponent_ ? 1 : 2;
    const int width = S(kWidth - 2 * kMargin);
    const QFont lineFont = RoleFace(settings_, "serif", S(13));
    p.setPen(kText);
    // The index stays -1 when the side played nothing in this trick.
    if (t.index[player] >= 0)
        DrawFitted(p, CardLine(t.index[player]), lineFont,
                   QRect(S(kMargin), S(kLinesTop), width, S(kLineStep)),
                   Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList order = OrderTexts();
    for (int i = 0; i < order.size(); ++i) {
        // Entry 0 is the header across the full width; entries 1 to 7 fill rows of four cells, so
        // entry 5 is row 2, column 0, at y 336 + 3 * 20 = 396.
        const int row = i == 0 ? 0 : 1 + (i - 1) / kOrderColumns;
        const int column = i == 0 ? 0 : (i - 1) % kOrderColumns;
        const QRect box(S(kMargin + column * (OrderCellWidth() + 6)),
                        S(kLinesTop + (1 + row) * kLineStep), i == 0 ? width : S(OrderCellWidth()),
                        S(kLineStep));
        DrawFitted(p, order[i], lineFont, box, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.setPen(kPlayed);
    DrawFitted(p, SummaryLine(), lineFont, QRect(S(kMargin), S(kSummaryTop), width, S(kLineStep)),
               Qt::AlignLeft | Qt::AlignVCenter);
}

TFReview* OpenReview(Settings& settings, const MatchRecord& record, int deal, QWidget* parent) {
    auto* w = new TFReview(settings, record, deal, parent);
    // Non-modal and deleted on close, so the table stays usable and each call makes a window of
    // its own.
    w->setWindowModality(Qt::NonModal);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace zorvan
