// Pictures of the table face: background, name plates, panel frames, score board, markers,
// cursors, the button pieces and the clock digits.
#include "art.h"

#include <QLinearGradient>
#include <QPainter>

#include <QRadialGradient>
#include <map>

#include <cmath>
#include <random>

namespace zorvan::art {
namespace {

// Starts from a solid green. The plain variant only adds a border line before returning.
QImage Felt(int w, int h, bool plain) {
    QImage img = NewImage(w, h, QColor(0x0B, 0x6A, 0x2C));
    QPainter p(&img);
    if (plain) { // few colours, so that recorded GIF frames stay small and clean
        p.setPen(QPen(QColor(0x10, 0x7A, 0x34), 2));
        p.drawRect(QRectF(6, 6, w - 12, h - 12));
        return img;
    }
    // Soft light in the middle, darker edges, and a fine woven grain.
    QRadialGradient light(QPointF(w / 2.0, h / 2.0), w * 0.65);
    light.setColorAt(0, QColor(0x16, 0x88, 0x3E));
    light.setColorAt(1, QColor(0x07, 0x4C, 0x1E));
    p.fillRect(img.rect(), light);
    // The painter is ended before pixels are edited directly, so the gradient fill is complete
    // before the grain is added.
    p.end();
    // A fixed seed gives the same grain on every run.
    std::mt19937 rng(20221018);
    std::uniform_int_distribution<int> grain(-9, 9);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Pixels on every fourth diagonal get +4 and those on every sixth anti-diagonal get
            // -3, which gives a cross-hatch. The 4096 keeps x - y non-negative for heights up to
            // that size.
            const int weave = ((x + y) % 4 == 0 ? 4 : 0) - ((x - y + 4096) % 6 == 0 ? 3 : 0);
            const int d = grain(rng) + weave;
            const QRgb c = line[x];
            // Green takes the full offset while red and blue take half, rounded toward zero (-9
            // gives -4). Each channel is clamped to 0..255.
            line[x] = qRgb(qBound(0, qRed(c) + d / 2, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d / 2, 255));
        }
    }
    return img;
}

QImage Plate(const Entry& e) {
    static const std::map<QString, QColor> colours = {{"SPBlue", QColor(0x1E, 0x4C, 0xC0)},
                                                      {"SPGreen", QColor(0x1A, 0x86, 0x2E)},
                                                      {"SPRed", QColor(0xC0, 0x1C, 0x1C)},
                                                      {"SPYellow", QColor(0xC0, 0x8C, 0x08)},
                                                      {"SPFiolet", QColor(0x84, 0x28, 0xC0)}};
    QString key = e.name;
    // A trailing 'B' is dropped, so "SPBlueB" takes the colour of "SPBlue". Any other name missing
    // from the map makes at() throw.
    if (key.endsWith('B')) key.chop(1);
    const QColor c = colours.at(key);
    // k is a twentieth of the height and serves as both line width and inset; a 40-pixel plate
    // gives k = 2.
    const double w = e.width, h = e.height, k = h / 20.0;
    QImage img = NewImage(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(150));
    p.setPen(QPen(c.darker(220), k));
    p.setBrush(g);
    // A corner radius of h/2 - k makes the ends nearly semicircular.
    p.drawRoundedRect(QRectF(k / 2, k / 2, w - k, h - k), h / 2 - k, h / 2 - k);
    QLinearGradient gloss(0, 0, 0, h / 2);
    gloss.setColorAt(0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The gloss covers the upper half and is inset by h/3 at each side, so it stays clear of the
    // rounded ends.
    p.drawRoundedRect(QRectF(h / 3, 2 * k, w - 2 * h / 3, h / 2 - 2 * k), h / 4, h / 4);
    return img;
}

// A parchment panel with a double frame, the ground of the deal and message panels.
QImage Parchment(int w, int h, double k, QColor frame, QColor ground) {
    // k scales every width, inset and radius; the caller passes 1 or 2.
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, ground.lighter(104));
    g.setColorAt(1, ground.darker(106));
    p.setPen(QPen(frame.darker(150), 1.5 * k));
    p.setBrush(g);
    // Three nested rounded rectangles are drawn: the filled ground at inset k, a heavy frame at
    // 4k, and a thin lighter line at 6.5k.
    p.drawRoundedRect(QRectF(k, k, w - 2 * k, h - 2 * k), 7 * k, 7 * k);
    p.setPen(QPen(frame, 2.0 * k));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4 * k, 4 * k, w - 8 * k, h - 8 * k), 5 * k, 5 * k);
    p.setPen(QPen(frame.lighter(130), 0.8 * k));
    p.drawRoundedRect(QRectF(6.5 * k, 6.5 * k, w - 13 * k, h - 13 * k), 4 * k, 4 * k);
    // Small suit ornaments in the corners.
    const double s = 7 * k;
    // One suit symbol sits 8k in from each corner, with a different index in each.
    DrawSuit(p, 1, QRectF(8 * k, 8 * k, s, s));
    DrawSuit(p, 4, QRectF(w - 8 * k - s, 8 * k, s, s));
    DrawSuit(p, 3, QRectF(8 * k, h - 8 * k - s, s, s));
    DrawSuit(p, 2, QRectF(w - 8 * k - s, h - 8 * k - s, s, s));
    return img;
}

