// Icons, dialog pictures and the animation strips.
#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <random>

namespace zorvan::art {

// Declared here and defined outside this file. The code below uses it for the club emblem in the
// GClub animation frames.
void DrawEmblem(QPainter& p, const QRectF& r);
void DrawMiniCard(QPainter& p, const QRectF& r, int suit, const QString& rank, bool back);

namespace {

// Shared outline and gold colours. Trophy and Portrait use the gold pair as the two ends of their
// gradients, and Coin uses them as the centre and rim colours.
const QColor kOutline(0x30, 0x24, 0x18);
const QColor kGoldLight(0xFF, 0xE8, 0x80), kGoldDark(0xB0, 0x78, 0x10);

// Draws in a 48-unit design box scaled by s, without translating, so the gift always sits at the
// painter's origin. Order matters because each shape covers the last: box body, then the lid 20%
// lighter over its top edge, then the ribbon band over both, then the two loops above the lid.
// With s = 1 the box spans x 8..40 and the lid 6..42.
void Gift(QPainter& p, double s, QColor box, QColor ribbon) {
    p.setPen(QPen(kOutline, 1.2 * s));
    p.setBrush(box);
    p.drawRect(QRectF(8 * s, 20 * s, 32 * s, 24 * s));
    p.setBrush(box.lighter(120));
    p.drawRect(QRectF(6 * s, 14 * s, 36 * s, 8 * s));
    p.setBrush(ribbon);
    p.drawRect(QRectF(21 * s, 14 * s, 6 * s, 30 * s));
    p.drawEllipse(QRectF(12 * s, 5 * s, 12 * s, 9 * s));
    p.drawEllipse(QRectF(24 * s, 5 * s, 12 * s, 9 * s));
}

// A head and shoulders in a 48-unit box.
void Person(QPainter& p, const QRectF& r, QColor body, bool woman) {
    // The x and y scales are set separately, so a box that is not square stretches the figure.
    // Avatar passes such a box. The 1.2 pen width is in design units and scales along with the
    // figure.
    const double s = r.width() / 48.0;
    // save and restore bracket the transform, pen and brush, so the caller gets its painter state
    // back unchanged.
    p.save();
    p.translate(r.topLeft());
    p.scale(s, r.height() / 48.0);
    p.setPen(QPen(kOutline, 1.2));
    // Her hair is drawn before the torso and face, so the face ellipse (x 15..33) covers its
    // middle and the hair shows only at the sides and top.
    if (woman) {
        p.setBrush(QColor(0x8A, 0x50, 0x20));
        p.drawRoundedRect(QRectF(12, 5, 24, 30), 10, 10);
    }
    p.setBrush(body);
    // Two quadratic curves run from the bottom-left corner up to the neck point (24, 29) and down
    // to the bottom-right corner. The path is then closed along the bottom edge.
    QPainterPath torso;
    torso.moveTo(5, 47);
    torso.quadTo(7, 29, 24, 29);
    torso.quadTo(41, 29, 43, 47);
    torso.closeSubpath();
    p.drawPath(torso);
    p.setBrush(QColor(0xF8, 0xD8, 0xB0));
    p.drawEllipse(QRectF(15, 6, 18, 21));
    // His hair is drawn after the face, so it sits as a cap over the top of it.
    if (!woman) {
        p.setBrush(QColor(0x50, 0x34, 0x18));
        QPainterPath hair;
        hair.moveTo(15, 15);
        hair.quadTo(16, 4, 24, 5);
        hair.quadTo(33, 4, 33, 15);
        hair.quadTo(24, 9, 15, 15);
        p.drawPath(hair);
    }
    // Eyes have no outline. Qt arc angles are in sixteenths of a degree: the mouth starts at 200°
    // and spans 140° counter-clockwise to 340°, which is the lower part of the ellipse, a smile.
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(21, 16), 1.2, 1.4);
    p.drawEllipse(QPointF(27, 16), 1.2, 1.4);
    p.setPen(QPen(QColor(0xC0, 0x40, 0x40), 1.2));
    p.drawArc(QRectF(20, 17, 8, 5), 200 * 16, 140 * 16);
    p.restore();
}

// Uses the same 48-unit box and save/restore pattern as Person. The handles are drawn first as
// unfilled rings (x 5..17 and 31..43), so the cup body (x 12..36) covers their inner halves.
void Trophy(QPainter& p, const QRectF& r) {
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 48.0, r.height() / 48.0);
    // The gradient is given in design units, so it follows the trophy's size. Dark edges with the
    // light stop at 45% give a shine just left of centre.
    QLinearGradient g(0, 0, 48, 0);
    g.setColorAt(0, kGoldDark);
    g.setColorAt(0.45, kGoldLight);
    g.setColorAt(1, kGoldDark);
    p.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 8, 12, 14));
    p.drawEllipse(QRectF(31, 8, 12, 14));
    p.setBrush(g);
    QPainterPath cup;
    cup.moveTo(12, 5);
    cup.lineTo(36, 5);
    cup.quadTo(36, 28, 24, 30);
    cup.quadTo(12, 28, 12, 5);
    p.drawPath(cup);
    p.drawRect(QRectF(21, 30, 6, 7));
    p.drawRoundedRect(QRectF(14, 37, 20, 7), 2, 2);
    p.restore();
}

