// Card faces, suit symbols and backs. The small faces (69 x 94) are laid out on their own grid
// rather than shrunk from the large ones, so that indices and pips stay crisp.
#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace zorvan::art {
namespace {

// kRed and kBlack are the built-in look's suit colours and the robe colours are its robes. kGold,
// kSkin and kInk are used in every look for trim, faces and outlines.
const QColor kRed(0xC8, 0x10, 0x1E);
const QColor kBlack(0x1A, 0x1A, 0x1A);
const QColor kRobeRed(0xC4, 0x1E, 0x2A);
const QColor kRobeBlue(0x23, 0x4E, 0xA0);
const QColor kGold(0xF0, 0xBE, 0x2C);
const QColor kSkin(0xF8, 0xDA, 0xB4);
const QColor kInk(0x20, 0x18, 0x10);

// Every suit path fills the unit square, with x and y from 0 to 1, so that DrawSuit can scale it
// to any box. The heart's notch is at (0.5, 0.24) and its point at (0.5, 0.98).
QPainterPath Heart() {
    QPainterPath p;
    p.moveTo(0.5, 0.24);
    p.cubicTo(0.42, 0.02, 0.02, 0.0, 0.02, 0.34);
    p.cubicTo(0.02, 0.6, 0.32, 0.74, 0.5, 0.98);
    p.cubicTo(0.68, 0.74, 0.98, 0.6, 0.98, 0.34);
    p.cubicTo(0.98, 0.0, 0.58, 0.02, 0.5, 0.24);
    return p;
}

// The diamond touches the top and bottom edges but reaches only 0.1..0.9 across, and its sides
// curve inwards.
QPainterPath Diamond() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.quadTo(0.68, 0.3, 0.9, 0.5);
    p.quadTo(0.68, 0.7, 0.5, 1.0);
    p.quadTo(0.32, 0.7, 0.1, 0.5);
    p.quadTo(0.32, 0.3, 0.5, 0.0);
    return p;
}

// The flared foot shared by the spade and the club runs from y 0.6 down to the bottom edge and is
// 0.46 wide where it meets that edge.
QPainterPath Stem() {
    QPainterPath p;
    p.moveTo(0.47, 0.6);
    p.quadTo(0.46, 0.88, 0.27, 1.0);
    p.lineTo(0.73, 1.0);
    p.quadTo(0.54, 0.88, 0.53, 0.6);
    p.closeSubpath();
    return p;
}

// united() merges the stem and the body into one outline, so the overlapping part fills once and
// shows no seam.
QPainterPath Spade() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.6, 0.18, 0.98, 0.34, 0.98, 0.6);
    p.cubicTo(0.98, 0.84, 0.66, 0.88, 0.52, 0.7);
    p.lineTo(0.48, 0.7);
    p.cubicTo(0.34, 0.88, 0.02, 0.84, 0.02, 0.6);
    p.cubicTo(0.02, 0.34, 0.4, 0.18, 0.5, 0.0);
    p.closeSubpath();
    return p.united(Stem());
}

// The centre disc fills the gap between the three lobes, so the joined shape has no hole at its
// middle.
QPainterPath Club() {
    QPainterPath p;
    p.addEllipse(QPointF(0.5, 0.25), 0.235, 0.235);
    p.addEllipse(QPointF(0.245, 0.6), 0.235, 0.235);
    p.addEllipse(QPointF(0.755, 0.6), 0.235, 0.235);
    QPainterPath centre;
    centre.addEllipse(QPointF(0.5, 0.52), 0.16, 0.16);
    p = p.united(centre);
    return p.united(Stem());
}

} // namespace

// The paths are built once, on the first call. Out-of-range suits are clamped: 0 gives hearts and
// 7 gives spades.
QPainterPath SuitPath(int suit) {
    static const QPainterPath paths[4] = {Heart(), Diamond(), Club(), Spade()};
    return paths[qBound(1, suit, 4) - 1];
}

