// Pictures of the intro and menu screens, and the lettering pictures in every language.
#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <map>

namespace zorvan::art {

// The game's emblem: the Zorvan's heart under a crown in a golden ring.
void DrawEmblem(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // k scales a 64-unit design to the rectangle's width; a 128-wide rectangle gives k = 2.
    const double k = r.width() / 64.0;
    const QPointF c = r.center();
    QRadialGradient ring(c, r.width() / 2);
    ring.setColorAt(0.80, QColor(0xFF, 0xE8, 0x90));
    ring.setColorAt(1.0, QColor(0xB0, 0x78, 0x10));
    p.setPen(QPen(QColor(0x60, 0x38, 0x00), 1.2 * k));
    p.setBrush(ring);
    // The ring is inset by k on each side so its pen stays inside the rectangle.
    p.drawEllipse(c, r.width() / 2 - k, r.height() / 2 - k);
    // The gradient centre is shifted up and left by 6k, which puts the light spot of the inner
    // disc off centre.
    QRadialGradient inner(c - QPointF(6 * k, 6 * k), r.width() * 0.45);
    inner.setColorAt(0, QColor(0x8A, 0x10, 0x2A));
    inner.setColorAt(1, QColor(0x40, 0x04, 0x10));
    p.setBrush(inner);
    p.drawEllipse(c, r.width() * 0.40, r.height() * 0.40);
    const double hs = 26 * k;
    // This pen width is given in the scaled heart space, so it becomes 0.05 times hs. At k = 1,
    // that is 0.05 x 26 = 1.3 pixels.
    p.setPen(QPen(QColor(0xFF, 0xD8, 0x60), 0.05));
    p.save();
    // The translation comes before the scale, so the heart's origin lands hs/2 left of the centre
    // and 0.32hs above it.
    p.translate(c.x() - hs / 2, c.y() - hs * 0.32);
    p.scale(hs, hs);
    QLinearGradient heart(0, 0, 0, 1);
    heart.setColorAt(0, QColor(0xFF, 0x50, 0x50));
    heart.setColorAt(1, QColor(0xC0, 0x00, 0x10));
    p.setBrush(heart);
    p.drawPath(SuitPath(1));
    p.restore();
    const double top = c.y() - 19 * k, cw = 20 * k;
    // Seven points: two sides, three peaks with the middle one 2k above the others, and two dips
    // 5k below the side tops.
    QPolygonF crown({QPointF(c.x() - cw / 2, top + 9 * k), QPointF(c.x() - cw / 2, top),
                     QPointF(c.x() - cw / 4, top + 5 * k), QPointF(c.x(), top - 2 * k),
                     QPointF(c.x() + cw / 4, top + 5 * k), QPointF(c.x() + cw / 2, top),
                     QPointF(c.x() + cw / 2, top + 9 * k)});
    p.setPen(QPen(QColor(0x60, 0x38, 0x00), 0.8 * k));
    p.setBrush(QColor(0xF8, 0xC8, 0x30));
    p.drawPolygon(crown);
    p.restore();
}

// A small card drawn from scratch (for icons and animations), face up or back up.
void DrawMiniCard(QPainter& p, const QRectF& r, int suit, const QString& rank, bool back) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // k relates the card to a 40-unit-wide design, and the border pen never goes thinner than 0.8.
    const double k = r.width() / 40.0;
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), qMax(0.8, k)));
    p.setBrush(back ? QColor(0x1C, 0x3C, 0x8C) : QColor(Qt::white));
    p.drawRoundedRect(r, 4 * k, 4 * k);
    if (back) {
        p.setPen(QPen(QColor(0x9C, 0xB8, 0xF0), 0.8 * k));
        // The clip keeps the lattice 3k inside the border, and restore at the end removes the clip
        // again.
        p.setClipRect(r.adjusted(3 * k, 3 * k, -3 * k, -3 * k));
        // The lines start one card height to the left of the card, so that the 45-degree diagonals
        // going both ways cover the whole width, spaced 5k apart.
        for (double x = r.left() - r.height(); x < r.right(); x += 5 * k) {
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        }
    } else {
        const double ps = r.width() * 0.5;
        DrawSuit(p, suit, QRectF(r.center().x() - ps / 2, r.center().y() - ps / 2, ps, ps));
        p.setPen(SuitColour(suit));
        // The rank font is 11k pixels, truncated to an int. PixelFont keeps it at 1 or more on
        // very small cards.
        p.setFont(PixelFont("Liberation Serif", int(11 * k), true));
        p.drawText(r.adjusted(3 * k, 1 * k, 0, 0), Qt::AlignLeft | Qt::AlignTop, rank);
    }
    p.restore();
}