// The radius comes only from r's width, less 1 so the outline stays inside, so r should be square.
// For example, an 88×88 box gives rad = 43.
void Coin(QPainter& p, const QRectF& r, bool bigRim) {
    const QPointF c = r.center();
    const double rad = r.width() / 2 - 1;
    // The highlight centre is offset 0.3·rad up and left, and the gradient radius of 1.3·rad lets
    // it still reach the far lower-right edge.
    QRadialGradient g(c - QPointF(rad * 0.3, rad * 0.3), rad * 1.3);
    g.setColorAt(0, kGoldLight);
    g.setColorAt(0.6, QColor(0xF0, 0xB8, 0x20));
    g.setColorAt(1, kGoldDark);
    // The outline grows with size but never falls under 1 pixel: rad 43 gives 43/20 = 2.15.
    p.setPen(QPen(QColor(0x70, 0x48, 0x00), qMax(1.0, rad / 20)));
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
    p.setBrush(Qt::NoBrush);
    // A half-transparent inner ring (alpha 180) at 82% of the radius.
    p.setPen(QPen(QColor(0x90, 0x60, 0x00, 180), qMax(1.0, rad / 14)));
    p.drawEllipse(c, rad * 0.82, rad * 0.82);
    if (!bigRim) { // the small coin carries the letter V; the big one is written on
        p.setPen(QColor(0x80, 0x50, 0x00));
        p.setFont(PixelFont("DejaVu Serif", int(rad * 1.1), true));
        p.drawText(r, Qt::AlignCenter, "V");
    } else {
        // Places 36 ticks 10° apart (π/18 each), each running from 88% to 96% of the radius,
        // between the inner ring and the rim.
        for (int i = 0; i < 36; ++i) {
            const double a = i * M_PI / 18;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * rad * 0.88,
                       c + QPointF(std::cos(a), std::sin(a)) * rad * 0.96);
        }
    }
}