namespace {
// The look the faces are drawn in: the built-in deck's, or one of the packs' styles.
struct Look {
    // Indexed by suit minus 1: hearts, diamonds, clubs, spades.
    QColor suits[4];
    QColor paper, paperEnd; // the small face's paper; the large face's gradient to its corner
    QColor frame;           // a coloured line inside the edge; transparent for none
    // The family handed to PixelFont for the corner indices.
    const char* indexFamily;
    // The court figures' two robe colours; PaletteFor swaps them from card to card.
    QColor robe, robe2;
};
// Entry 0 is the built-in deck; entries 1..3 are the styles of the packs. SetDeckLook picks one.
const Look kLooks[] = {
    {{kRed, kRed, kBlack, kBlack},
     Qt::white,
     QColor(0xF5, 0xF3, 0xEC),
     Qt::transparent,
     "Liberation Serif",
     kRobeRed,
     kRobeBlue},
    // Four colours: every suit told apart at a glance.
    {{kRed, QColor(0x10, 0x50, 0xC8), QColor(0x10, 0x80, 0x30), kBlack},
     Qt::white,
     QColor(0xEE, 0xF2, 0xF6),
     QColor(0x30, 0x30, 0x30),
     "Liberation Sans",
     QColor(0x1E, 0x7A, 0x3A),
     QColor(0x23, 0x4E, 0xA0)},
    // Large plain indices on warm paper.
    {{QColor(0xD0, 0x20, 0x10), QColor(0xD0, 0x20, 0x10), QColor(0x20, 0x20, 0x50),
      QColor(0x20, 0x20, 0x50)},
     QColor(0xFF, 0xF8, 0xE6),
     QColor(0xF4, 0xE6, 0xC4),
     QColor(0xD0, 0x90, 0x20),
     "DejaVu Sans",
     QColor(0xB0, 0x50, 0x10),
     QColor(0x40, 0x40, 0x90)},
    // Ivory with a burgundy frame, in the manner of old French decks.
    {{QColor(0x9C, 0x10, 0x30), QColor(0x9C, 0x10, 0x30), QColor(0x10, 0x30, 0x28),
      QColor(0x10, 0x30, 0x28)},
     QColor(0xF6, 0xEE, 0xD8),
     QColor(0xE6, 0xD8, 0xB8),
     QColor(0x9C, 0x10, 0x30),
     "Liberation Serif",
     QColor(0x6E, 0x10, 0x50),
     QColor(0x1A, 0x5A, 0x50)},
};
// All painters in this file read the look through this index. It keeps its value between calls, so
// SetDeckLook must be called before a deck is painted.
int lookIndex = 0;
const Look& CurrentLook() {
    return kLooks[lookIndex];
}
} // namespace

void SetDeckLook(int look) {
    // Clamps out-of-range looks: -1 gives 0 and 9 gives 3.
    lookIndex = qBound(0, look, int(std::size(kLooks)) - 1);
}

QColor SuitColour(int suit) {
    return CurrentLook().suits[qBound(1, suit, 4) - 1];
}

void DrawSuit(QPainter& p, int suit, const QRectF& box, bool upsideDown) {
    // Maps the unit-square path onto the box. The painter moves to the box centre, turns there if
    // asked, scales, then shifts back half a unit. Turning happens about the centre, so an
    // upside-down pip fills exactly the same box. save() and restore() hand the caller back its
    // pen, brush and transform.
    p.save();
    p.translate(box.center());
    if (upsideDown) p.rotate(180);
    p.scale(box.width(), box.height());
    p.translate(-0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitColour(suit));
    p.drawPath(SuitPath(suit));
    p.restore();
}

int SuitFromName(const QString& name) {
    // The full name is tried before the short prefix, but both give the same suit. Any other name
    // falls back to 1 (hearts); for example "Kr5A" gives 3 and "Pi10" gives 4.
    static const char* prefixes[4][2] = {
        {"Ch", "Cher"}, {"Bu", "Bubi"}, {"Kr", "Kres"}, {"Pi", "Piki"}};
    for (int i = 0; i < 4; ++i)
        if (name.startsWith(prefixes[i][1]) || name.startsWith(prefixes[i][0])) return i + 1;
    return 1;
}

namespace {

// Geometry of one face size; the small card has its own numbers.
struct FaceLayout {
    bool large;
    QRectF rankBox; // corner rank
    QRectF suitBox; // corner suit under it
    QRectF pipArea; // where the pips' centres may lie, inset by half a pip
    double pip;     // pip size
    // Size of the ace's single centre symbol.
    double acePip;
    // The box of the court picture. In both layouts it is centred, so turning it about the card
    // centre maps it onto itself.
    QRectF courtFrame;
};

FaceLayout LayoutFor(int w, int h) {
    // Widths of 100 and more take the large numbers. The small court frame follows from the size:
    // 69 x 94 gives QRectF(14, 4, 41, 86).
    if (w >= 100)
        return {true,
                QRectF(3, 5, 22, 24),
                QRectF(6.5, 30, 15, 15),
                QRectF(30, 13, 86, 172),
                26,
                64,
                QRectF(27, 11, w - 54, h - 22)};
    return {false, QRectF(0.5, 1.5, 13, 13),    QRectF(2.5, 15, 9, 9), QRectF(16, 5, 37, 84), 11.5,
            30,    QRectF(14, 4, w - 28, h - 8)};
}

QString RankText(const QString& rank) {
    // Court cards and the ace carry a digit in front of their letter. Other ranks go through
    // toInt, so "06" becomes "6" and "10" stays "10".
    if (rank == "2J") return "J";
    if (rank == "3Q") return "Q";
    if (rank == "4K") return "K";
    if (rank == "5A") return "A";
    return QString::number(rank.toInt());
}

void DrawIndex(QPainter& p, const FaceLayout& L, const QString& rankText, int suit) {
    // The index is bold, 24 px on large faces and 14 px on small ones, in the look's family and
    // the suit's colour.
    QFont f = PixelFont(CurrentLook().indexFamily, L.large ? 24 : 14, true);
    p.setFont(f);
    p.setPen(SuitColour(suit));
    p.save();
    const QRectF box = L.rankBox;
    // For "10" the box is widened by 8 px on each side and the text is squeezed to 72% width about
    // the box centre. The text is laid out wide, then compressed back into the column.
    if (rankText.size() > 1) { // "10" squeezed into the index column
        p.translate(box.center().x(), 0);
        p.scale(0.72, 1.0);
        p.translate(-box.center().x(), 0);
        p.drawText(box.adjusted(-8, 0, 8, 0), Qt::AlignHCenter | Qt::AlignTop, rankText);
    } else {
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, rankText);
    }
    p.restore();
    DrawSuit(p, suit, L.suitBox);
}

