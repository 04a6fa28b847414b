// The painters of the table: every region is first cleared to the piece of background behind it
// and then painted over, so the table looks seamless.
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "table/form1.h"

#include "kit/text_fit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <climits>

namespace zorvan {
namespace {

// Picture by colour letter of a name plate.
QString PlatePicture(char colour) {
    // An unknown letter gives an empty name, and DrawNamePanel then draws no plate at all: neither
    // the picture nor the fallback frame.
    switch (colour) {
    case 'b':
        return QStringLiteral("SPBlue");
    case 'g':
        return QStringLiteral("SPGreen");
    case 'r':
        return QStringLiteral("SPRed");
    case 'y':
        return QStringLiteral("SPYellow");
    case 'o':
        return QStringLiteral("SPFiolet");
    default:
        return {};
    }
}

// Fill colour of the plain frame that DrawPicture draws when a plate picture cannot be found; 'y'
// and every unknown letter share the default.
QColor PlateFallback(char colour) {
    switch (colour) {
    case 'b':
        return QColor(0x20, 0x40, 0xC0);
    case 'g':
        return QColor(0x10, 0x90, 0x10);
    case 'r':
        return QColor(0xC0, 0x10, 0x10);
    case 'o':
        return QColor(0x80, 0x20, 0xA0);
    default:
        return QColor(0xC8, 0xA0, 0x00);
    }
}

// Draws a named picture stretched into `target`, or a plain frame when the picture is missing.
void DrawPicture(QPainter& p, const QString& name, const QRect& target, QColor fallback) {
    // The device pixel ratio is passed along with the target size, so the picture is sized for the
    // real pixels of the painter's device.
    const QImage pic = NamedPicture(name);
    if (!pic.isNull()) {
        p.drawImage(target, SizedForDevice(pic, target.size(), p.device()->devicePixelRatioF()));
        return;
    }
    // Fallback frame: save and restore keep the caller's pen, brush and hints, and the 1-pixel
    // inset keeps the 2-pixel pen inside `target`.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fallback.darker(160), 2));
    p.setBrush(fallback);
    p.drawRoundedRect(QRectF(target).adjusted(1, 1, -1, -1), 6, 6);
    p.restore();
}

} // namespace

QString TForm1::BySize(const char* base, const char* large) const {
    return QString::fromLatin1(BasePictures() ? base : large);
}

// Base-size pictures are used only in window mode 1 at a pixel ratio of exactly 1; any other mode
// or ratio picks the large set.
bool TForm1::BasePictures() const {
    return settings_.WindowMode == 1 && devicePixelRatioF() == 1;
}

// Paints the window background offset by the image's own position, so the background's pixel under
// the image's corner lands at (0, 0): an image at (100, 40) draws the background at (-100, -40). A
// null picture is left as it is.
void TForm1::ClearToBackground(TImage& image) {
    if (image.Picture.isNull()) return;
    QPainter p(&image.Picture);
    p.drawImage(-image.x(), -image.y(), background_);
}

// The picture of class 0 and 2 cards: resampled smoothly to the cell and cut to rounded
// corners, so the corners show the table.
void TForm1::RoundedCard(QPainter& p, const QImage& picture, int x, int y, int w, int h) {
    if (picture.isNull()) return;
    const qreal ratio = p.device()->devicePixelRatioF();
    // Shortcut: at ratio 1, a picture already the cell's size is drawn unclipped, so its own
    // corners show instead of a rounded cut.
    if (ratio == 1 && picture.width() == w && picture.height() == h) {
        p.drawImage(x, y, picture);
        return;
    }
    const QImage scaled = ResampleForDevice(picture, QSize(w, h), ratio);
    // Scaled(8) is the corner's diameter, and the path takes half of it as the radius: 4 pixels at
    // scale 1.
    const int corner = Scaled(8);
    p.save();
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), corner / 2.0, corner / 2.0);
    p.setClipPath(path);
    p.drawImage(x, y, scaled);
    p.restore();
}

// Used by the class 1 paths. The ordinary picture from pictures_ and its sharp_ counterpart both
// go to ForScreen together with the painter's ratio.
QImage TForm1::FaceFor(qreal ratio, Card card) const {
    return ForScreen(CardFace(pictures_, card), sharp_.Face(card), ratio);
}