namespace {

QImage Candle(int w, int h, bool left) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor wax = left ? QColor(0xF4, 0xEC, 0xD8) : QColor(0xF8, 0xE0, 0xE4);
    // Three candles whose wicks sit under the flame cells at (16, 15), (41, 1) and (66, 15).
    const double xs[3] = {26, 51, 76}, tops[3] = {42, 28, 42};
    // Candelabrum.
    QLinearGradient brass(0, 0, w, 0);
    brass.setColorAt(0, QColor(0x9C, 0x6C, 0x10));
    brass.setColorAt(0.5, QColor(0xFF, 0xE0, 0x70));
    brass.setColorAt(1, QColor(0x9C, 0x6C, 0x10));
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x00), 1.2));
    p.setBrush(brass);
    QPainterPath arms;
    arms.moveTo(xs[0], 110);
    arms.quadTo(xs[0], 140, 51, 140);
    arms.quadTo(xs[2], 140, xs[2], 110);
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    // The curve is turned into a 5-wide outline shape, so it gets both the brass fill and the dark
    // pen instead of being a plain stroked line.
    p.drawPath(stroker.createStroke(arms));
    // The outer cups sit at y 104 and the middle cup at y 90, matching the candle bottoms chosen
    // in the loop below.
    for (double x : {xs[0], xs[2]})
        p.drawRoundedRect(QRectF(x - 12, 104, 24, 7), 3, 3);
    p.drawRoundedRect(QRectF(39, 90, 24, 7), 3, 3);
    // The stem is 8 wide and centred on x 51, the middle candle's axis.
    p.drawRect(QRectF(47, 97, 8, 80));
    QPainterPath foot;
    foot.moveTo(24, 196);
    foot.quadTo(51, 168, 78, 196);
    foot.closeSubpath();
    p.drawPath(foot);
    p.drawEllipse(QPointF(51, 160), 8, 5);
    // Candles with a little dripped wax.
    for (int i = 0; i < 3; ++i) {
        const double bottom = i == 1 ? 90 : 104;
        QLinearGradient g(xs[i] - 7, 0, xs[i] + 7, 0);
        g.setColorAt(0, wax.darker(112));
        g.setColorAt(0.4, wax.lighter(104));
        g.setColorAt(1, wax.darker(125));
        p.setPen(QPen(wax.darker(150), 0.8));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(xs[i] - 7, tops[i], 14, bottom - tops[i]), 2, 2);
        p.setBrush(wax.lighter(103));
        // A narrow light ellipse near the top suggests a drip of wax.
        p.drawEllipse(QPointF(xs[i] - 3, tops[i] + 6), 2, 5);
        p.setPen(QPen(QColor(0x30, 0x20, 0x10), 1.4));
        // The wick rises 4 units above the top of the candle.
        p.drawLine(QPointF(xs[i], tops[i]), QPointF(xs[i], tops[i] - 4));
    }
    return img;
}