void DrawBothIndices(QPainter& p, int w, int h, const FaceLayout& L, const QString& rankText,
                     int suit) {
    // The second index is the same top-left drawing turned 180° about the card centre, after
    // translate(w, h). That puts it at the bottom right, upside down.
    DrawIndex(p, L, rankText, suit);
    p.save();
    p.translate(w, h);
    p.rotate(180);
    DrawIndex(p, L, rankText, suit);
    p.restore();
}

// Pip places are fractions of the pip area: column 0 left, 0.5 middle, 1 right, and rows from 0 at
// the top to 1 at the bottom. Counts other than 6 to 9 take the ten layout.
void DrawPips(QPainter& p, const FaceLayout& L, int count, int suit) {
    struct Pip {
        double col, row;
    };
    QList<Pip> pips;
    const double third = 1.0 / 3.0;
    switch (count) {
    case 6:
        pips = {{0, 0}, {1, 0}, {0, .5}, {1, .5}, {0, 1}, {1, 1}};
        break;
    case 7:
        pips = {{0, 0}, {1, 0}, {0, .5}, {1, .5}, {0, 1}, {1, 1}, {.5, .25}};
        break;
    case 8:
        pips = {{0, 0}, {1, 0}, {0, .5}, {1, .5}, {0, 1}, {1, 1}, {.5, .25}, {.5, .75}};
        break;
    case 9:
        pips = {{0, 0},         {1, 0}, {0, third}, {1, third}, {0, 2 * third},
                {1, 2 * third}, {0, 1}, {1, 1},     {.5, .5}};
        break;
    default:
        pips = {{0, 0},         {1, 0}, {0, third}, {1, third},    {0, 2 * third},
                {1, 2 * third}, {0, 1}, {1, 1},     {.5, 1.0 / 6}, {.5, 5.0 / 6}};
    }
    const QRectF a = L.pipArea;
    const double ps = L.pip;
    for (const Pip& pip : pips) {
        // Centres are inset by half a pip, so pips stay inside the area. Example on the large
        // face: area x 30..116 and pip 26 give column 1 the centre 30 + 13 + 60 = 103.
        const double cx = a.left() + ps / 2 + pip.col * (a.width() - ps);
        const double cy = a.top() + ps / 2 + pip.row * (a.height() - ps);
        // Diamond pips are drawn 10% taller and raised by 5%, which keeps their centre where the
        // others' is. Pips below the middle are upside down; the middle row, 0.5, stays upright.
        const QRectF box(cx - ps / 2, cy - ps / 2, ps, ps * (suit == 2 ? 1.1 : 1.0));
        DrawSuit(p, suit, box.translated(0, suit == 2 ? -ps * 0.05 : 0), pip.row > 0.5);
    }
}

void DrawAce(QPainter& p, int w, int h, const FaceLayout& L, int suit) {
    // The ace of spades is 15% larger, e.g. 64 × 1.15 = 73.6 on the large face.
    const double ps = L.acePip * (suit == 4 ? 1.15 : 1.0);
    const QPointF c(w / 2.0, h / 2.0);
    if (L.large) { // a thin ornamental ring gives the ace its weight
        // The two rings are drawn before the symbol, so the symbol covers their inner part. They
        // use paler mixes of the suit colour at 0.78 and 0.84 of the pip size.
        p.setPen(QPen(Mix(SuitColour(suit), Qt::white, 0.55), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, ps * 0.78, ps * 0.78);
        p.setPen(QPen(Mix(SuitColour(suit), Qt::white, 0.75), 0.8));
        p.drawEllipse(c, ps * 0.84, ps * 0.84);
    }
    DrawSuit(p, suit, QRectF(c.x() - ps / 2, c.y() - ps / 2, ps, ps));
    if (suit == 4 && L.large) { // the ace of spades carries a small white flourish
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(c.x(), c.y() - ps * 0.22), QPointF(c.x(), c.y() + ps * 0.12));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(c.x(), c.y() - ps * 0.05), ps * 0.06, ps * 0.06);
    }
}

// Palette of a court figure: robe, trim and a second robe colour by suit, as on classic decks.
struct Palette {
    QColor robe, robe2, trim, hair;
};