QImage TForm1::BackFor(qreal ratio, bool turned) const {
    return ForScreen(CardBack(pictures_, turned), sharp_.Back(turned), ratio);
}

// Class 1 draws a fixed 71 by 96 outline with the picture set one pixel inside it. The other
// classes draw the picture alone through RoundedCard, at the cards_ size. Besides card codes, "00"
// paints a back, "##" suppresses the outline and "No" squares its corners.
void TForm1::PaintCardFace(int x, int y, const std::string& code, QImage& image) {
    QPainter p(&image);
    const std::optional<Card> card = Card::FromCode(code);
    // A face is drawn only for a code that parses to a non-empty card; any other code draws at
    // most the outline, plus the back for "00".
    const bool real = card && !card->IsEmpty();
    if (cards_.Class == 1) {
        // The outline with open corners, which rounds the card.
        p.setPen(Qt::black);
        // Each side stops two pixels short of the corners: the top runs from x+2 to x+68 on a card
        // spanning x to x+70. The outline is skipped for "##" and while clearingHalf_ is set.
        if (code != "##" && !clearingHalf_) {
            DrawLineInclusive(p, x + 2, y, x + 68, y);
            DrawLineInclusive(p, x + 2, y + 95, x + 68, y + 95);
            DrawLineInclusive(p, x, y + 2, x, y + 93);
            DrawLineInclusive(p, x + 70, y + 2, x + 70, y + 93);
        }
        // "No" closes the corners: a square outline.
        if (code == "No") {
            // These four points sit one pixel in diagonally and bridge the gaps that the sides
            // leave at the corners.
            p.drawPoint(x + 1, y + 1);
            p.drawPoint(x + 69, y + 1);
            p.drawPoint(x + 1, y + 94);
            p.drawPoint(x + 69, y + 94);
        }
        const qreal ratio = p.device()->devicePixelRatioF();
        if (real) p.drawImage(x + 1, y + 1, FaceFor(ratio, *card));
        if (code == "00") p.drawImage(x + 1, y + 1, BackFor(ratio, false));
        return;
    }
    // Outside class 1 there is no outline, so "##" and "No" draw nothing here.
    if (real) RoundedCard(p, CardFace(pictures_, *card), x, y, cards_.CardWidth, cards_.CardHeight);
    if (code == "00")
        RoundedCard(p, CardBack(pictures_, false), x, y, cards_.CardWidth, cards_.CardHeight);
}

void TForm1::PaintCardBack(int x, int y, QImage& image) {
    if (cards_.Class == 1) {
        // Delegating with "00" gives a class 1 back the same outline that a face gets.
        PaintCardFace(x, y, "00", image);
        return;
    }
    QPainter p(&image);
    RoundedCard(p, CardBack(pictures_, false), x, y, cards_.CardWidth, cards_.CardHeight);
}

// The back turned a quarter: in class 1 the outline is the portrait one turned, 96 wide and 71
// high, with no clearingHalf_ check. The other classes swap width and height for RoundedCard.
void TForm1::PaintCardBackRotated(int x, int y, QImage& image) {
    QPainter p(&image);
    if (cards_.Class == 1) {
        p.setPen(Qt::black);
        DrawLineInclusive(p, x + 2, y, x + 93, y);
        DrawLineInclusive(p, x + 2, y + 70, x + 93, y + 70);
        DrawLineInclusive(p, x, y + 2, x, y + 68);
        DrawLineInclusive(p, x + 95, y + 2, x + 95, y + 68);
        p.drawImage(x + 1, y + 1, BackFor(p.device()->devicePixelRatioF(), true));
        return;
    }
    RoundedCard(p, CardBack(pictures_, true), x, y, cards_.CardHeight, cards_.CardWidth);
}