QImage Tablo(int w, int h) {
    // The design is laid out on a grid 155 units wide and scaled by k, so a 310-pixel board gives
    // k = 2. Heights are scaled by the same k, taken from the width alone.
    const double k = w / 155.0;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wood(0, 0, 0, h);
    wood.setColorAt(0, QColor(0x8A, 0x52, 0x24));
    wood.setColorAt(1, QColor(0x5A, 0x30, 0x10));
    p.setPen(QPen(QColor(0x3A, 0x1E, 0x08), 1.5 * k));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(k, k, w - 2 * k, h - 2 * k), 8 * k, 8 * k);
    p.setPen(QPen(QColor(0xE8, 0xC0, 0x60), 1.2 * k));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5 * k, 5 * k, w - 10 * k, h - 10 * k), 6 * k, 6 * k);
    // The four fields where the board writes its values.
    const QRectF fields[4] = {QRectF(15, 15, 125, 31), QRectF(15, 50, 35, 31),
                              QRectF(55, 50, 45, 31), QRectF(105, 50, 35, 31)};
    // Each field rectangle is given in design units and multiplied by k.
    for (const QRectF& f : fields) {
        const QRectF r(f.x() * k, f.y() * k, f.width() * k, f.height() * k);
        QLinearGradient cream(r.topLeft(), r.bottomLeft());
        cream.setColorAt(0, QColor(0xFF, 0xFB, 0xE8));
        cream.setColorAt(1, QColor(0xF0, 0xE4, 0xC0));
        p.setPen(QPen(QColor(0x3A, 0x1E, 0x08), k));
        p.setBrush(cream);
        p.drawRoundedRect(r, 4 * k, 4 * k);
    }
    return img;
}

QImage NoHearts(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The suit symbol is inset 22% of the width on every side.
    const double m = w * 0.22;
    DrawSuit(p, 1, QRectF(m, m, w - 2 * m, h - 2 * m));
    const double t = w * 0.1;
    p.setPen(QPen(QColor(0xE0, 0x00, 0x00), t));
    p.setBrush(QColor(255, 255, 255, 60));
    // The ring is inset by half its pen width so the whole stroke stays inside the image. The
    // slash runs from top-left to bottom-right.
    p.drawEllipse(QRectF(t / 2 + 0.5, t / 2 + 0.5, w - t - 1, h - t - 1));
    p.drawLine(QPointF(w * 0.2, h * 0.2), QPointF(w * 0.8, h * 0.8));
    return img;
}

// A hand pointing up: the lead marker.
void DrawHand(QPainter& p, const QRectF& r, QColor skin, QColor cuff) {
    // save and restore leave the caller's transform, pen, brush and hints as they were.
    p.save();
    p.translate(r.topLeft());
    // The hand is drawn in a 40 by 60 unit box scaled to r, so a non-square r stretches it.
    p.scale(r.width() / 40.0, r.height() / 60.0);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(0x40, 0x28, 0x18), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(skin);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(16, 3, 8, 30), 4, 4);  // index finger
    hand.addRoundedRect(QRectF(8, 24, 26, 22), 7, 7); // palm with the folded fingers
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(3, 27, 12, 7), 3.5, 3.5);
    // united merges the outlines, so no stroke is drawn where finger, palm and thumb overlap.
    p.drawPath(hand.united(thumb));
    p.setPen(QPen(QColor(0x40, 0x28, 0x18), 1.0));
    p.drawLine(QPointF(24, 31), QPointF(33, 31));
    p.drawLine(QPointF(24, 37), QPointF(33, 37));
    p.setPen(ink);
    p.setBrush(cuff);
    p.drawRoundedRect(QRectF(9, 45, 24, 12), 3, 3);
    p.restore();
}