// Flame frames on the transparent key colour: no soft edges, which would show green fringes.
QImage Flames(int w, int h, int frames) {
    QList<QImage> list;
    for (int f = 0; f < frames; ++f) {
        QImage soft = NewImage(w, h);
        QPainter p(&soft);
        p.setRenderHint(QPainter::Antialiasing);
        // The sway and height follow one full cycle over the frames, so the last frame leads back
        // into the first. Height is out of phase by one radian. With 8 frames, frame 2 has sway
        // 2.2 and height 22 + 3cos(pi/2 + 1), about 19.5.
        const double sway = 2.2 * std::sin(f * 2 * M_PI / frames);
        const double tall = 22 + 3 * std::cos(f * 2 * M_PI / frames + 1);
        const double base = h - 2;
        QPainterPath outer;
        outer.moveTo(w / 2.0, base);
        outer.cubicTo(w / 2.0 - 8, base - 2, w / 2.0 - 6, base - tall * 0.6, w / 2.0 + sway,
                      base - tall);
        outer.cubicTo(w / 2.0 + 6, base - tall * 0.6, w / 2.0 + 8, base - 2, w / 2.0, base);
        QRadialGradient g(QPointF(w / 2.0, base - 6), tall * 0.8);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xE0));
        g.setColorAt(0.35, QColor(0xFF, 0xD0, 0x30));
        g.setColorAt(1, QColor(0xF0, 0x50, 0x00));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(outer);
        p.setBrush(QColor(0x60, 0x90, 0xFF, 200));
        p.drawEllipse(QPointF(w / 2.0, base - 3), 2.2, 3);
        // Painting has to end before the pixels are read back.
        p.end();
        // Each pixel with alpha 110 or more is copied fully opaque onto the key-coloured canvas,
        // and every other pixel stays key colour, so no partly transparent edge remains.
        QImage keyed = NewImage(w, h, QColor(0x00, 0x80, 0x00));
        for (int y = 0; y < keyed.height(); ++y)
            for (int x = 0; x < keyed.width(); ++x) {
                const QColor c = soft.pixelColor(x, y);
                if (c.alpha() >= 110) {
                    QColor solid = c;
                    solid.setAlpha(255);
                    keyed.setPixelColor(x, y, solid);
                }
            }
        list.append(keyed);
    }
    // The keyed frames are joined left to right into one strip of width times frames.
    return Strip(list);
}

QImage Lamp(int w, QColor c) {
    QImage img = NewImage(w, w);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre sits up and left of the middle, and a small white ellipse adds the
    // shine.
    QRadialGradient g(QPointF(w * 0.4, w * 0.38), w * 0.55);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(200));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(2.5, 2.5, w - 5, w - 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(w * 0.28, w * 0.2, w * 0.26, w * 0.18));
    return img;
}

// 'R' and 'Y' choose their colours, and every other character gets the third colour.
QColor StateColour(QChar c) {
    return c == 'R'   ? QColor(0xE0, 0x10, 0x10)
           : c == 'Y' ? QColor(0xF0, 0xC8, 0x00)
                      : QColor(0x10, 0xC0, 0x20);
}

QImage Title(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A fan of five cards with the Zorvan in front, on a golden ribbon.
    const QPointF pivot(w / 2.0, h * 1.1);
    const char* ranks[5] = {"A", "Q", "J", "10", "K"};
    const int suits[5] = {4, 2, 3, 1, 1};
    const double angles[5] = {-36, -18, 0, 18, 36};
    const double cw = h * 0.52, ch = h * 0.72;
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(pivot);
        p.rotate(angles[i]);
        // Before rotation each card spans from 0.98h to 0.26h above the pivot, so the upright
        // middle card runs from 0.12h to 0.84h of the picture.
        DrawMiniCard(p, QRectF(-cw / 2, -h * 0.98, cw, ch), suits[i], ranks[i], false);
        p.restore();
    }
    // The emblem is drawn after the cards, so it covers the lower middle of the fan.
    DrawEmblem(p, QRectF(w / 2.0 - h * 0.32, h * 0.36, h * 0.64, h * 0.64));
    return img;
}

} // namespace