// Gathers the non-empty slots into 1-based arrays, spreads them over the player's strip and stores
// their x both by slot (slotX_) and by shown position (handX_). It then clears the strip and
// paints every card, with the focused one last. With cards only in slots 2 and 5, count is 2 and
// slotOf holds {-, 2, 5}.
void TForm1::DrawHandCards(int player, const Hand& hand, bool faceUp, HandMarks marks) {
    TImage* strip = player == 1 ? ImageCards1 : ImageCards2;
    int count = 0;
    // One element larger so that indices 1..count can be used; index 0 stays unused.
    std::array<Card, kHandSlots + 1> shown{};
    std::array<int, kHandSlots + 1> slotOf{};
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        if (hand[slot].IsEmpty()) continue;
        shown[++count] = hand[slot];
        slotOf[count] = slot;
    }
    const HandPositions x =
        SpreadHand(0, Scaled(layout_.CardsBaseWidth[player]), count, cards_.CardWidth);
    // Reset first, so a slot that is now empty keeps no stale x.
    slotX_[player] = {};
    for (int i = 1; i <= count; ++i)
        slotX_[player][slotOf[i]] = x[i];
    handX_[player] = x;
    handCount_[player] = count;
    // A lifted card stands where the hand stands; the others step down into the room between
    // the strip and the window's edge, which the strip takes in while a card is lifted.
    Rect place = layout_.Cards[player];
    // Worked example: a window 600 high with the strip's bottom at 595 gives a lift of 5, and a
    // bottom at 580 gives 20, clamped to Scaled(10). A bottom beyond the window gives 0, and so
    // does a hand with nothing lifted.
    const int lift = marks.Lifted != 0 ? std::clamp(height() - place.Bottom(), 0, Scaled(10)) : 0;
    place.height += lift;
    // The strip is placed again only when its height differs, and it is cleared on every call.
    if (strip->height() != place.height) strip->Place(place);
    ClearToBackground(*strip);
    int focused = 0;
    // Returns the y it used, so the focus ring can be drawn at the same height as the card.
    const auto paint = [&](int i) {
        const int y = slotOf[i] == marks.Lifted ? 0 : lift;
        if (faceUp)
            PaintCardFace(x[i], y, shown[i].Code(), strip->Picture);
        else
            PaintCardBack(x[i], y, strip->Picture);
        return y;
    };
    // Later cards overlap earlier ones. Focus is matched by slot number, so a Focus that matches
    // no shown slot leaves focused at 0.
    for (int i = 1; i <= count; ++i) {
        paint(i);
        if (slotOf[i] == marks.Focus) focused = i;
    }
    // The keyboard's card comes to the front, ringed like the table's highlighted captions.
    if (focused != 0) {
        // The focused card is painted again over its neighbours. A wide, translucent orange ring
        // inset by 2.5 comes first, then a narrow yellow one inset by 1.
        const int y = paint(focused);
        QPainter p(&strip->Picture);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card(x[focused], y, cards_.CardWidth, cards_.CardHeight);
        const qreal corner = Scaled(4);
        p.setPen(QPen(QColor(0xFF, 0xA0, 0x00, 0xB0), Scaled(5)));
        p.drawRoundedRect(card.adjusted(2.5, 2.5, -2.5, -2.5), corner, corner);
        p.setPen(QPen(QColor(Qt::yellow), Scaled(2)));
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), corner, corner);
    }
    strip->Refresh();
}

void TForm1::DrawHand(int player, bool reveal) {
    // Only players 1 and 2 are drawn; any other value is ignored and leaves lastReveal_ as it was.
    if (player < 1 || player > 2) return;
    lastReveal_[player] = reveal;
    // Player 2's cards are always face up; player 1's only when openCards_ is set or `reveal` is
    // asked for.
    const bool faceUp = player == 2 || openCards_ || reveal;
    const HandMarks marks = player == 2 ? OwnHandMarks() : HandMarks{};
    // Only player 2 gets marks, and drawnMarks_ keeps the marks last drawn.
    if (player == 2) drawnMarks_ = marks;
    DrawHandCards(player, S().Deal.Hands[player], faceUp, marks);
}