QImage Koloda(int w, int h) {
    // k is a twenty-fifth of the height and sets the border width, inset and corner radius.
    const double k = h / 25.0;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xF0));
    g.setColorAt(1, QColor(0xE8, 0xDC, 0xA8));
    p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.5 * k));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(k, k, w - 2 * k, h - 2 * k), 6 * k, 6 * k);
    return img;
}

QImage Mark(int w, int h, bool used) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x30, 0x10), 1.5));
    p.setBrush(QColor(0xFF, 0xFA, 0xE8));
    p.drawRoundedRect(QRectF(2.5, 2.5, w - 5, h - 5), 4, 4);
    // The tick coordinates are absolute pixels and do not scale with w and h.
    if (used) {
        p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(6, 12.5), QPointF(10.5, 17.5));
        p.drawLine(QPointF(10.5, 17.5), QPointF(19, 5));
    }
    return img;
}

QImage FormBackground(int w, int h) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0x5A, 0x10, 0x9C));
    g.setColorAt(1, QColor(0x2C, 0x04, 0x5C));
    p.fillRect(img.rect(), g);
    // Rows are 34 px apart, and every other row is shifted by 22 px, half the 44 px column step.
    // Both loops run 30 px past the edges so partly visible tiles are drawn too.
    for (int y = 0, row = 0; y < h + 30; y += 34, ++row)
        for (int x = (row % 2) * 22; x < w + 30; x += 44) {
            p.save();
            p.setOpacity(0.12);
            // The suit index cycles through 1..4 by column and row. At x=44 in row 1 it gives 1 +
            // (1+1)%4 = 3.
            DrawSuit(p, 1 + (x / 44 + row) % 4, QRectF(x - 8, y - 8, 16, 16));
            p.restore();
        }
    return img;
}

} // namespace

QImage PaintTablePicture(const Entry& e) {
    const QString& k = e.painter;
    // Only "GIFBackGr" gets the plain felt.
    if (k == "felt") return Felt(e.width, e.height, e.name == "GIFBackGr");
    if (k == "plate") return Plate(e);
    if (k == "frame") {
        // Names starting "RamkaAB" get the warm frame and all others the blue one. Names ending
        // "Bg" are drawn at double scale.
        const bool ab = e.name.startsWith("RamkaAB");
        const double scale = e.name.endsWith("Bg") ? 2.0 : 1.0;
        return ab ? Parchment(e.width, e.height, scale, QColor(0x9C, 0x6A, 0x1C),
                              QColor(0xFB, 0xF2, 0xD8))
                  : Parchment(e.width, e.height, scale, QColor(0x2C, 0x5A, 0x9C),
                              QColor(0xF4, 0xF6, 0xFC));
    }
    if (k == "tablo") return Tablo(e.width, e.height);
    if (k == "noch") return NoHearts(e.width, e.height);
    if (k == "hand") {
        QImage img = NewImage(e.width, e.height);
        QPainter p(&img);
        DrawHand(p, QRectF(0, 0, e.width, e.height), QColor(0xFF, 0xE0, 0xBC),
                 QColor(0x20, 0x50, 0xC0));
        return img;
    }
    if (k == "koloda") return Koloda(e.width, e.height);
    // Names ending in '1' get the tick.
    if (k == "mark") return Mark(e.width, e.height, e.name.endsWith('1'));
    // Any painter key not matched above falls through to this background.
    return FormBackground(e.width, e.height);
}