// Picks a drawing by exact name. A name matched by no branch gets the image as NewImage made it,
// with nothing drawn. Every branch but GNew works on a 48-unit grid scaled by s = width/48; a
// 16-pixel icon gets s = 1/3 and a 128-pixel one about 2.67.
QImage Icon(const Entry& e) {
    const QString& n = e.name;
    const int w = e.width, h = e.height;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = w / 48.0;
    if (n == "AdvGiftR" || n == "AdvGiftG") {
        // A name ending in R gives a red box and the other name a green one. The ribbon is yellow
        // for both.
        Gift(p, s, n.endsWith('R') ? QColor(0xD0, 0x20, 0x20) : QColor(0x20, 0xA0, 0x30),
             QColor(0xF8, 0xD0, 0x40));
    } else if (n == "Android") { // a friendly little robot: the phone version
        p.setPen(QPen(QColor(0x20, 0x60, 0x10), 1.5 * s));
        p.setBrush(QColor(0x7C, 0xC8, 0x3C));
        // The chord from 0° to 180° is the top half of the 26×24 ellipse, flat edge at y 18. The
        // body starts just below it at y 19.
        p.drawChord(QRectF(11 * s, 6 * s, 26 * s, 24 * s), 0, 180 * 16);
        p.drawRoundedRect(QRectF(11 * s, 19 * s, 26 * s, 20 * s), 3 * s, 3 * s);
        p.drawRoundedRect(QRectF(4 * s, 20 * s, 5 * s, 14 * s), 2.5 * s, 2.5 * s);
        p.drawRoundedRect(QRectF(39 * s, 20 * s, 5 * s, 14 * s), 2.5 * s, 2.5 * s);
        p.drawRoundedRect(QRectF(16 * s, 38 * s, 5 * s, 8 * s), 2.5 * s, 2.5 * s);
        p.drawRoundedRect(QRectF(27 * s, 38 * s, 5 * s, 8 * s), 2.5 * s, 2.5 * s);
        p.drawLine(QPointF(16 * s, 8 * s), QPointF(13 * s, 3 * s));
        p.drawLine(QPointF(32 * s, 8 * s), QPointF(35 * s, 3 * s));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(19 * s, 13 * s), 2 * s, 2 * s);
        p.drawEllipse(QPointF(29 * s, 13 * s), 2 * s, 2 * s);
    } else if (n == "Windows") { // a window with four panes: the desktop version
        // The panes sit in a 2×2 grid: i % 2 picks the column and i / 2 the row. Each pane is 17
        // units with a 2-unit gap, so i = 3 lands at (25, 25).
        const QColor panes[4] = {QColor(0xE8, 0x40, 0x20), QColor(0x60, 0xB0, 0x20),
                                 QColor(0x20, 0x80, 0xE0), QColor(0xF0, 0xC0, 0x10)};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(panes[i]);
            p.drawRoundedRect(
                QRectF((6 + (i % 2) * 19) * s, (6 + (i / 2) * 19) * s, 17 * s, 17 * s), 2 * s,
                2 * s);
        }
    } else if (n == "GooglePlay") { // a store bag with a play triangle
        p.setPen(QPen(kOutline, 1.2 * s));
        p.setBrush(QColor(0xF4, 0xF4, 0xF4));
        p.drawRoundedRect(QRectF(7 * s, 14 * s, 34 * s, 30 * s), 4 * s, 4 * s);
        p.setBrush(Qt::NoBrush);
        // The bag handle is the upper half of an ellipse rising above the bag top.
        p.drawArc(QRectF(16 * s, 4 * s, 16 * s, 18 * s), 0, 180 * 16);
        QLinearGradient g(18 * s, 20 * s, 34 * s, 38 * s);
        g.setColorAt(0, QColor(0x20, 0xC0, 0xF0));
        g.setColorAt(0.5, QColor(0x30, 0xD0, 0x60));
        g.setColorAt(1, QColor(0xF0, 0x40, 0x40));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(
            QPolygonF({QPointF(18 * s, 20 * s), QPointF(34 * s, 29 * s), QPointF(18 * s, 38 * s)}));
    } else if (n == "Earth48") {
        // The sea gradient is centred up and left of the globe's centre for a lit look.
        QRadialGradient sea(QPointF(18 * s, 16 * s), 30 * s);
        sea.setColorAt(0, QColor(0x70, 0xC0, 0xFF));
        sea.setColorAt(1, QColor(0x10, 0x40, 0xA0));
        p.setPen(QPen(QColor(0x08, 0x28, 0x60), 1.2 * s));
        p.setBrush(sea);
        p.drawEllipse(QPointF(24 * s, 24 * s), 21 * s, 21 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0xA8, 0x40));
        // The second moveTo starts a separate closed landmass inside the same path.
        QPainterPath land;
        land.moveTo(12 * s, 12 * s);
        land.cubicTo(20 * s, 8 * s, 24 * s, 16 * s, 20 * s, 22 * s);
        land.cubicTo(16 * s, 28 * s, 20 * s, 36 * s, 14 * s, 36 * s);
        land.cubicTo(8 * s, 30 * s, 6 * s, 18 * s, 12 * s, 12 * s);
        land.moveTo(30 * s, 10 * s);
        land.cubicTo(40 * s, 12 * s, 42 * s, 22 * s, 36 * s, 26 * s);
        land.cubicTo(32 * s, 30 * s, 34 * s, 38 * s, 28 * s, 40 * s);
        land.cubicTo(26 * s, 30 * s, 24 * s, 16 * s, 30 * s, 10 * s);
        p.drawPath(land);
        // A faint meridian ellipse and an equator line, both white at alpha 90.
        p.setPen(QPen(QColor(255, 255, 255, 90), 0.8 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24 * s, 24 * s), 10 * s, 21 * s);
        p.drawLine(QPointF(3 * s, 24 * s), QPointF(45 * s, 24 * s));
    } else if (n == "Stats") {
        p.setPen(QPen(kOutline, 1.5 * s));
        p.drawLine(QPointF(6 * s, 4 * s), QPointF(6 * s, 43 * s));
        p.drawLine(QPointF(6 * s, 43 * s), QPointF(45 * s, 43 * s));
        // Bar heights are in design units. Bars are 7 wide at 9-unit steps from x 10 and end at y
        // 42, just above the axis at 43; the last bar spans y 8..42.
        const double heights[4] = {14, 24, 18, 34};
        const QColor colours[4] = {QColor(0xE0, 0x40, 0x30), QColor(0xF0, 0xB0, 0x20),
                                   QColor(0x30, 0xA0, 0x40), QColor(0x30, 0x70, 0xE0)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.setPen(QPen(colours[i].darker(160), 1 * s));
            p.drawRect(QRectF((10 + i * 9) * s, (42 - heights[i]) * s, 7 * s, heights[i] * s));
        }
    } else if (n == "Account48") {
        Person(p, QRectF(0, 0, w, h), QColor(0x30, 0x60, 0xC0), false);
    } else if (n == "FaceMan16" || n == "FaceWoman16") {
        Person(p, QRectF(0, 0, w, h),
               n == "FaceMan16" ? QColor(0x30, 0x60, 0xC0) : QColor(0xD0, 0x40, 0x90),
               n == "FaceWoman16");
    } else if (n == "GHelp48") {
        // Uses the same sphere style as Earth48. The question mark's font size is 30·s truncated
        // to an int.
        QRadialGradient g(QPointF(18 * s, 16 * s), 30 * s);
        g.setColorAt(0, QColor(0x80, 0xB0, 0xFF));
        g.setColorAt(1, QColor(0x10, 0x30, 0xA0));
        p.setPen(QPen(QColor(0x08, 0x18, 0x60), 1.2 * s));
        p.setBrush(g);
        p.drawEllipse(QPointF(24 * s, 24 * s), 21 * s, 21 * s);
        p.setPen(Qt::white);
        p.setFont(PixelFont("DejaVu Sans", int(30 * s), true));
        p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, "?");
    } else if (n == "GSpeed128") { // a speedometer with its needle near the top
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2 * s));
        p.setBrush(QColor(0xF8, 0xF4, 0xE8));
        p.drawEllipse(QPointF(24 * s, 26 * s), 20 * s, 20 * s);
        const QColor zones[3] = {QColor(0x40, 0xB0, 0x40), QColor(0xF0, 0xC0, 0x20),
                                 QColor(0xE0, 0x30, 0x20)};
        // Three 80° bands start at 210°, 130° and 50°. The negative span runs clockwise, so green
        // covers 210..130, yellow 130..50 and red 50..−30. Flat caps let the bands meet without
        // overlapping.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(zones[i], 3 * s, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(QRectF(8 * s, 10 * s, 32 * s, 32 * s), (210 - i * 80) * 16, -80 * 16);
        }
        p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 2 * s, Qt::SolidLine, Qt::RoundCap));
        // The needle goes from the dial centre (24, 26) to (34, 14), about 50° above horizontal,
        // which is the boundary between the yellow and red bands.
        p.drawLine(QPointF(24 * s, 26 * s), QPointF(34 * s, 14 * s));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.setPen(Qt::NoPen);
        // The hub is drawn last so it covers the needle's base.
        p.drawEllipse(QPointF(24 * s, 26 * s), 2.5 * s, 2.5 * s);
    } else if (n == "GTour48") {
        Trophy(p, QRectF(0, 0, w, h));
    } else if (n == "GIcon48") {
        // Two overlapping mini cards. The second is drawn later, so it lies on top of the first.
        DrawMiniCard(p, QRectF(4 * s, 6 * s, 24 * s, 34 * s), 4, "A", false);
        DrawMiniCard(p, QRectF(18 * s, 9 * s, 24 * s, 34 * s), 1, "K", false);
    } else if (n == "GNews072") { // a folded newspaper
        p.setPen(QPen(kOutline, 1.2 * s));
        p.setBrush(QColor(0xF4, 0xF0, 0xE4));
        p.drawRect(QRectF(6 * s, 8 * s, 36 * s, 32 * s));
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        p.drawRect(QRectF(10 * s, 12 * s, 28 * s, 6 * s));
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.4 * s));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(10 * s, (22 + i * 3.6) * s), QPointF(38 * s, (22 + i * 3.6) * s));
    } else if (n == "GChat072") { // two speech bubbles
        // Two bubbles with tails pointing down-left and down-right. The yellow one is drawn second
        // and overlaps the blue one.
        p.setPen(QPen(kOutline, 1.2 * s));
        p.setBrush(QColor(0x50, 0xA0, 0xF0));
        p.drawRoundedRect(QRectF(4 * s, 6 * s, 28 * s, 18 * s), 7 * s, 7 * s);
        p.drawPolygon(
            QPolygonF({QPointF(10 * s, 23 * s), QPointF(8 * s, 30 * s), QPointF(16 * s, 23 * s)}));
        p.setBrush(QColor(0xF8, 0xD0, 0x40));
        p.drawRoundedRect(QRectF(16 * s, 22 * s, 28 * s, 18 * s), 7 * s, 7 * s);
        p.drawPolygon(
            QPolygonF({QPointF(38 * s, 39 * s), QPointF(41 * s, 45 * s), QPointF(33 * s, 39 * s)}));
    } else if (n == "GNew") {
        // Uses fixed pixel sizes rather than s. The 0.5 inset puts the 1-pixel outline on pixel
        // centres, and the font size is a fixed 10.
        p.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
        p.setBrush(QColor(0xE8, 0x20, 0x20));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
        p.setPen(Qt::white);
        p.setFont(PixelFont("DejaVu Sans", 10, true));
        p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, "NEW");
    }
    return img;
}