QImage PaintMenuPicture(const Entry& e) {
    const QString& k = e.painter;
    if (k == "logo") {
        QImage img = NewImage(e.width, e.height);
        QPainter p(&img);
        DrawEmblem(p, QRectF(0, 0, e.width, e.height));
        return img;
    }
    if (k == "intro") { // the four suits, each on a small card
        // The last character of the name is a digit 0 to 3. It picks the rank from the table below
        // and suit i + 1.
        const int i = e.name.right(1).toInt();
        QImage img = NewImage(e.width, e.height, QColor(0xC0, 0xC0, 0xC0));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const char* ranks[4] = {"K", "A", "Q", "J"};
        DrawMiniCard(p, QRectF(9, 4, 42, 60), i + 1, ranks[i], false);
        return img;
    }
    if (k == "title") return Title(e.width, e.height);
    // Names ending in "Left" get the other wax colour.
    if (k == "candle") return Candle(e.width, e.height, e.name.endsWith("Left"));
    if (k == "flame") return Flames(e.width, e.height, e.frames);
    // The fifth character of the name (index 4) chooses the lamp colour; the star below uses the
    // same rule.
    if (k == "lamp") return Lamp(e.width, StateColour(e.name.at(4)));
    QImage img = NewImage(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (k == "star") {
        const QColor c = StateColour(e.name.at(4));
        p.setPen(QPen(c.darker(200), 0.8));
        p.setBrush(c);
        p.drawPath(StarPath(QPointF(8, 8.6), 7.6, 3.2, 5));
        return img;
    }
    // Medal glyphs 1..3: gold, silver, bronze.
    const int n = e.name.right(1).toInt();
    const QColor metal[3] = {QColor(0xF0, 0xC0, 0x20), QColor(0xC8, 0xC8, 0xD0),
                             QColor(0xC8, 0x7C, 0x38)};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x40, 0xC0));
    // Two slanted bands meet at x 12 to form the ribbon above the medal.
    p.drawPolygon(QPolygonF({QPointF(7, 0), QPointF(11, 0), QPointF(12, 9), QPointF(8, 9)}));
    p.setBrush(QColor(0xD0, 0x20, 0x20));
    p.drawPolygon(QPolygonF({QPointF(13, 0), QPointF(17, 0), QPointF(16, 9), QPointF(12, 9)}));
    QRadialGradient g(QPointF(10, 13), 10);
    g.setColorAt(0, metal[n - 1].lighter(140));
    g.setColorAt(1, metal[n - 1].darker(140));
    p.setPen(QPen(metal[n - 1].darker(200), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(12, 15.5), 7.5, 7.5);
    p.setPen(metal[n - 1].darker(250));
    p.setFont(PixelFont("DejaVu Sans", 10, true));
    p.drawText(QRectF(4, 8, 16, 16), Qt::AlignCenter, QString::number(n));
    return img;
}