Palette PaletteFor(int suit, int rank) {
    // Robe and second robe swap by the parity of suit + rank. For example, the jack of clubs (3 +
    // 2, odd) wears robe2 as its main robe. The king of hearts ignores the look and always gets
    // crimson, purple and white hair. Other kings get grey hair; queens get a lighter brown than
    // jacks.
    const bool alt = (suit + rank) % 2 == 0;
    const QColor robe = CurrentLook().robe, robe2 = CurrentLook().robe2;
    Palette pal{alt ? robe : robe2, alt ? robe2 : robe, kGold,
                rank == 3 ? QColor(0x7A, 0x4A, 0x1E) : QColor(0x40, 0x2A, 0x18)};
    if (suit == 1 && rank == 4)
        pal = {QColor(0xB0, 0x0C, 0x24), QColor(0x6E, 0x10, 0x50), kGold,
               QColor(0xF2, 0xF2, 0xF2)}; // the Zorvan: crimson, white hair
    else if (rank == 4)
        pal.hair = QColor(0x9A, 0x9A, 0x9A);
    return pal;
}

// One half of a court figure in a 100 x 100 box whose bottom edge is the card's middle line.
// rank: 2 jack, 3 queen, 4 king.
void DrawHalfFigure(QPainter& p, int suit, int rank, bool zorvan) {
    // Shapes are drawn back to front in 0..100 units, scaled by the caller: held object, robe,
    // band, trim, emblem, hand, collar, head, face and headwear. The outline pen is set back to
    // `ink` after every coloured stroke, because the shapes that follow outline with whatever pen
    // is current.
    const Palette pal = PaletteFor(suit, rank);
    const QPen ink(kInk, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);

    // The held object stands behind the shoulders: sword, flower or halberd.
    if (rank == 4) {
        // The king's sword: a blade from y 4 to 78 at x 76..84, then a gold guard and grip below
        // it.
        p.setBrush(QColor(0xD8, 0xDC, 0xE4));
        QPainterPath blade;
        blade.moveTo(80, 4);
        blade.lineTo(84, 10);
        blade.lineTo(84, 78);
        blade.lineTo(76, 78);
        blade.lineTo(76, 10);
        blade.closeSubpath();
        p.drawPath(blade);
        p.setBrush(kGold);
        p.drawRect(QRectF(70, 76, 20, 5));
        p.drawRect(QRectF(77.5, 81, 5, 12));
    } else if (rank == 3) {
        // The queen's flower: a stem, a leaf and five petals 72° apart round (24, 24). The petals
        // are red for hearts and diamonds (suit ≤ 2) and yellow for clubs and spades.
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.2));
        p.drawLine(QPointF(24, 30), QPointF(30, 80));
        p.setPen(ink);
        p.setBrush(QColor(0x3F, 0x9E, 0x45));
        p.drawEllipse(QRectF(24, 44, 9, 5));
        const QColor bloom = suit <= 2 ? QColor(0xE0, 0x30, 0x40) : QColor(0xF0, 0xC0, 0x20);
        p.setBrush(bloom);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            p.drawEllipse(QPointF(24 + 6 * std::cos(a), 24 + 6 * std::sin(a)), 4.5, 4.5);
        }
        p.setBrush(kGold);
        p.drawEllipse(QPointF(24, 24), 3.2, 3.2);
    } else {
        // The jack's halberd: a long shaft, then the blade and the top spike as one path.
        p.setPen(QPen(QColor(0x6B, 0x43, 0x1F), 2.4));
        p.drawLine(QPointF(18, 6), QPointF(22, 96));
        p.setPen(ink);
        p.setBrush(QColor(0xC8, 0xCC, 0xD4));
        QPainterPath axe;
        axe.moveTo(19, 8);
        axe.quadTo(6, 12, 8, 26);
        axe.lineTo(20, 20);
        axe.closeSubpath();
        axe.moveTo(17, 0);
        axe.lineTo(21, 8);
        axe.lineTo(15, 8);
        axe.closeSubpath();
        p.drawPath(axe);
    }

    // Shoulders and robe.
    QPainterPath robe;
    robe.moveTo(8, 100);
    robe.lineTo(10, 74);
    robe.quadTo(12, 62, 30, 60);
    robe.lineTo(70, 60);
    robe.quadTo(88, 62, 90, 74);
    robe.lineTo(92, 100);
    robe.closeSubpath();
    QLinearGradient robeFill(0, 60, 100, 100);
    robeFill.setColorAt(0, pal.robe.lighter(115));
    robeFill.setColorAt(1, pal.robe.darker(110));
    p.setBrush(robeFill);
    p.drawPath(robe);
    // A band of the second colour down the front, edged in gold.
    QPainterPath band;
    band.moveTo(38, 60);
    band.lineTo(62, 60);
    band.lineTo(58, 100);
    band.lineTo(42, 100);
    band.closeSubpath();
    p.setBrush(pal.robe2);
    p.drawPath(band);
    p.setBrush(pal.trim);
    // A gold trim band across the robe, close to the bottom edge, which is the card's middle line.
    p.drawRect(QRectF(8.5, 90, 83, 5));
    if (zorvan) { // a heart on the chest marks the Zorvan
        p.save();
        // The heart is drawn in unit-square coordinates scaled 22 × 20, so the pen width of 0.07
        // comes out at about 1.5 units. The heart covers x 39..61 and y 66..86 on the chest.
        p.setPen(QPen(kGold, 0.07));
        p.setBrush(QColor(0xE0, 0x10, 0x20));
        p.translate(39, 66);
        p.scale(22, 20);
        p.drawPath(SuitPath(1));
        p.restore();
        p.setPen(ink);
    } else {
        // Buttons or a small emblem of the suit on the band.
        DrawSuit(p, suit, QRectF(44.5, 70, 11, 11));
        p.setPen(ink);
    }
    // The hand that holds the sword, flower or halberd, over the robe.
    {
        // The hand sits under the held object: at x 80 under the king's blade, and at the foot of
        // the queen's stem or the jack's shaft.
        const QPointF hand = rank == 4   ? QPointF(80, 74)
                             : rank == 3 ? QPointF(28.5, 74)
                                         : QPointF(21, 74);
        p.setBrush(pal.trim);
        p.drawRoundedRect(QRectF(hand.x() - 7, hand.y() + 4, 14, 6), 2, 2);
        p.setBrush(kSkin);
        p.drawEllipse(hand, 5.5, 5);
        p.setPen(QPen(kInk, 0.7));
        p.drawLine(hand + QPointF(-3, -1), hand + QPointF(3, -1));
        p.drawLine(hand + QPointF(-3, 1.5), hand + QPointF(3, 1.5));
        p.setPen(ink);
    }
    // Collar: a white ruff for the queen, a gold collar otherwise.
    p.setBrush(rank == 3 ? QColor(0xFA, 0xFA, 0xF4) : pal.trim);
    QPainterPath collar;
    collar.moveTo(32, 60);
    collar.quadTo(50, 72, 68, 60);
    collar.quadTo(50, 56, 32, 60);
    p.drawPath(collar);

    // Neck and head, drawn a little larger than the body so the face reads at the small size.
    p.save();
    // Scales by 1.2 about the neck base (50, 58), so the head grows upward and its neck stays
    // joined to the collar.
    p.translate(50, 58);
    p.scale(1.2, 1.2);
    p.translate(-50, -58);
    p.setBrush(kSkin);
    p.drawRect(QRectF(45, 52, 10, 9));
    // Hair behind the head (long for the queen).
    p.setBrush(pal.hair);
    if (rank == 3)
        p.drawRoundedRect(QRectF(32, 28, 36, 34), 10, 10);
    else
        p.drawEllipse(QRectF(35, 27, 30, 26));
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(38, 30, 24, 27));
    // Beard of the king.
    if (rank == 4) {
        p.setBrush(pal.hair);
        QPainterPath beard;
        beard.moveTo(39, 44);
        beard.quadTo(40, 62, 50, 64);
        beard.quadTo(60, 62, 61, 44);
        beard.quadTo(56, 52, 50, 52);
        beard.quadTo(44, 52, 39, 44);
        p.drawPath(beard);
    }
    // Face.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(45, 41), 1.6, 1.8);
    p.drawEllipse(QPointF(55, 41), 1.6, 1.8);
    p.setPen(QPen(kInk, 1.0));
    p.drawLine(QPointF(43, 37.5), QPointF(47, 37));
    p.drawLine(QPointF(53, 37), QPointF(57, 37.5));
    p.drawLine(QPointF(50, 42), QPointF(49, 47));
    p.setPen(QPen(rank == 4 ? kInk : QColor(0xC0, 0x30, 0x30), 1.2));
    p.drawLine(QPointF(47, 50), QPointF(53, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0x90, 0x90, 110));
    p.drawEllipse(QPointF(42.5, 46), 2.5, 2);
    p.drawEllipse(QPointF(57.5, 46), 2.5, 2);
    p.setPen(ink);

    // Headwear: crown for king and queen, a feathered cap for the jack.
    if (rank >= 3) {
        // The king's crown rises higher (top 13) than the queen's (19). The outline has three
        // peaks, at x 35, 50 and 65.
        const double top = rank == 4 ? 13 : 19;
        QPainterPath crown;
        crown.moveTo(36, 33);
        crown.lineTo(35, top + 6);
        crown.lineTo(42, top + 13);
        crown.lineTo(50, top);
        crown.lineTo(58, top + 13);
        crown.lineTo(65, top + 6);
        crown.lineTo(64, 33);
        crown.closeSubpath();
        QLinearGradient gold(0, top, 0, 33);
        gold.setColorAt(0, QColor(0xFF, 0xE8, 0x80));
        gold.setColorAt(1, QColor(0xC8, 0x8A, 0x10));
        p.setBrush(gold);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        if (zorvan) {
            DrawSuit(p, 1, QRectF(46, top + 12, 8, 8));
            DrawSuit(p, 1, QRectF(36.5, top + 13, 5, 5));
            DrawSuit(p, 1, QRectF(58.5, top + 13, 5, 5));
        } else {
            p.setBrush(pal.robe2);
            p.drawEllipse(QPointF(50, (top + 33) / 2 + 3), 2.4, 2.4);
        }
        // White pearls on the three peaks of the crown.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(50, top), 1.8, 1.8);
        p.drawEllipse(QPointF(35, top + 6), 1.5, 1.5);
        p.drawEllipse(QPointF(65, top + 6), 1.5, 1.5);
        p.setPen(ink);
    } else {
        p.setBrush(pal.robe2);
        QPainterPath cap;
        cap.moveTo(34, 36);
        cap.quadTo(34, 18, 52, 18);
        cap.quadTo(70, 18, 68, 34);
        cap.quadTo(52, 28, 34, 36);
        p.drawPath(cap);
        p.setBrush(pal.trim);
        p.drawRect(QRectF(35, 31, 31, 4));
        // Feather.
        p.setBrush(QColor(0xF4, 0xF4, 0xEC));
        QPainterPath feather;
        feather.moveTo(60, 22);
        feather.quadTo(80, 6, 90, 12);
        feather.quadTo(78, 16, 62, 26);
        feather.closeSubpath();
        p.drawPath(feather);
    }
    // Undoes the head's scaling together with the state saved before it.
    p.restore();
}