// A parchment scroll rolled at top and bottom.
QImage Scroll(int w, int h) {
    // The paper body is inset 24 pixels on each side and runs from the centre of the top roll to
    // the centre of the bottom roll. The rolls are drawn afterwards, so they cover the paper's
    // ends.
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double roll = 28;
    // A horizontal gradient, darker at both edges, so the paper looks curved.
    QLinearGradient paper(0, 0, w, 0);
    paper.setColorAt(0, QColor(0xE8, 0xD2, 0x9C));
    paper.setColorAt(0.15, QColor(0xFA, 0xEE, 0xC8));
    paper.setColorAt(0.85, QColor(0xFA, 0xEE, 0xC8));
    paper.setColorAt(1, QColor(0xE0, 0xC8, 0x90));
    p.setPen(QPen(QColor(0x8A, 0x64, 0x28), 1.5));
    p.setBrush(paper);
    p.drawRect(QRectF(24, roll / 2, w - 48, h - roll));
    for (int end = 0; end < 2; ++end) {
        // The top roll starts at y 1 and the bottom roll at h − roll − 1. The 1-pixel margin keeps
        // their outlines inside the image; for h = 300 the bottom roll spans 271..299.
        const double y = end ? h - roll - 1 : 1;
        QLinearGradient g(0, y, 0, y + roll);
        g.setColorAt(0, QColor(0xC8, 0xA8, 0x68));
        g.setColorAt(0.5, QColor(0xFF, 0xF4, 0xD4));
        g.setColorAt(1, QColor(0xB0, 0x88, 0x48));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(8, y, w - 16, roll), roll / 2, roll / 2);
        p.setBrush(QColor(0x8A, 0x4A, 0x18));
        // Dark knobs at both ends of each roll, 12 pixels wide and inset 4 pixels top and bottom.
        p.drawEllipse(QRectF(2, y + 4, 12, roll - 8));
        p.drawEllipse(QRectF(w - 14, y + 4, 12, roll - 8));
    }
    return img;
}

// Place 0 draws the whole medal. Any other place draws only the number, at the same centre c, 72
// pixels down, so that picture can be laid over the medal. All coordinates are fixed pixels, not
// scaled to w or h.
QImage Medal(int w, int h, int place) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, 72);
    if (place == 0) {
        // Ribbon, then the gold disc; the place picture writes its number into the middle.
        p.setPen(QPen(QColor(0x30, 0x10, 0x10), 1));
        p.setBrush(QColor(0x20, 0x40, 0xC0));
        // The two ribbon halves cross in a V. The red half is drawn after the blue one and
        // overlaps it.
        p.drawPolygon(
            QPolygonF({QPointF(22, 0), QPointF(46, 0), QPointF(60, 40), QPointF(40, 44)}));
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawPolygon(
            QPolygonF({QPointF(59, 0), QPointF(83, 0), QPointF(65, 44), QPointF(45, 40)}));
        // An 88-pixel coin centred on c, with the ticked rim rather than the letter.
        Coin(p, QRectF(c.x() - 44, c.y() - 44, 88, 88), true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF0, 0xB0));
        // A pale star, then a 21-pixel disc drawn over the middle of it.
        p.drawPath(StarPath(c, 32, 14, 8));
        p.setBrush(QColor(0xF0, 0xC0, 0x30));
        p.drawEllipse(c, 21, 21);
        return img;
    }
    // Two-digit places get a smaller font: 34 for places below 10 and 28 for 10 and up.
    const QFont font = PixelFont("DejaVu Serif", place < 10 ? 34 : 28, true);
    // A vertical gradient 32 pixels tall, centred on the number.
    QLinearGradient fill(0, c.y() - 16, 0, c.y() + 16);
    fill.setColorAt(0, QColor(0xD0, 0x10, 0x10));
    fill.setColorAt(1, QColor(0x70, 0x00, 0x00));
    // The text box is 48×44, centred on c. The last colour passed has alpha 0.
    DrawFancyText(p, QRectF(c.x() - 24, c.y() - 22, 48, 44), QString::number(place), font, fill,
                  QColor(0xFF, 0xF8, 0xD8), 1.5, QColor(0, 0, 0, 0));
    return img;
}