namespace {

// The words of the lettering pictures, by picture language code.
QString LetteringText(const QString& prefix, const QString& code) {
    // Three tables: "Cap" and "Elite" choose their own, and any other prefix chooses the network
    // table. map::at throws std::out_of_range for a code that no table holds, and nothing here
    // catches it.
    static const std::map<QString, QString> cap = {
        {"Eng", "Zorvan-Duo"},    {"Rus", "Зорван-Дуэт"},  {"Deu", "Zorvan-Duet"},
        {"Fra", "Zorvan-Duo"},    {"Spa", "Zorvan-Dueto"}, {"Chi", "佐尔万双人"},
        {"Ita", "Zorvan-Duetto"}, {"Cze", "Zorvan-Duet"}};
    static const std::map<QString, QString> elite = {
        {"Eng", "Elite Club"},   {"Rus", "Элитный клуб"},  {"Deu", "Elite-Club"},
        {"Fra", "Club d'élite"}, {"Spa", "Club de élite"}, {"Chi", "精英俱乐部"},
        {"Ita", "Club d'élite"}, {"Cze", "Elitní klub"}};
    static const std::map<QString, QString> net = {
        {"Eng", "Network Club"},   {"Rus", "Сетевой клуб"}, {"Deu", "Netzwerk-Club"},
        {"Fra", "Club en réseau"}, {"Spa", "Club en red"},  {"Chi", "网络俱乐部"},
        {"Ita", "Club in rete"},   {"Cze", "Síťový klub"}};
    const auto& table = prefix == "Cap" ? cap : prefix == "Elite" ? elite : net;
    return table.at(code);
}

QImage Ribbon(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The band is 56% of the height and centred vertically. With h = 50, the band is 28 high,
    // starts at 11, and each tail is 17.5.
    const double band = h * 0.56, top = (h - band) / 2, tail = h * 0.35;
    const QColor red(0xC0, 0x10, 0x18), dark(0x70, 0x00, 0x08);
    // Tails behind the band.
    p.setPen(QPen(dark, 1));
    p.setBrush(dark);
    // The left tail runs inward from x 0 and the right one from x w, each 1.6 tails long and
    // lowered by 0.35 of the band. A fifth point 0.6 tail in cuts the notch.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? w - tail * 1.6 : 0, dir = side ? -1 : 1;
        const double xa = side ? w : 0;
        QPolygonF t({QPointF(xa, top + band * 0.35),
                     QPointF(xa + dir * tail * 1.6, top + band * 0.35),
                     QPointF(xa + dir * tail * 1.6, top + band * 0.35 + band),
                     QPointF(xa, top + band * 0.35 + band),
                     QPointF(xa + dir * tail * 0.6, top + band * 0.85)});
        Q_UNUSED(x0);
        p.drawPolygon(t);
    }
    QLinearGradient g(0, top, 0, top + band);
    g.setColorAt(0, red.lighter(140));
    g.setColorAt(0.5, red);
    g.setColorAt(1, red.darker(150));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(tail, top);
    // The control point 0.12h above the edge bows the middle of each long edge up by 0.06h.
    body.quadTo(w / 2.0, top - h * 0.12, w - tail, top);
    body.lineTo(w - tail, top + band);
    body.quadTo(w / 2.0, top + band - h * 0.12, tail, top + band);
    body.closeSubpath();
    p.drawPath(body);
    // Two gold lines follow the same curves, 4 units inside the top and bottom edges.
    p.setPen(QPen(QColor(0xF8, 0xD0, 0x60), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath edge;
    edge.moveTo(tail + 3, top + 4);
    edge.quadTo(w / 2.0, top - h * 0.12 + 4, w - tail - 3, top + 4);
    p.drawPath(edge);
    edge = QPainterPath();
    edge.moveTo(tail + 3, top + band - 4);
    edge.quadTo(w / 2.0, top + band - h * 0.12 - 4, w - tail - 3, top + band - 4);
    p.drawPath(edge);
    return img;
}

QImage CaptionBar(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x9C, 0x14, 0x20));
    g.setColorAt(0.5, QColor(0x6A, 0x06, 0x10));
    g.setColorAt(1, QColor(0x3C, 0x02, 0x08));
    p.setPen(QPen(QColor(0x28, 0x00, 0x04), 1));
    p.setBrush(g);
    // The half-pixel offset puts the 1-pixel pen on pixel centres so the border stays sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
    p.setPen(QPen(QColor(0xE8, 0xB8, 0x40), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 7, 7);
    const double s = 14;
    // Suit 1 on the left and suit 4 on the right, each 14 units in from its end and centred
    // vertically, at 90% opacity.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? w - 14 - s : 14;
        p.save();
        p.setOpacity(0.9);
        DrawSuit(p, side ? 4 : 1, QRectF(x, (h - s) / 2, s, s));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // A faint white gloss covers the upper 35% inside the gold border.
    p.drawRoundedRect(QRectF(8, 6, w - 16, h * 0.35), 6, 6);
    return img;
}

} // namespace