void DrawCourt(QPainter& p, int w, int h, const FaceLayout& L, int suit, int rank) {
    const bool zorvan = suit == 1 && rank == 4;
    const QRectF frame = L.courtFrame;
    // Frame background.
    QLinearGradient bg(frame.topLeft(), frame.bottomRight());
    if (zorvan) {
        bg.setColorAt(0, QColor(0xFF, 0xF0, 0xC8));
        bg.setColorAt(0.5, QColor(0xFF, 0xE0, 0xA0));
        bg.setColorAt(1, QColor(0xFF, 0xF0, 0xC8));
    } else {
        bg.setColorAt(0, QColor(0xFD, 0xF9, 0xEE));
        bg.setColorAt(1, QColor(0xF4, 0xEC, 0xD6));
    }
    // The frame's background comes first, with warmer golds for the king of hearts. His rays are
    // then clipped to the frame.
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRect(frame);

    if (zorvan) { // golden rays behind the Zorvan
        p.save();
        p.setClipRect(frame);
        DrawRays(p, frame.center(), 16, frame.height(), QColor(0xF8, 0xC8, 0x40, 90));
        p.restore();
    }

    // Upper half, then the same turned round for the lower half.
    for (int half = 0; half < 2; ++half) {
        // Each pass is clipped to one half of the frame, and the second pass is turned 180° about
        // the card centre. The 100 × 100 figure box is then mapped onto the frame's width and half
        // its height; the small frame 41 × 86 gives scales 0.41 and 0.43.
        p.save();
        p.setClipRect(
            frame.adjusted(0, half ? frame.height() / 2 : 0, 0, half ? 0 : -frame.height() / 2));
        if (half) {
            p.translate(w, h);
            p.rotate(180);
        }
        p.translate(frame.left(), frame.top());
        p.scale(frame.width() / 100.0, frame.height() / 2 / 100.0);
        DrawHalfFigure(p, suit, rank, zorvan);
        p.restore();
    }
    // The dividing line and the frame.
    p.setPen(QPen(kInk, L.large ? 1.0 : 0.7));
    p.drawLine(QPointF(frame.left(), frame.center().y()),
               QPointF(frame.right(), frame.center().y()));
    p.setBrush(Qt::NoBrush);
    if (zorvan) {
        p.setPen(QPen(QColor(0xC8, 0x90, 0x10), L.large ? 3 : 1.6));
        p.drawRect(frame);
        p.setPen(QPen(kInk, L.large ? 1.0 : 0.6));
        p.drawRect(frame.adjusted(-1.5, -1.5, 1.5, 1.5));
    } else {
        p.setPen(QPen(SuitColour(suit), L.large ? 1.4 : 0.8));
        p.drawRect(frame);
    }
    // A pip of the suit in the frame's corners.
    const double ps = L.large ? 14 : 7;
    const double in = L.large ? 3 : 1.5;
    // The pip goes to the side away from the held object: the king's sword is on the right.
    const double x = rank == 4 ? frame.left() + in : frame.right() - in - ps;
    DrawSuit(p, suit, QRectF(x, frame.top() + in, ps, ps));
    DrawSuit(p, suit, QRectF(w - x - ps, frame.bottom() - in - ps, ps, ps), true);
}

} // namespace