// The background gradient is pink for the woman and blue otherwise. The figure fills the area
// below y 45, with 10-pixel side margins. A question mark sits in the top 50 pixels, overlapping
// the figure's box by 5 pixels.
QImage Avatar(int w, int h, bool woman) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, woman ? QColor(0xF8, 0xD8, 0xE8) : QColor(0xD8, 0xE4, 0xF8));
    bg.setColorAt(1, woman ? QColor(0xD8, 0x90, 0xB8) : QColor(0x90, 0xA8, 0xD8));
    p.fillRect(img.rect(), bg);
    // Person scales x by (w − 20)/48 and y by (h − 45)/48, so the figure is stretched to fit this
    // box.
    Person(p, QRectF(10, 45, w - 20, h - 45),
           woman ? QColor(0xC0, 0x40, 0x80) : QColor(0x30, 0x50, 0xA0), woman);
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(PixelFont("DejaVu Sans", 40, true));
    p.drawText(QRectF(0, 0, w, 50), Qt::AlignCenter, "?");
    return img;
}

QImage Portrait(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A framed picture of the Zorvan's card.
    QLinearGradient frame(0, 0, w, h);
    frame.setColorAt(0, kGoldLight);
    frame.setColorAt(1, kGoldDark);
    p.setPen(QPen(QColor(0x60, 0x40, 0x00), 1.5));
    p.setBrush(frame);
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    QRadialGradient bg(QPointF(w / 2.0, h / 2.0), h * 0.6);
    bg.setColorAt(0, QColor(0x9A, 0x20, 0x30));
    bg.setColorAt(1, QColor(0x40, 0x04, 0x10));
    p.setBrush(bg);
    p.drawRect(QRectF(12, 12, w - 24, h - 24));
    // A one-off entry handed to PaintCardFace. Its name picks the card, and it is sized 146×198.
    Entry king{"Ch4KB", "", 146, 198, 1, "face"};
    const QImage card = PaintCardFace(king);
    // The card is scaled down to 116×158, centred. That is about 0.79 on x and 0.80 on y, so it is
    // nearly uniform, and smooth sampling is switched on for the downscale.
    const QRectF target(w / 2.0 - 58, h / 2.0 - 79, 116, 158);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, card);
    return img;
}

QImage AdvTile(const Entry& e) {
    const int w = e.width, h = e.height;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // AdvBar3 is the blue banner and AdvBar2 the yellow hover tile. Every other name gets the
    // cream tile. The gradient runs from the base colour 15% lighter to 15% darker.
    const bool hover = e.name == "AdvBar2", banner = e.name == "AdvBar3";
    QLinearGradient g(0, 0, 0, h);
    const QColor base = banner  ? QColor(0x20, 0x60, 0xB0)
                        : hover ? QColor(0xFF, 0xE8, 0x90)
                                : QColor(0xF0, 0xE8, 0xD8);
    g.setColorAt(0, base.lighter(115));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(banner ? QColor(0x10, 0x20, 0x50) : QColor(0x90, 0x60, 0x20), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 10, 10);
    if (banner) { // film frames and a card fan: the recording is being written
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x10, 0x18));
        // A dark film frame, 90×56, with seven sprocket holes 12.5 pixels apart along its top and
        // bottom.
        p.drawRect(QRectF(14, 12, 90, 56));
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        for (int i = 0; i < 7; ++i) {
            p.drawRect(QRectF(18 + i * 12.5, 15, 7, 5));
            p.drawRect(QRectF(18 + i * 12.5, 60, 7, 5));
        }
        DrawMiniCard(p, QRectF(30, 23, 24, 34), 1, "K", false);
        DrawMiniCard(p, QRectF(62, 23, 24, 34), 4, "A", false);
        QLinearGradient t(0, 20, 0, 60);
        t.setColorAt(0, QColor(0xFF, 0xF0, 0x90));
        t.setColorAt(1, QColor(0xF0, 0xA0, 0x10));
        // The text fills the right side from x 115, with a 10-pixel margin.
        DrawFancyText(p, QRectF(115, 10, w - 125, h - 20), "GIF",
                      PixelFont("DejaVu Sans", 44, true), t, QColor(0x40, 0x20, 0x00), 2,
                      QColor(0, 0, 0, 90));
        return img;
    }
    // The place for the game's picture at (20, 16).
    p.setPen(QPen(QColor(0x90, 0x60, 0x20, 120), 1));
    p.setBrush(QColor(255, 255, 255, 120));
    // The half-pixel offsets keep the 1-pixel outline crisp.
    p.drawRoundedRect(QRectF(18.5, 14.5, 51, 51), 6, 6);
    return img;
}