QImage PaintLettering(const Entry& e) {
    if (e.painter == "gcap") return CaptionBar(e.width, e.height);
    if (e.painter == "lenta") return Ribbon(e.width, e.height);
    const bool cap = e.painter == "cap";
    // The language code is whatever follows the prefix length. "Net__" is five characters, so
    // "Net__Rus" gives "Rus".
    const QString prefix = cap ? "Cap" : e.name.startsWith("Elite") ? "Elite" : "Net__";
    const QString text = LetteringText(prefix, e.name.mid(prefix.size()));
    QImage img = NewImage(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The font starts at 0.78 or 0.95 of the height. DrawFancyText then only shrinks the text to
    // fit the width, so it never grows past this size.
    const QFont font = PixelFont(FamilyFor(text, true), int(e.height * (cap ? 0.78 : 0.95)), true);
    // Red into gold, so that every caption colour setting has red to work on.
    QLinearGradient fill(0, e.height * 0.15, 0, e.height * 0.85);
    if (cap) {
        fill.setColorAt(0, QColor(0xFF, 0xE0, 0x60));
        fill.setColorAt(0.5, QColor(0xFF, 0x80, 0x20));
        fill.setColorAt(1, QColor(0xD0, 0x10, 0x10));
    } else {
        fill.setColorAt(0, QColor(0xFF, 0xF0, 0x90));
        fill.setColorAt(1, QColor(0xE0, 0x90, 0x10));
    }
    // Captions get a thicker outline (3.5 against 2.5). Both kinds share the same translucent
    // black shadow.
    DrawFancyText(p, QRectF(0, 0, e.width, e.height), text, font, fill,
                  cap ? QColor(0x50, 0x00, 0x00) : QColor(0x60, 0x10, 0x00), cap ? 3.5 : 2.5,
                  QColor(0, 0, 0, 110));
    return img;
}

} // namespace zorvan::art

namespace zorvan::art {
namespace {

void Stripes(QPainter& p, int w, int h, std::initializer_list<QColor> colours, bool vertical) {
    const int n = int(colours.size());
    int i = 0;
    for (const QColor& c : colours) {
        if (vertical)
            p.fillRect(QRectF(w * i / double(n), 0, w / double(n) + 0.5, h), c);
        else
            p.fillRect(QRectF(0, h * i / double(n), w, h / double(n) + 0.5), c);
        ++i;
    }
}

void UnionFlag(QPainter& p, int w, int h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(0x01, 0x21, 0x69));
    // u is one thirtieth of the height. The white diagonals (6u) are drawn before the red ones
    // (2u), and the white cross (10u) before the red cross (6u), so each red part sits on a white
    // border.
    const double u = h / 30.0;
    p.setPen(QPen(Qt::white, 6 * u));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 2 * u));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.fillRect(QRectF(w / 2.0 - 5 * u, 0, 10 * u, h), Qt::white);
    p.fillRect(QRectF(0, h / 2.0 - 5 * u, w, 10 * u), Qt::white);
    p.fillRect(QRectF(w / 2.0 - 3 * u, 0, 6 * u, h), QColor(0xC8, 0x10, 0x2E));
    p.fillRect(QRectF(0, h / 2.0 - 3 * u, w, 6 * u), QColor(0xC8, 0x10, 0x2E));
}