QImage PaintCardFace(const Entry& e) {
    // Names carry the suit prefix in characters 0-1 and the rank in characters 2-3.
    const int w = e.width, h = e.height;
    const int suit = SuitFromName(e.name);
    const QString rank = e.name.mid(2, 2);
    const FaceLayout L = LayoutFor(w, h);
    const Look& look = CurrentLook();
    // Small faces are filled wholly with paper. Large ones start transparent, so the rounded
    // corners stay clear, and the card is painted as a gradient rounded rectangle.
    QImage img = NewImage(w, h, L.large ? QColor(Qt::transparent) : look.paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (L.large) {
        QLinearGradient paper(0, 0, w, h);
        paper.setColorAt(0, look.paper);
        paper.setColorAt(1, look.paperEnd);
        p.setBrush(paper);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.0));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    }
    // Only looks with a visible frame colour, 1..3, get the inner line; look 0's frame is
    // transparent.
    if (look.frame.alpha() > 0) {
        const double in = L.large ? 4 : 1.5;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.frame, L.large ? 1.6 : 0.8));
        p.drawRoundedRect(QRectF(in, in, w - 2 * in, h - 2 * in), L.large ? 6 : 2, L.large ? 6 : 2);
    }
    const QString rankText = RankText(rank);
    // The codes "2J", "3Q" and "4K" become ranks 2, 3 and 4 for DrawCourt.
    if (rank == "2J" || rank == "3Q" || rank == "4K")
        DrawCourt(p, w, h, L, suit, rank == "2J" ? 2 : rank == "3Q" ? 3 : 4);
    else if (rank == "5A")
        DrawAce(p, w, h, L, suit);
    else
        DrawPips(p, L, rank.toInt(), suit);
    // The indices are painted last, so they lie over the pips and the court frame.
    DrawBothIndices(p, w, h, L, rankText, suit);
    return img;
}