QImage Refresh(int w, int h, bool hover) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Green when the hover flag is set, red otherwise.
    const QColor c = hover ? QColor(0x20, 0xA8, 0x30) : QColor(0xD0, 0x20, 0x20);
    QRadialGradient g(QPointF(w * 0.4, h * 0.35), w * 0.6);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(140));
    p.setPen(QPen(c.darker(200), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(14, 14, w - 28, h - 28);
    // The arc starts at 30° and runs 280° counter-clockwise to 310°, leaving an 80° gap on the
    // right.
    p.drawArc(arc, 30 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The arrowhead goes at the arc's starting point, 30°. The y term is subtracted because screen
    // y grows downward. For w = h = 48 the arc has centre 24 and radius 10, so the tip is at about
    // (32.7, 19).
    const QPointF tip(arc.center().x() + arc.width() / 2 * std::cos(30 * M_PI / 180),
                      arc.center().y() - arc.height() / 2 * std::sin(30 * M_PI / 180));
    p.drawPolygon(QPolygonF({tip + QPointF(-7, -5), tip + QPointF(6, -6), tip + QPointF(2, 7)}));
    return img;
}

QImage Shelf(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient height of 16 is fixed in pixels to match the 14-pixel plank. It does not depend
    // on h.
    QLinearGradient wood(0, 0, 0, 16);
    wood.setColorAt(0, QColor(0xB0, 0x70, 0x30));
    wood.setColorAt(1, QColor(0x6A, 0x3A, 0x10));
    p.setPen(QPen(QColor(0x40, 0x20, 0x08), 1));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(2, 2, w - 4, 14), 3, 3);
    p.setBrush(QColor(0x70, 0x40, 0x14));
    // Two right-triangle brackets under the plank, at x 20 and w − 32. Each is 12 wide, with its
    // vertical edge on the right, reaching down to h − 4.
    for (double x : {20.0, w - 32.0}) {
        QPolygonF bracket({QPointF(x, 16), QPointF(x + 12, 16), QPointF(x + 12, h - 4)});
        p.drawPolygon(bracket);
    }
    return img;
}

QImage Radio(const Entry& e) {
    const int w = e.width, h = e.height;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The character at index 6 of the name picks the variant, so names need at least seven
    // characters for QString::at. A is the whole radio, B a grey cross, G a green light, and any
    // other character a red light.
    const QChar kind = e.name.at(6);
    // The same light box is used in every variant, so the overlays line up with the radio's unlit
    // light.
    const QRectF light(w - 30, 10, 18, 18);
    if (kind == 'A') {
        QLinearGradient wood(0, 0, 0, h);
        wood.setColorAt(0, QColor(0xA8, 0x60, 0x28));
        wood.setColorAt(1, QColor(0x60, 0x30, 0x0C));
        p.setPen(QPen(QColor(0x30, 0x18, 0x04), 1.5));
        p.setBrush(wood);
        p.drawRoundedRect(QRectF(1, 4, w - 2, h - 5), 14, 14);
        p.setBrush(QColor(0xE8, 0xD8, 0xB0));
        // The dial's width of w − 52 leaves room on the right for the knob and the light.
        p.drawRoundedRect(QRectF(10, 12, w - 52, h - 26), 6, 6); // dial
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
        // Twelve ticks 7.6 pixels apart. Even ticks run down to y 27 and odd ones stop at 24.
        for (int i = 0; i < 12; ++i)
            p.drawLine(QPointF(16 + i * 7.6, 20), QPointF(16 + i * 7.6, i % 2 ? 24 : 27));
        p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 2));
        // The red pointer sits at a fixed x of 55.
        p.drawLine(QPointF(55, 16), QPointF(55, h - 18));
        p.setPen(QPen(QColor(0x30, 0x18, 0x04), 1));
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawEllipse(QPointF(w - 21, h - 22), 9, 9);
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawEllipse(light);
        return img;
    }
    // Overlays: only the status light, red when off, green when playing, grey cross when unusable.
    if (kind == 'B') {
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(light.topLeft() + QPointF(3, 3), light.bottomRight() - QPointF(3, 3));
        p.drawLine(light.topRight() + QPointF(-3, 3), light.bottomLeft() + QPointF(3, -3));
        return img;
    }
    // Any kind other than G gets red, not only the red kind.
    const QColor c = kind == 'G' ? QColor(0x20, 0xE0, 0x30) : QColor(0xE0, 0x20, 0x20);
    // The highlight is offset 3 pixels up and left, with a gradient radius of 12.
    QRadialGradient g(light.center() - QPointF(3, 3), 12);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(light);
    return img;
}

// A dark round button with a yellow symbol. A name other than play, pause or next gets the volume
// marks. PaintDialogPicture also sends every unmatched painter key here.
QImage MediaButton(const Entry& e) {
    const int w = e.width, h = e.height;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(w * 0.4, h * 0.35), w * 0.62);
    g.setColorAt(0, QColor(0x70, 0x70, 0x90));
    g.setColorAt(1, QColor(0x10, 0x10, 0x20));
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xD0), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x40));
    const double cx = w / 2.0, cy = h / 2.0;
    if (e.name == "MP_Play") {
        p.drawPolygon(
            QPolygonF({QPointF(cx - 8, cy - 13), QPointF(cx + 14, cy), QPointF(cx - 8, cy + 13)}));
    } else if (e.name == "MP_Pause") {
        p.drawRoundedRect(QRectF(cx - 11, cy - 12, 8, 24), 2, 2);
        p.drawRoundedRect(QRectF(cx + 3, cy - 12, 8, 24), 2, 2);
    } else if (e.name == "MP_Next") {
        // Two triangles followed by a bar at their right tip.
        p.drawPolygon(
            QPolygonF({QPointF(cx - 14, cy - 11), QPointF(cx, cy), QPointF(cx - 14, cy + 11)}));
        p.drawPolygon(
            QPolygonF({QPointF(cx - 2, cy - 11), QPointF(cx + 12, cy), QPointF(cx - 2, cy + 11)}));
        p.drawRect(QRectF(cx + 12, cy - 11, 3, 22));
    } else { // volume: up mark at the bottom, down mark at the top, the number goes in the middle
        // Each triangle is 14 wide and 7 tall. Its base is 16 pixels from the centre and its tip
        // 23 pixels out.
        p.drawPolygon(
            QPolygonF({QPointF(cx - 7, cy + 16), QPointF(cx + 7, cy + 16), QPointF(cx, cy + 23)}));
        p.drawPolygon(
            QPolygonF({QPointF(cx - 7, cy - 16), QPointF(cx + 7, cy - 16), QPointF(cx, cy - 23)}));
    }
    return img;
}

} // namespace

QImage PaintIcon(const Entry& e) {
    // The public entry point for icons. It forwards to the name switch in Icon.
    return Icon(e);
}