// The Korean flag: the red and blue circle and the four trigrams.
void KoreanFlag(QPainter& p, int w, int h) {
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    const QPointF c(w / 2.0, h / 2.0);
    const double r = h / 4.0;
    // The tilt is atan2(2, 3), about 33.7 degrees. The whole circle is rotated by it about the
    // centre.
    const double tilt = std::atan2(2.0, 3.0) * 180 / M_PI;
    p.save();
    p.translate(c);
    p.rotate(tilt);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCD, 0x2E, 0x3A));
    // The 0-to-180-degree pie is the upper half on screen, and the blue pie is the lower half. The
    // two half-size circles then swap colours along the middle line to make the swirl.
    p.drawPie(QRectF(-r, -r, 2 * r, 2 * r), 0, 180 * 16);
    p.setBrush(QColor(0x00, 0x47, 0xA0));
    p.drawPie(QRectF(-r, -r, 2 * r, 2 * r), 180 * 16, 180 * 16);
    p.drawEllipse(QPointF(r / 2, 0), r / 2, r / 2);
    p.setBrush(QColor(0xCD, 0x2E, 0x3A));
    p.drawEllipse(QPointF(-r / 2, 0), r / 2, r / 2);
    p.restore();
    // Trigrams: bars broken (0) or whole (1), from the centre outwards.
    const int trigrams[4][3] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {0, 0, 0}};
    // The four trigram arms point along the diagonals set by the tilt, one in each corner.
    const double angles[4] = {-(180 - tilt), -tilt, 180 - tilt, tilt};
    const double bar = h / 24.0, len = h / 6.0;
    p.setBrush(Qt::black);
    for (int t = 0; t < 4; ++t) {
        p.save();
        p.translate(c);
        p.rotate(angles[t]);
        for (int b = 0; b < 3; ++b) {
            // Bars start 1.5r from the centre and step outward by 1.5 bar widths. A broken bar is
            // two 0.45-length pieces with a 0.1-length gap between them.
            const double x = r * 1.5 + b * bar * 1.5;
            if (trigrams[t][b]) {
                p.drawRect(QRectF(x, -len / 2, bar, len));
            } else {
                p.drawRect(QRectF(x, -len / 2, bar, len * 0.45));
                p.drawRect(QRectF(x, len * 0.05, bar, len * 0.45));
            }
        }
        p.restore();
    }
}

} // namespace

QImage PaintFlag(const Entry& e) {
    const int w = e.width, h = e.height;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The code is the name after its first five characters. Any code not matched below gets the
    // Korean flag.
    const QString code = e.name.mid(5);
    const QColor red(0xD5, 0x2B, 0x1E), white(Qt::white);
    if (code == "Eng") {
        UnionFlag(p, w, h);
    } else if (code == "Rus") {
        Stripes(p, w, h, {white, QColor(0x00, 0x39, 0xA6), red}, false);
    } else if (code == "Deu") {
        Stripes(p, w, h, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, false);
    } else if (code == "Fra") {
        Stripes(p, w, h, {QColor(0x00, 0x55, 0xA4), white, QColor(0xEF, 0x41, 0x35)}, true);
    } else if (code == "Ita") {
        Stripes(p, w, h, {QColor(0x00, 0x92, 0x46), white, QColor(0xCE, 0x2B, 0x37)}, true);
    } else if (code == "Spa") {
        // The middle colour is listed twice, so it takes half the height between two
        // quarter-height bands.
        Stripes(p, w, h,
                {QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xF1, 0xBF, 0x00),
                 QColor(0xAA, 0x15, 0x1B)},
                false);
    } else if (code == "Cze") {
        Stripes(p, w, h, {white, QColor(0xD7, 0x14, 0x1A)}, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x11, 0x45, 0x7E));
        // The triangle runs from both left corners to the centre, on top of the two stripes.
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w / 2.0, h / 2.0), QPointF(0, h)}));
    } else if (code == "Chi") {
        p.fillRect(img.rect(), QColor(0xEE, 0x1C, 0x25));
        // u is one twentieth of the height. The large star is centred at (5u, 5u) and the four
        // small ones sit to its right.
        const double u = h / 20.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0x00));
        p.drawPath(StarPath(QPointF(5 * u, 5 * u), 3 * u, 1.15 * u, 5));
        const QPointF small[4] = {
            {10 * u, 2 * u}, {12 * u, 4 * u}, {12 * u, 7 * u}, {10 * u, 9 * u}};
        for (const QPointF& s : small)
            p.drawPath(StarPath(s, 1 * u, 0.4 * u, 5));
    } else if (code == "Jap") {
        p.fillRect(img.rect(), white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xBC, 0x00, 0x2D));
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), h * 0.3, h * 0.3);
    } else {
        KoreanFlag(p, w, h);
    }
    // A thin frame and a soft sheen, as on the other pictures of the options dialog.
    QLinearGradient sheen(0, 0, w, h);
    // The sheen fades from light at the top left to clear in the middle to slightly dark at the
    // bottom right, drawn over the flag together with a 1-pixel frame offset by half a pixel.
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 40));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(sheen);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

} // namespace zorvan::art