QImage PaintSuitSymbol(const Entry& e) {
    QImage img = NewImage(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A 6% margin on each side; a 20-wide symbol gets 1.2 px.
    const double m = e.width * 0.06;
    DrawSuit(p, SuitFromName(e.name), QRectF(m, m, e.width - 2 * m, e.height - 2 * m));
    return img;
}

namespace {

// The pattern inside a back's frame, one per weekday (1 Monday .. 7 Sunday).
void DrawBackPattern(QPainter& p, const QRectF& r, int day, double s) {
    // `r` is the inner area; the caller has already clipped painting to it. `s` doubles line
    // widths and spacing on large backs. Each loop starts before r and ends past it, so the
    // pattern has no gap at any edge.
    p.setPen(Qt::NoPen);
    switch (day) {
    case 1: { // navy lattice with dots
        p.fillRect(r, QColor(0x1C, 0x3C, 0x8C));
        p.setPen(QPen(QColor(0x9C, 0xB8, 0xF0), 1.0 * s));
        const double step = 8 * s;
        // Each diagonal pair spans r.height() across. Starting that far left of r lets the lines
        // cover its lower-left and upper-left corners.
        for (double x = r.left() - r.height(); x < r.right(); x += step) {
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        }
        break;
    }
    case 2: { // crimson argyle
        p.fillRect(r, QColor(0xA8, 0x14, 0x22));
        const double dw = 12 * s, dh = 16 * s;
        p.setBrush(QColor(0xD8, 0x3C, 0x48));
        for (double y = r.top(); y < r.bottom() + dh; y += dh)
            for (double x = r.left(); x < r.right() + dw; x += dw) {
                // Odd rows are shifted by half a diamond, which gives the argyle's offset.
                const double ox = (int((y - r.top()) / dh) % 2) ? dw / 2 : 0;
                QPolygonF d({QPointF(x + ox, y - dh / 2), QPointF(x + ox + dw / 2, y),
                             QPointF(x + ox, y + dh / 2), QPointF(x + ox - dw / 2, y)});
                p.drawPolygon(d);
            }
        p.setPen(QPen(QColor(0xF4, 0xD0, 0x80), 0.6 * s));
        for (double x = r.left() - r.height(); x < r.right(); x += dw) {
            // These lines rise by dw for every dh, the slope of the diamonds' edges, so they run
            // along the diamond rows.
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height() * dw / dh, r.bottom()));
        }
        break;
    }
    case 3: { // green scales
        p.fillRect(r, QColor(0x10, 0x64, 0x3A));
        const double d = 10 * s;
        p.setPen(QPen(QColor(0x90, 0xE0, 0xA8), 0.9 * s));
        p.setBrush(QColor(0x1A, 0x80, 0x4C));
        int row = 0;
        // Rows are half a disc apart and odd rows shift by half a disc, so each row of scales
        // overlaps the one above it.
        for (double y = r.top() - d; y < r.bottom() + d; y += d / 2, ++row)
            for (double x = r.left() - d + (row % 2) * d / 2; x < r.right() + d; x += d)
                p.drawEllipse(QRectF(x, y, d, d));
        break;
    }
    case 4: { // purple with stars
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(0x4A, 0x16, 0x78));
        g.setColorAt(1, QColor(0x70, 0x22, 0x9C));
        p.fillRect(r, g);
        p.setBrush(QColor(0xF8, 0xE0, 0x70));
        const double step = 11 * s;
        int row = 0;
        for (double y = r.top() + step / 2; y < r.bottom(); y += step, ++row)
            for (double x = r.left() + step / 2 + (row % 2) * step / 2; x < r.right(); x += step)
                p.drawPath(StarPath(QPointF(x, y), 3.2 * s, 1.3 * s, 5));
        break;
    }
    case 5: { // teal chevrons
        p.fillRect(r, QColor(0x0C, 0x70, 0x78));
        p.setPen(QPen(QColor(0xB8, 0xF0, 0xEC), 1.6 * s));
        p.setBrush(Qt::NoBrush);
        const double step = 7 * s, wv = 6 * s;
        for (double y = r.top() - step; y < r.bottom() + step; y += step) {
            QPainterPath z;
            z.moveTo(r.left() - wv, y);
            bool up = true;
            // Points alternate between y - step/2 and y, making a zigzag one wv wide per stroke.
            for (double x = r.left() - wv; x < r.right() + wv; x += wv, up = !up)
                z.lineTo(x + wv, y + (up ? -step / 2 : 0));
            p.drawPath(z);
        }
        break;
    }
    case 6: { // amber check with small suits
        const double c = 9 * s;
        for (double y = r.top(); y < r.bottom(); y += c)
            for (double x = r.left(); x < r.right(); x += c) {
                // A cell is dark when its column index plus row index is odd. Only dark cells
                // carry a small suit.
                const bool dark = (int((x - r.left()) / c) + int((y - r.top()) / c)) % 2;
                p.fillRect(QRectF(x, y, c, c),
                           dark ? QColor(0x9C, 0x4A, 0x0C) : QColor(0xE8, 0x9A, 0x30));
                if (dark) {
                    p.save();
                    p.setBrush(QColor(0xF8, 0xD8, 0x98));
                    p.translate(x + c * 0.25, y + c * 0.25);
                    p.scale(c * 0.5, c * 0.5);
                    p.drawPath(
                        SuitPath(1 + (int((x - r.left()) / c) / 2 + int((y - r.top()) / c)) % 4));
                    p.restore();
                }
            }
        break;
    }
    // Day 7 and every other day outside 1..6 fall here.
    default: { // Sunday: crimson with golden rays
        QRadialGradient g(r.center(), r.height() * 0.7);
        g.setColorAt(0, QColor(0xC0, 0x18, 0x30));
        g.setColorAt(1, QColor(0x5C, 0x06, 0x14));
        p.fillRect(r, g);
        DrawRays(p, r.center(), 24, r.height(), QColor(0xF4, 0xC8, 0x50, 110));
    }
    }
}