QImage PaintCursor(const Entry& e) {
    QList<QImage> frames;
    // One image is painted per frame, and the list is passed to Strip.
    for (int f = 0; f < e.frames; ++f) {
        QImage img = NewImage(e.width, e.height);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (e.name == "CURARROW") {
            QPolygonF arrow({QPointF(1.5, 1.5), QPointF(1.5, 23), QPointF(7, 17.5), QPointF(11, 27),
                             QPointF(15, 25.5), QPointF(11, 16.5), QPointF(18.5, 16.5)});
            QLinearGradient g(0, 0, 18, 26);
            g.setColorAt(0, QColor(0xFF, 0xF4, 0xB0));
            g.setColorAt(1, QColor(0xE8, 0xA8, 0x10));
            p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(g);
            p.drawPolygon(arrow);
        } else if (e.name == "CURHAND") { // the finger taps
            // lift is 2.5*sin(f*pi/frames): 0 on the first frame, highest mid-sequence, and small
            // again on the last, so the loop closes smoothly. With 4 frames it is 0, 1.77, 2.5,
            // 1.77.
            const double lift = 2.5 * std::sin(f * M_PI / e.frames);
            // The origin moves to (16,16), so the hand is drawn around that point and tilted 12
            // degrees anticlockwise.
            p.translate(16, 16 + lift);
            p.rotate(-12);
            DrawHand(p, QRectF(-9, -15, 18, 27), QColor(0xFF, 0xE0, 0xBC),
                     QColor(0xC0, 0x18, 0x18));
        } else if (e.name == "CURWAIT") { // four suits turning round
            for (int i = 0; i < 4; ++i) {
                // The suits sit 90 degrees apart on a 9.5-pixel circle. The set turns 360/frames
                // degrees per frame, so one more frame would equal the first.
                const double a = (i * 90 + f * 360.0 / e.frames) * M_PI / 180;
                const QPointF c(16 + 9.5 * std::cos(a), 16 + 9.5 * std::sin(a));
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(c, 6.5, 6.5);
                DrawSuit(p, i + 1, QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9));
            }
        } else { // blinking I-beam
            // Opacity runs from 1 to 0.4 at mid-sequence and back.
            const double alpha = 1.0 - 0.6 * std::abs(std::sin(f * M_PI / e.frames));
            p.setOpacity(alpha);
            // A wide white stroke is drawn first and a narrow dark stroke over it, which outlines
            // the I-beam.
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 7), QPointF(16, 25));
            p.drawLine(QPointF(12, 6), QPointF(20, 6));
            p.drawLine(QPointF(12, 26), QPointF(20, 26));
            p.setPen(QPen(QColor(0x10, 0x10, 0x60), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 7), QPointF(16, 25));
            p.drawLine(QPointF(12, 6), QPointF(20, 6));
            p.drawLine(QPointF(12, 26), QPointF(20, 26));
        }
        frames.append(img);
    }
    return Strip(frames);
}

// Row colours of the regular button for one height class (rows 1..h of a picture h high).
QList<QColor> ButtonRows(int h) {
    // The 29-pixel class uses a literal list of row colours.
    if (h == 29) {
        const unsigned rows[29] = {0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999,
                                   0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575, 0xB86C6C, 0xB46363,
                                   0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000,
                                   0xA10000, 0xAA0000, 0xB20000, 0xBB0000, 0xC30000, 0xCC0000,
                                   0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000};
        QList<QColor> out;
        for (unsigned c : rows)
            out.append(QColor::fromRgb(c));
        return out;
    }
    const bool mid = h == 44;
    // The list holds 3 top rows + band + 1 + ramp + 1 bottom row = h, one colour per pixel row. At
    // h=44, band is 19 and ramp is 20.
    const int band = mid ? 19 : 26, ramp = h - 5 - band;
    QList<QColor> out{QColor(0x800000), QColor(mid ? 0x0B0000 : 0x090000),
                      QColor(mid ? 0x845D5D : 0x835E5E)};
    const QColor b0(mid ? 0xEFB4B4 : 0xF3B7B7), b1(mid ? 0xAF4A4A : 0xAC4747);
    for (int i = 0; i < band; ++i)
        out.append(Mix(b0, b1, double(i) / (band - 1)));
    out.append(QColor(mid ? 0x992222 : 0x962121));
    const QColor r0(mid ? 0x880000 : 0x840000), r1(mid ? 0xF40000 : 0xF60000);
    for (int i = 0; i < ramp; ++i)
        out.append(Mix(r0, r1, double(i) / (ramp - 1)));
    out.append(QColor(0x800000));
    return out;
}