QImage PaintDialogPicture(const Entry& e) {
    // Each check is an exact match on the painter key, so their order does not matter. Any other
    // key, empty included, ends at MediaButton.
    const QString& k = e.painter;
    if (k == "svitok") return Scroll(e.width, e.height);
    if (k == "medal") return Medal(e.width, e.height, 0);
    // The place number comes from the name's last two characters, so a name ending in 07 gives 7.
    // QString::toInt returns 0 when those characters are not a number, and place 0 draws the whole
    // medal.
    if (k == "place") return Medal(e.width, e.height, e.name.right(2).toInt());
    if (k == "coin") {
        QImage img = NewImage(e.width, e.height);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Only GVelsT128 gets the ticked rim. Every other coin carries the letter.
        Coin(p, QRectF(0, 0, e.width, e.height), e.name == "GVelsT128");
        return img;
    }
    // A name ending in F gives the woman's picture.
    if (k == "avatar") return Avatar(e.width, e.height, e.name.endsWith('F'));
    if (k == "portrait") return Portrait(e.width, e.height);
    if (k == "advbar") return AdvTile(e);
    // A name ending in G gives the green (hover) button.
    if (k == "advbut") return Refresh(e.width, e.height, e.name.endsWith('G'));
    if (k == "shelf") return Shelf(e.width, e.height);
    if (k == "radio") return Radio(e);
    return MediaButton(e);
}