QImage PaintUprightBack(int w, int h, int day) {
    // Backs 100 or more wide are large. They get double spacing, a white rounded card on a
    // transparent image and a 7-px inner margin; small backs are filled white with a 3-px margin.
    const bool large = w >= 100;
    const double s = large ? 2.0 : 1.0;
    QImage img = NewImage(w, h, large ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (large) {
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.0));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    }
    const double m = large ? 7 : 3;
    const QRectF inner(m, m, w - 2 * m, h - 2 * m);
    QPainterPath clip;
    clip.addRoundedRect(inner, 3 * s, 3 * s);
    p.save();
    p.setClipPath(clip);
    DrawBackPattern(p, inner, day, s);
    p.restore();
    // Medallion in the middle: the heart of the Zorvan under a crown on the Sunday back,
    // a plain ring with a suit on the others.
    const QPointF c = inner.center();
    // The medallion's radius is 22 or 11, 15% larger on Sunday. Its pen is 0.8 px wide on small
    // backs and 1.6 px on large ones.
    const double rad = (large ? 22 : 11) * (day == 7 ? 1.15 : 1.0);
    p.setPen(QPen(QColor(0xF4, 0xD0, 0x60), 1.2 * s / 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, rad, rad);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rad - 2 * s, rad - 2 * s);
    // Indexed by day 1..7; entry 0 is unused.
    const int suitOfDay[8] = {0, 4, 1, 3, 2, 4, 2, 1};
    const double ps = rad * 1.05;
    // On Sunday the suit moves down 12% of its size, which leaves room for the crown above it.
    DrawSuit(p, suitOfDay[day],
             QRectF(c.x() - ps / 2, c.y() - ps / 2 + (day == 7 ? ps * 0.12 : 0), ps, ps));
    if (day == 7) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0xA8, 0x20));
        const double cw = rad * 0.7, top = c.y() - rad * 0.68;
        QPolygonF crown({QPointF(c.x() - cw / 2, top + rad * 0.28), QPointF(c.x() - cw / 2, top),
                         QPointF(c.x() - cw / 4, top + rad * 0.14),
                         QPointF(c.x(), top - rad * 0.06),
                         QPointF(c.x() + cw / 4, top + rad * 0.14), QPointF(c.x() + cw / 2, top),
                         QPointF(c.x() + cw / 2, top + rad * 0.28)});
        p.drawPolygon(crown);
    }
    // Frame lines.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30, 160), 0.8));
    p.drawRoundedRect(inner, 3 * s, 3 * s);
    return img;
}

} // namespace

QImage PaintBack(const Entry& e) {
    // The weekday is read from name characters 2-3. The back is turned when the text from
    // character 6 starts with 'R'.
    const int day = e.name.mid(2, 2).toInt();
    const bool turned = e.name.mid(6).startsWith('R');
    if (!turned) return PaintUprightBack(e.width, e.height, day);
    // A turned back is painted upright at the swapped size and then rotated 90°. A 94 x 69 entry
    // is painted at 69 x 94 and comes out 94 x 69.
    const QImage upright = PaintUprightBack(e.height, e.width, day);
    return upright.transformed(QTransform().rotate(90));
}

} // namespace zorvan::art