QImage PaintButtonPiece(const Entry& e) {
    // Names starting with 'Q' get the glossy pill, all others the row-coloured button.
    const bool second = e.name.startsWith('Q');
    const int h = e.height;
    const int w0 = h == 29 ? 8 : h == 44 ? 13 : 17;
    // The whole button is drawn 2*w0+2 wide and then cut. At h=29, W is 18: the left cap is
    // columns 0..7, the middle 8..9 and the right cap 10..17.
    const int W = 2 * w0 + 2;
    QImage whole = NewImage(W, h);
    QPainter p(&whole);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double radius = second ? h / 2.0 : w0 * 0.9;
    shape.addRoundedRect(QRectF(0, 0, W, h), radius, radius);
    if (!second) {
        // rows is indexed by y below, so ButtonRows must return at least h colours.
        const QList<QColor> rows = ButtonRows(h);
        QImage body = NewImage(W, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < W; ++x)
                body.setPixelColor(x, y, rows[y]);
        // The row colours are clipped to the rounded shape, then clipping is turned off and the
        // outline is stroked.
        p.setClipPath(shape);
        p.drawImage(0, 0, body);
        p.setClipping(false);
        p.setPen(QPen(QColor(0x80, 0x00, 0x00), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(QPainterPath(shape).translated(0, 0));
    } else { // the glossy pill: pure red body, white gloss on its upper half
        QLinearGradient body(0, 0, 0, h);
        body.setColorAt(0, QColor(0xFF, 0x30, 0x30));
        body.setColorAt(0.5, QColor(0xF0, 0x00, 0x00));
        body.setColorAt(1, QColor(0xA0, 0x00, 0x00));
        p.setPen(QPen(QColor(0x70, 0x00, 0x00), 1.0));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(0.5, 0.5, W - 1, h - 1), radius - 0.5, radius - 0.5);
        QLinearGradient gloss(0, 0, 0, h * 0.5);
        gloss.setColorAt(0, QColor(255, 255, 255, 200));
        gloss.setColorAt(1, QColor(255, 255, 255, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        const double m = h * 0.12;
        p.drawRoundedRect(QRectF(m, 1.5, W - 2 * m, h * 0.45), h * 0.22, h * 0.22);
    }
    p.end();
    // Names ending "_L" or "_R" get a cap; any other name gets the 2-pixel middle slice.
    if (e.name.endsWith("_L")) return whole.copy(0, 0, w0, h);
    if (e.name.endsWith("_R")) return whole.copy(w0 + 2, 0, w0, h);
    return whole.copy(w0, 0, 2, h);
}

namespace {

QColor ClockColour(const QString& set) {
    static const std::map<QChar, QColor> colours = {
        {'B', QColor(0x70, 0xD0, 0xFF)}, {'R', QColor(0xFF, 0x34, 0x30)},
        {'A', QColor(0x20, 0xFF, 0xF0)}, {'G', QColor(0x30, 0xE8, 0xA0)},
        {'Y', QColor(0xFF, 0xB8, 0x10)}, {'V', QColor(0xC8, 0x70, 0xFF)},
        {'L', QColor(0x50, 0xFF, 0x40)}, {'N', QColor(0x40, 0x80, 0xFF)}};
    // The colour comes from the name's second character. A letter not in the map makes at() throw.
    return colours.at(set.at(1));
}

// Seven segments a..g in an 18 x 40 cell; bit 0 is a (top), then b, c, d, e, f, g clockwise.
void DrawSegments(QPainter& p, int segments, QColor lit, double w) {
    // t is the segment thickness, m the margin and h the fixed 40-pixel cell height; only the
    // width comes from the caller.
    const double t = 3.4, m = 2, h = 40;
    const double x0 = m, x1 = w - m, ym = h / 2;
    // Each segment is a six-point bar with pointed ends. It is cut 1.5 px short at both ends so
    // neighbouring segments leave a gap.
    auto horiz = [&](double y) {
        return QPolygonF({QPointF(x0 + 1.5, y), QPointF(x0 + t / 2 + 1.5, y - t / 2),
                          QPointF(x1 - t / 2 - 1.5, y - t / 2), QPointF(x1 - 1.5, y),
                          QPointF(x1 - t / 2 - 1.5, y + t / 2),
                          QPointF(x0 + t / 2 + 1.5, y + t / 2)});
    };
    auto vert = [&](double x, double ya, double yb) {
        return QPolygonF({QPointF(x, ya + 1.5), QPointF(x + t / 2, ya + t / 2 + 1.5),
                          QPointF(x + t / 2, yb - t / 2 - 1.5), QPointF(x, yb - 1.5),
                          QPointF(x - t / 2, yb - t / 2 - 1.5),
                          QPointF(x - t / 2, ya + t / 2 + 1.5)});
    };
    const double top = m + t / 2, bottom = h - m - t / 2, left = x0 + t / 2, right = x1 - t / 2;
    // Array index i matches bit i of segments: top, upper right, lower right, bottom, lower left,
    // upper left, middle.
    const QPolygonF seg[7] = {horiz(top),    vert(right, top, ym),   vert(right, ym, bottom),
                              horiz(bottom), vert(left, ym, bottom), vert(left, top, ym),
                              horiz(ym)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        QColor c = lit;
        // Unlit segments are still drawn, at alpha 34, so faint unlit segments show behind the lit
        // ones.
        if (!(segments & (1 << i))) c.setAlpha(34);
        p.setBrush(c);
        p.drawPolygon(seg[i]);
    }
}

} // namespace

QImage PaintDigit(const Entry& e) {
    QImage img = NewImage(e.width, e.height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The "clockbg" and "timer" painters draw their own pictures and return. Every other entry is
    // drawn as a clock character chosen by its name.
    if (e.painter == "clockbg") {
        QLinearGradient metal(0, 0, 0, e.height);
        metal.setColorAt(0, QColor(0xD8, 0xD8, 0xE0));
        metal.setColorAt(1, QColor(0x70, 0x70, 0x80));
        p.setPen(QPen(QColor(0x30, 0x30, 0x38), 1));
        p.setBrush(metal);
        p.drawRoundedRect(QRectF(0.5, 0.5, e.width - 1, e.height - 1), 9, 9);
        QLinearGradient glass(0, 6, 0, e.height - 6);
        glass.setColorAt(0, QColor(0x18, 0x1C, 0x2C));
        glass.setColorAt(1, QColor(0x04, 0x06, 0x10));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(6, 6, e.width - 12, e.height - 12), 6, 6);
        return img;
    }
    if (e.painter == "timer") {
        const bool red = e.name.endsWith('R');
        const double w = e.width;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        p.setBrush(QColor(0xB0, 0xB0, 0xB8));
        // The small rectangle at the top sits above a round face centred at (w/2, 0.56w) with
        // radius 0.41w. All sizes come from the width alone.
        p.drawRect(QRectF(w * 0.43, 1, w * 0.14, w * 0.12));
        QRadialGradient face(QPointF(w * 0.45, w * 0.5), w * 0.45);
        face.setColorAt(0, red ? QColor(0xFF, 0x50, 0x40) : QColor(0xFF, 0xF4, 0x90));
        face.setColorAt(1, red ? QColor(0xB0, 0x00, 0x00) : QColor(0xE0, 0xB0, 0x10));
        p.setBrush(face);
        p.setPen(QPen(QColor(0x40, 0x40, 0x48), 3));
        p.drawEllipse(QPointF(w / 2, w * 0.56), w * 0.41, w * 0.41);
        p.setPen(QPen(QColor(0x40, 0x40, 0x48, 150), 1.2));
        // Twelve short ticks, one every 30 degrees, run between radii 0.33w and 0.37w.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            const QPointF c(w / 2, w * 0.56);
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * w * 0.33,
                       c + QPointF(std::cos(a), std::sin(a)) * w * 0.37);
        }
        return img;
    }
    const QColor lit = ClockColour(e.name);
    // The last character of the name picks what is drawn: 'P' two small squares, 'M' the middle
    // segment alone, a digit its pattern from kSegments.
    const QChar what = e.name.at(e.name.size() - 1);
    if (what == 'P') {
        p.setPen(Qt::NoPen);
        p.setBrush(lit);
        p.drawRect(QRectF(0, 5, 3, 4));
        p.drawRect(QRectF(0, 18, 3, 4));
        return img;
    }
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int segments = what == 'M' ? 0x40 : kSegments[what.digitValue()];
    DrawSegments(p, segments, lit, e.width);
    return img;
}

} // namespace zorvan::art