namespace {

// One frame of an animation, t running from 0 to 1 over the strip.
void AnimationFrame(QPainter& p, const Entry& e, int f) {
    // PaintAnimation only passes f below frames, so t runs from 0 up to but not reaching 1. wave
    // is one full sine cycle per strip, so the last frame leads back into the first; with 20
    // frames, f = 5 gives t = 0.25 and wave = 1.
    const double w = e.width, h = e.height, t = double(f) / e.frames;
    const double wave = std::sin(t * 2 * M_PI);
    const QString& n = e.name;
    p.setRenderHint(QPainter::Antialiasing);
    if (n == "GifMenu1" || n == "GifMenu2") { // a card turning over and over
        const bool right = n == "GifMenu2";
        // turn is cos of the phase. The horizontal scale is |turn|, held at 0.04 or more so the
        // transform never collapses to zero width. The face shows while turn ≥ 0, for t in 0..0.25
        // and 0.75..1, and the back shows in between. The card also bobs 6 pixels up and down with
        // wave.
        const double turn = std::cos(t * 2 * M_PI);
        const double cw = 86, ch = 120;
        p.save();
        p.translate(w / 2, h / 2 + 6 * wave);
        p.scale(std::abs(turn) < 0.04 ? 0.04 : std::abs(turn), 1.0);
        if (turn >= 0) {
            Entry card{right ? "Ch4KB" : "Pi5AB", "", 146, 198, 1, "face"};
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(-cw / 2, -ch / 2, cw, ch), PaintCardFace(card));
        } else {
            Entry back{right ? "Ob07SuB" : "Ob01MoB", "", 146, 198, 1, "back"};
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(-cw / 2, -ch / 2, cw, ch), PaintBack(back));
        }
        p.restore();
        // Sparkles round the card.
        for (int i = 0; i < 5; ++i) {
            const double a = t * 2 * M_PI + i * 2 * M_PI / 5;
            const QPointF c(w / 2 + 70 * std::cos(a), h / 2 + 90 * std::sin(a));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xF0, 0x80, 200));
            p.drawPath(StarPath(c, 6, 2, 4));
        }
    } else if (n == "GEndBest" || n == "GEndGood") { // a cup (or medal) rises and shines
        const bool best = n == "GEndBest";
        // rise reaches 1 at t = 0.625 (1/1.6) and then holds. y moves from h − 10 up by 0.6·h;
        // with h = 120 it climbs from 110 to 38.
        const double rise = qMin(1.0, t * 1.6);
        const double y = h - 10 - rise * (h * 0.6);
        // Rays appear only in frames after frames/2 (integer division). There are ten of them, 36°
        // apart, running from radius 34 to 46 and turning by t·3 radians.
        for (int i = 0; i < 10 && f > e.frames / 2; ++i) {
            const double a = i * M_PI / 5 + t * 3;
            p.setPen(QPen(QColor(0xFF, 0xE0, 0x40, 150), 2));
            p.drawLine(QPointF(w / 2, y) + QPointF(std::cos(a), std::sin(a)) * 34,
                       QPointF(w / 2, y) + QPointF(std::cos(a), std::sin(a)) * 46);
        }
        // The best ending gets the 68-pixel trophy. The other gets a 52-pixel coin with the
        // letter.
        if (best)
            Trophy(p, QRectF(w / 2 - 34, y - 34, 68, 68));
        else
            Coin(p, QRectF(w / 2 - 26, y - 26, 52, 52), false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x60, 0x40, 0x10));
        // The base plate is drawn last, fixed at the bottom whatever the rise.
        p.drawRoundedRect(QRectF(w / 2 - 30, h - 14, 60, 10), 3, 3);
    } else if (n == "GEndBads") { // a rain cloud
        p.setPen(QPen(QColor(0x40, 0x48, 0x58), 1.2));
        p.setBrush(QColor(0x80, 0x88, 0x98));
        // Three overlapping ellipses make a cloud that bobs 2 pixels with wave.
        const double cy = 52 + 2 * wave;
        p.drawEllipse(QPointF(w / 2 - 18, cy), 20, 16);
        p.drawEllipse(QPointF(w / 2 + 16, cy - 2), 22, 18);
        p.drawEllipse(QPointF(w / 2, cy - 16), 20, 18);
        p.setPen(QPen(QColor(0x40, 0x80, 0xE0), 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 7; ++i) {
            const double x = 18 + i * 11;
            // Drops sit at x = 18 + 11i. They fall 120 pixels per strip from y 76 and wrap every
            // 110 pixels, each offset by 37 so they are staggered; at t = 0.5, drop 1 is at 76 +
            // (60 + 37) = 173.
            const double y = 76 + std::fmod(t * 120 + i * 37, 110);
            p.drawLine(QPointF(x, y), QPointF(x - 2, y + 8));
        }
        DrawSuit(p, 3, QRectF(w / 2 - 14, h - 40, 28, 28));
    } else if (n == "GGenCount" || n == "GTopTen" || n == "GHistAnim") {
        // Cards dealt onto a pile, one after another.
        const int shown = 1 + f * 5 / e.frames;
        // Each card is 42% of the smaller side wide, with height 1.36 times its width.
        const double cw = qMin(w, h) * 0.42, ch = cw * 1.36;
        const int suits[5] = {1, 2, 3, 4, 1};
        const char* ranks[5] = {"7", "Q", "A", "J", "K"};
        for (int i = 0; i < shown; ++i) {
            p.save();
            // Card 2 is centred. The others are offset 0.42 card widths per step and turned 9° per
            // step, so card 0 leans −18°. save and restore keep each card's transform separate.
            p.translate(w / 2 + (i - 2) * cw * 0.42, h / 2 + 2);
            p.rotate((i - 2) * 9);
            DrawMiniCard(p, QRectF(-cw / 2, -ch / 2, cw, ch), suits[i], ranks[i], false);
            p.restore();
        }
        // TOP goes in an 80×36 box at the top left and 10 in an 80×40 box at the bottom right,
        // both with the same gradient.
        if (n == "GTopTen") {
            QLinearGradient g(0, 0, 0, 30);
            g.setColorAt(0, QColor(0xFF, 0xF0, 0x90));
            g.setColorAt(1, QColor(0xE0, 0x80, 0x10));
            DrawFancyText(p, QRectF(0, 0, 80, 36), "TOP", PixelFont("DejaVu Sans", 26, true), g,
                          QColor(0x60, 0x10, 0x00), 1.5, QColor(0, 0, 0, 80));
            DrawFancyText(p, QRectF(w - 80, h - 40, 80, 40), "10",
                          PixelFont("DejaVu Sans", 32, true), g, QColor(0x60, 0x10, 0x00), 1.5,
                          QColor(0, 0, 0, 80));
        }
    } else if (n.startsWith("GClub")) { // the club's emblem, glowing in turn
        // glow runs from 0 to 1 with wave, so the halo's alpha runs from 80 to 200.
        const double glow = 0.5 + 0.5 * wave;
        QRadialGradient g(QPointF(w / 2, h / 2), w * 0.55);
        g.setColorAt(0, QColor(0xFF, 0xE8, 0x80, int(80 + 120 * glow)));
        g.setColorAt(1, QColor(0xFF, 0xE8, 0x80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(w / 2, h / 2), w * 0.55, w * 0.55);
        DrawEmblem(p, QRectF(w / 2 - 24, 6, 48, 48));
        p.setPen(QColor(0x60, 0x10, 0x00));
        p.setFont(PixelFont("DejaVu Serif", 14, true));
        // The label ends with the name's last character. The startsWith check guarantees the name
        // is not empty, so back is valid.
        p.drawText(QRectF(0, 54, w, 20), Qt::AlignCenter, QString("Club ") + n.back());
    } else if (n.startsWith("GAbout")) {
        p.save();
        p.translate(w / 2, h / 2);
        // A name ending in 1 turns clockwise once per strip with suit 1. Any other name turns
        // counter-clockwise with suit 4.
        p.rotate(n.endsWith('1') ? t * 360 : -t * 360);
        DrawSuit(p, n.endsWith('1') ? 1 : 4, QRectF(-16, -16, 32, 32));
        p.restore();
    } else if (n.startsWith("GSirena")) { // a rotating beacon
        // A name ending in B gives blue, otherwise red.
        const QColor c = n.endsWith('B') ? QColor(0x30, 0x60, 0xFF) : QColor(0xFF, 0x20, 0x20);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(0x60, 0x60, 0x68));
        p.drawRoundedRect(QRectF(6, h - 12, w - 12, 10), 2, 2);
        QLinearGradient dome(0, 0, w, 0);
        const double phase = t;
        dome.setColorAt(0, c.darker(160));
        // The light stop sweeps left to right once per strip. qBound keeps it strictly inside the
        // two end stops at 0 and 1.
        dome.setColorAt(qBound(0.01, phase, 0.99), c.lighter(180));
        dome.setColorAt(1, c.darker(160));
        p.setBrush(dome);
        // The top half of an ellipse 2·(h − 20) tall, so the dome runs from y 8 down to h − 12,
        // where the base plate begins.
        p.drawChord(QRectF(8, 8, w - 16, 2 * (h - 20)), 0, 180 * 16);
        p.setPen(QPen(QColor(c.red(), c.green(), c.blue(), 120), 2));
        // A half-transparent beam swings left and right with cos of the phase.
        const double a = phase * 2 * M_PI;
        p.drawLine(QPointF(w / 2, 14) + QPointF(std::cos(a) * 12, -4),
                   QPointF(w / 2, 14) + QPointF(std::cos(a) * 20, -12));
    }
}

} // namespace

QImage PaintAnimation(const Entry& e) {
    // Draws each frame 0..frames − 1 into its own image and hands the list to Strip. When frames
    // is 0 or less, Strip gets an empty list.
    QList<QImage> frames;
    for (int f = 0; f < e.frames; ++f) {
        QImage img = NewImage(e.width, e.height);
        QPainter p(&img);
        AnimationFrame(p, e, f);
        frames.append(img);
    }
    return Strip(frames);
}

} // namespace zorvan::art