void TForm1::DrawStockCount(int count) {
    ClearToBackground(*ImageKoloda);
    // An empty stock, or a count of zero or below, leaves just the cleared background.
    if (S().Deal.DeckPos == kDeckPosStockEmpty || count <= 0) {
        ImageKoloda->Refresh();
        return;
    }
    QImage& pic = ImageKoloda->Picture;
    // The label box.
    {
        QPainter p(&pic);
        // Mode 1 uses a fixed rectangle and picks the size set. Other modes use the large picture
        // in a scaled rectangle, whose inclusive corner minus (1, 1) gives a width of Scaled(78) -
        // Scaled(20): 58 by 25 at scale 1, as in mode 1.
        if (settings_.WindowMode == 1)
            DrawPicture(p, BySize("GKolodaSmall", "GKolodaSmallB"), QRect(20, 1, 58, 25),
                        QColor(0xFF, 0xFF, 0xC0));
        else
            DrawPicture(
                p, QStringLiteral("GKolodaSmallB"),
                QRect(QPoint(Scaled(20), Scaled(1)), QPoint(Scaled(78), Scaled(26)) - QPoint(1, 1)),
                QColor(0xFF, 0xFF, 0xC0));
    }
    // The pile of turned backs, each further back 3 base pixels higher.
    const int backs = StockBacks(count);
    // Later backs are painted over earlier ones, each 3 base pixels higher: k = 0 is at Scaled(45)
    // and k = 2 at Scaled(39).
    for (int k = 0; k < backs; ++k)
        PaintCardBackRotated(Scaled(cards_.NarrowOffset), Scaled(45 - 3 * k), pic);
    // The count.
    QPainter p(&pic);
    QFont f(QStringLiteral("Comic Sans MS"));
    // The pixel size 20 is not scaled, unlike the positions.
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0xFF));
    const QString text = QString::number(count);
    const int textHeight = p.fontMetrics().height();
    // Mode 1 puts the text top at Scaled(4). Other modes hand the spare height of the Scaled(25)
    // box to RoundHalfEven to centre the text below Scaled(1).
    const int y = settings_.WindowMode == 1 ? Scaled(4)
                                            : Scaled(1) + RoundHalfEven(Scaled(25) - textHeight, 2);
    CentreText(p, text, Scaled(20), Scaled(79), y);
    // Painting ends before Refresh, so the picture is complete when it is shown.
    p.end();
    ImageKoloda->Refresh();
}

void TForm1::DrawNamePanel(int player, const QString& text, char colour) {
    TImage* plate = player == 1 ? ImageSay1 : ImageSay2;
    ClearToBackground(*plate);
    const QString name = TrimRight(text);
    // The test is on the untrimmed text: an empty text leaves only the background, while a text of
    // spaces still gets the plate.
    if (text.isEmpty()) {
        plate->Refresh();
        return;
    }
    QPainter p(&plate->Picture);
    // The large set adds "B" to the name. An unknown colour letter draws no plate, but the name is
    // still written.
    if (const QString pic = PlatePicture(colour); !pic.isEmpty())
        DrawPicture(p, BasePictures() ? pic : pic + QStringLiteral("B"), plate->rect(),
                    PlateFallback(colour));
    // Never truncated: the font shrinks twice at most.
    int height = FontSize(settings_, Scaled(18), "serif");
    p.setFont(RoleFace(settings_, "serif", height, true));
    // Sizes 18, 16 and 14 are tried in turn against a width of Scaled(150). The third is taken
    // without measuring, and plateFontHeight_ keeps the size that was used.
    if (p.fontMetrics().horizontalAdvance(name) > Scaled(150)) {
        height = FontSize(settings_, Scaled(16), "serif");
        p.setFont(RoleFace(settings_, "serif", height, true));
        if (p.fontMetrics().horizontalAdvance(name) > Scaled(150)) {
            height = FontSize(settings_, Scaled(14), "serif");
            p.setFont(RoleFace(settings_, "serif", height, true));
        }
    }
    plateFontHeight_[player] = height;
    p.setPen(Qt::white);
    const int textHeight = p.fontMetrics().height();
    // Centred across Scaled(160), with the spare height given to RoundHalfEven for the vertical
    // position.
    CentreText(p, name, 0, Scaled(160), RoundHalfEven(plate->height() - textHeight, 2));
    p.end();
    plate->Refresh();
}

FittedText TForm1::FitDealRound(int dealNo) const {
    // The room is the panel's width less kDealPanelInset on each side, and the decor font starts
    // at Scaled(26).
    return FitText(DealPanelRound(dealNo), RoleFont(settings_, "decor", Scaled(26)),
                   ImageKon->width() - 2 * Scaled(kDealPanelInset));
}

FittedText TForm1::FitDealTitle(const QString& line) const {
    // Same room as the round line; the title font starts at Scaled(16) bold, and the step between
    // lines goes to FitTextInStep.
    return FitTextInStep(line, RoleFont(settings_, "decor", Scaled(16), true),
                         ImageKon->width() - 2 * Scaled(kDealPanelInset),
                         Scaled(kDealTitleStep));
}

void TForm1::DrawDealPanelNow() {
    QImage& pic = ImageKon->Picture;
    ClearToBackground(*ImageKon);
    QPainter p(&pic);
    // Order of drawing: the frame, the round line at Scaled(15), the title lines, the no-hearts
    // sign, and then any progress frame on top.
    DrawPicture(p, BySize("RamkaABSm", "RamkaABBg"), ImageKon->rect(), QColor(0xFF, 0xF0, 0xC8));
    // "Round:" and the deal number.
    const FittedText round = FitDealRound(S().DealNo);
    p.setFont(round.font);
    p.setPen(QColor(0x00, 0x00, 0xFF));
    CentreText(p, round.text, 0, ImageKon->width(), Scaled(15));
    // The title in up to four lines.
    const GameKind game = S().Game;
    const auto title = GameTitle(game);
    const bool noHearts = HeartLeadForbidden(game);
    p.setPen(QColor(0x80, 0x40, 0x00));
    // The sign needs room below, so a no-hearts title starts 5 base pixels higher.
    const int top = noHearts ? 40 : 45;
    // The lines share the size of the one that had to shrink most, so a title reads as one.
    std::array<FittedText, 4> lines;
    // INT_MAX is only a start. If all four lines are empty, the second loop skips every line and
    // never uses it.
    int size = INT_MAX;
    for (int i = 0; i < 4; ++i) {
        if (title[i].empty()) continue;
        lines[i] = FitDealTitle(Tr(title[i]));
        size = std::min(size, lines[i].font.pixelSize());
    }
    for (int i = 0; i < 4; ++i) {
        if (title[i].empty()) continue;
        lines[i].font.setPixelSize(size);
        p.setFont(lines[i].font);
        // Line i stands at top + kDealTitleStep * i, so an empty line keeps its place instead of
        // closing the gap.
        CentreText(p, lines[i].text, 0, ImageKon->width(), Scaled(top + kDealTitleStep * i));
    }
    if (noHearts) {
        // Mode 1 uses a fixed 24 by 24 rectangle. Other modes use a 30 by 30 one, not scaled,
        // centred on half the panel's width with a scaled top.
        if (settings_.WindowMode == 1)
            DrawPicture(p, BySize("NOCH", "NOCHB"), QRect(43, 100, 24, 24), QColor(0xE0, 0, 0));
        else
            DrawPicture(p, QStringLiteral("NOCHB"),
                        QRect(RoundHalfEven(ImageKon->width(), 2) - 15, Scaled(100), 30, 30),
                        QColor(0xE0, 0, 0));
    }
    // Ended here because DrawProgress opens its own painter on the same picture.
    p.end();
    // The computer's progress sits on top while it thinks.
    if (progress_ >= 0) DrawProgress();
    ImageKon->Refresh();
}

// A small frame on the deal panel with a 70-pixel bar and the percentage.
void TForm1::DrawProgress() {
    // The box is Scaled(90) by Scaled(40), centred across the panel and Scaled(12) above its
    // bottom. The bar is 70 pixels wide unscaled, and its fill is (70 - 2) * progress_ / 100 in
    // integers: 50% gives 34 pixels inside the 1-pixel outline.
    QImage& pic = ImageKon->Picture;
    QPainter p(&pic);
    const int w = Scaled(90), h = Scaled(40);
    const QRect box((ImageKon->width() - w) / 2, ImageKon->height() - h - Scaled(12), w, h);
    DrawPicture(p, BySize("RamkaABSm", "RamkaABBg"), box, QColor(0xFF, 0xF0, 0xC8));
    const QRect bar(box.left() + (w - 70) / 2, box.top() + Scaled(8), 70, Scaled(10));
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.fillRect(
        QRect(bar.left() + 1, bar.top() + 1, (bar.width() - 2) * progress_ / 100, bar.height() - 2),
        QColor(0x00, 0x80, 0x00));
    p.setFont(RoleFont(settings_, "decor", Scaled(12), true));
    CentreText(p, QString::number(progress_) + QStringLiteral("%"), box.left(), box.right() + 1,
               bar.bottom() + Scaled(2));
}

// The numbers use sentinels: -2000 leaves a field untouched and -1000 wipes it empty. `middle` is
// only ever wiped, while the lead field is always wiped and then redrawn when `leadShown` is set.
void TForm1::DrawScoreBoard(int player, bool leadShown, bool repaintFrame, int dealPoints,
                            int middle, int matchTotal) {
    TImage* board = player == 1 ? ImageTab1 : ImageTab2;
    QImage& pic = board->Picture;
    QImage& clean = boardClean_[player];
    // The clean picture of the board, kept so that a field can be wiped by redrawing its piece.
    if (repaintFrame || clean.size() != pic.size()) {
        ClearToBackground(*board);
        QPainter p(&pic);
        DrawPicture(p, BySize("TabloSm", "TabloBg"), board->rect(), QColor(0xF0, 0xE8, 0xD0));
        p.end();
        clean = pic.copy();
    }
    const auto field = [this](int l, int t, int r, int b) {
        // The inclusive corner minus (1, 1) gives a width of Scaled(r) - Scaled(l): the top field
        // at scale 1 is 125 by 31 at (15, 15).
        return QRect(QPoint(Scaled(l), Scaled(t)), QPoint(Scaled(r), Scaled(b)) - QPoint(1, 1));
    };
    const QRect top = field(15, 15, 140, 46);
    const QRect lead = field(15, 50, 50, 81);
    const QRect mid = field(55, 50, 100, 81);
    const QRect right = field(105, 50, 140, 81);
    QPainter p(&pic);
    // Wiping copies the same rectangle back from the clean copy, so only that field returns to its
    // empty look.
    const auto wipe = [&](const QRect& r) { DrawImagePart(p, r.topLeft(), clean, r); };
    // Match total.
    if (matchTotal != -2000) {
        wipe(top);
        if (matchTotal != -1000) {
            p.setFont(RoleFont(settings_, "decor", Scaled(30)));
            QString text = QString::number(matchTotal);
            // Once the match is over the total turns red and a positive one gets a '+'; before
            // that it is magenta and unsigned.
            if (S().MatchOver) {
                p.setPen(QColor(0xFF, 0x00, 0x00));
                if (matchTotal > 0) text.prepend(QLatin1Char('+'));
            } else {
                p.setPen(QColor(0xFF, 0x00, 0xFF));
            }
            CentreText(p, text, 0, Scaled(155), Scaled(14));
        }
    }
    // Lead marker.
    wipe(lead);
    if (leadShown) {
        if (settings_.WindowMode == 1)
            DrawPicture(p, BySize("GHandSm", "Hand_Up"), QRect(22, 49, 20, 30),
                        QColor(0xE0, 0xA0, 0x60));
        else
            DrawPicture(p, QStringLiteral("Hand_Up"),
                        QRect(QPoint(Scaled(23), Scaled(49)),
                              QPoint(Scaled(43), Scaled(79)) - QPoint(1, 1)),
                        QColor(0xE0, 0xA0, 0x60));
    }
    if (middle != -2000) wipe(mid);
    // Deal points.
    if (dealPoints != -2000) {
        wipe(right);
        if (dealPoints != -1000) {
            const QString text = QString::number(dealPoints);
            // Texts longer than three characters, such as "-125" or "1000", use 20 instead of 24.
            p.setFont(RoleFont(settings_, "decor", Scaled(text.size() > 3 ? 20 : 24), true));
            p.setPen(QColor(0x00, 0x00, 0x80));
            CentreText(p, text, Scaled(105), Scaled(140), Scaled(52));
        }
    }
    p.end();
    board->Refresh();
}

void TForm1::ClearTable(int slot) {
    // Slot 0 clears the whole table and forgets every cell's card. Slots 1 and 2 restore only
    // their cell from the background, offset by the table's position. Any other value only
    // refreshes.
    if (slot == 0) {
        ClearToBackground(*ImageStol);
        cellCard_ = {};
    } else if (slot == 1 || slot == 2) {
        const QPoint cell(layout_.CellX[slot], layout_.CellY[slot]);
        const QRect r(cell, QSize(cards_.CardWidth, cards_.CardHeight));
        QPainter p(&ImageStol->Picture);
        DrawImagePart(p, r.topLeft(), background_, r.translated(ImageStol->pos()));
        cellCard_[slot] = Card::Empty();
    }
    ImageStol->Refresh();
}

void TForm1::PaintTableCard(int player, Card card) {
    // Drawn over whatever the cell holds, without clearing it first; cellCard_ remembers the card.
    PaintCardFace(layout_.CellX[player], layout_.CellY[player], card.Code(), ImageStol->Picture);
    cellCard_[player] = card;
    ImageStol->Refresh();
}

void TForm1::AddMemoLine(int kind, const QString& text, const QString& sender) {
    // The first character is the message-type prefix.
    const QString line = text.mid(1);
    int j = 1;
    while (j <= 4 && !memoText_[j].isEmpty())
        ++j;
    if (j > 4) {
        for (int i = 1; i < 4; ++i)
            memoText_[i] = memoText_[i + 1], memoKind_[i] = memoKind_[i + 1],
            memoSender_[i] = memoSender_[i + 1];
        j = 4;
    }
    // A one-character text stores an empty line. That slot then counts as free, so the next line
    // overwrites it, and it is never painted.
    memoText_[j] = line;
    memoKind_[j] = kind;
    memoSender_[j] = sender.trimmed();
    RepaintMemo();
}

void TForm1::RepaintMemo() {
    QImage& pic = ImageMemo->Picture;
    ClearToBackground(*ImageMemo);
    QPainter p(&pic);
    DrawPicture(p, BySize("RamkaERSm", "RamkaERBg"), ImageMemo->rect(), QColor(0xFF, 0xF0, 0xC8));
    // Each line is drawn in the colour of its kind, clamped to 0..4, with its baseline at Scaled(j
    // * 14 + 3) plus the ascent.
    p.setFont(RoleFace(settings_, "serif", Scaled(14)));
    static const QColor kColours[5] = {Qt::black, QColor(0x80, 0, 0), QColor(0, 0, 0x80),
                                       QColor(0, 0x80, 0), QColor(0x80, 0x80, 0)};
    QStringList whole; // every line in full, with its writer, for pointing at the panel
    for (int j = 1; j <= 4; ++j) {
        if (memoText_[j].isEmpty()) continue;
        // The writer's name, in bold and at most six letters, then the text in what is left.
        const QString name =
            memoSender_[j].isEmpty() ? QString() : memoSender_[j].left(6) + QLatin1Char(':');
        const int y = Scaled(j * 14 + 3) + p.fontMetrics().ascent();
        int x = Scaled(20);
        p.setPen(kColours[std::clamp(memoKind_[j], 0, 4)]);
        if (!name.isEmpty()) {
            QFont bold = p.font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(x, y, name);
            // The text starts after the name and one space. Clearing bold on the copy restores the
            // regular font for the text and for the next lines.
            x += p.fontMetrics().horizontalAdvance(name + QLatin1Char(' '));
            bold.setBold(false);
            p.setFont(bold);
        }
        // The text must end by Scaled(105) from the left. Without a name at most 12 characters are
        // cut; with a name, cutting goes on until the text fits or is empty. Any cut adds "...".
        const int room = Scaled(20) + Scaled(85) - x;
        QString shown = memoText_[j];
        int cut = 0;
        while (p.fontMetrics().horizontalAdvance(shown) > room && (cut < 12 || !name.isEmpty()) &&
               !shown.isEmpty()) {
            shown.chop(1);
            ++cut;
        }
        if (cut > 0) shown += QStringLiteral("...");
        p.drawText(x, y, shown);
        whole << (memoSender_[j].isEmpty() ? memoText_[j]
                                           : memoSender_[j] + QStringLiteral(": ") + memoText_[j]);
    }
    // The tooltip has every line in full, one per row.
    ImageMemo->setToolTip(whole.join(QLatin1Char('\n')));
    p.end();
    ImageMemo->Refresh();
}

} // namespace zorvan
