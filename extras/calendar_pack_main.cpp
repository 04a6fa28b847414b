// zorvan-calendar-pack DIR: draws the calendar pack "VelCalendar01" (the base card, the signs of
// the zodiac, the animals of the Chinese years and the holiday pictures) as PNG files into DIR.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The card shows the picture at (3, 27), so a 54 x 70 picture ends at (57, 97) and leaves a 3 px
// margin left, right and below. Framed and every text rectangle that spans a whole picture use
// these two values.
constexpr int kPictureW = 54, kPictureH = 70; // shown at (3, 27) of the 60 x 100 card
// Shown at (17, 65), the 26 px disc ends at (43, 91), so it lies inside the picture area of the
// card.
constexpr int kSignSize = 26;                 // shown at (17, 65)

// The pixel size is truncated to an int, so 16.5 would give 16; every call in this file passes a
// whole number.
QFont Font(const char* family, double pixels, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(bold);
    return f;
}

// The font and pen stay set on the painter after the call, so later drawing with the same painter
// inherits them. The text is centred both ways in r.
void Glyph(QPainter& p, const QRectF& r, const QString& text, const QFont& font, QColor colour) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// The paper of a card: cream, a red band with two rings where the sheet is bound.
QImage Base() {
    // The card is 60 x 100 and starts transparent, so only the paper, the band and the rings are
    // opaque.
    QImage img(60, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The 0.5 offsets put the 1 px outline on pixel centres. The paper starts at y 4.5 so that the
    // ring arcs above it, which rise to y 1, stay inside the image.
    p.setPen(QPen(QColor(0x60, 0x50, 0x40), 1));
    QLinearGradient paper(0, 0, 0, 100);
    paper.setColorAt(0, QColor(0xFF, 0xFD, 0xF4));
    paper.setColorAt(1, QColor(0xF0, 0xE8, 0xD4));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(0.5, 4.5, 59, 95), 4, 4);
    // The band and the ring holes are filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x18, 0x20));
    p.drawRoundedRect(QRectF(1, 5, 58, 13), 3, 3);
    // This plain rectangle over the lower half of the rounded band squares off its bottom corners,
    // so only the top corners stay round and the band runs from y 5 to 18.
    p.drawRect(QRectF(1, 11, 58, 7));
    // Each ring is a dark hole at y 10 with a light arc over it. The pen goes back to NoPen at the
    // end of the pass, so the second hole is drawn without an outline, just as the first one is.
    for (int x : {15, 45}) {
        p.setBrush(QColor(0x50, 0x50, 0x58));
        p.drawEllipse(QPointF(x, 10), 3.5, 3.5);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC8), 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree. A start of 0 and a span of 180 * 16
        // draw the upper half of a 5 x 10 ellipse between y 1 and 11, so the ring rises above the
        // paper's top edge.
        p.drawArc(QRectF(x - 2.5, 1, 5, 10), 0, 180 * 16);
        p.setPen(Qt::NoPen);
    }
    return img;
}

// A framed picture of the holiday size; `draw` paints into the inner 54 x 70 area.
QImage Framed(QColor top, QColor bottom, const std::function<void(QPainter&)>& draw) {
    // Callers draw in picture coordinates, 0 to 54 across and 0 to 70 down. The gradient runs from
    // top to bottom over the whole height.
    QImage img(kPictureW, kPictureH, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kPictureH);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(0x70, 0x60, 0x40), 1));
    p.setBrush(g);
    // The half-pixel inset keeps the 1 px border fully inside the image. The draw callback
    // receives the painter with antialiasing on and this border pen and gradient brush still set,
    // so it must set its own pen and brush wherever it needs others.
    p.drawRoundedRect(QRectF(0.5, 0.5, kPictureW - 1, kPictureH - 1), 3, 3);
    // save and restore wrap the callback, so any transform, pen or brush it sets ends with the
    // call.
    p.save();
    draw(p);
    p.restore();
    return img;
}

// These are the background colours that several pictures share.
const QColor kSky(0xD8, 0xEC, 0xFF), kCream(0xFF, 0xF6, 0xE0), kNight(0x20, 0x28, 0x58);

// Draws a single glyph centred in the whole picture over a vertical gradient; with the default
// cream at both ends the background is plain. Font receives the size directly, so a size of 48
// means 48 pixels.
QImage Symbol(const QString& text, QColor colour, QColor top = kCream, QColor bottom = kCream,
              const char* family = "DejaVu Sans", double size = 40) {
    return Framed(top, bottom, [&](QPainter& p) {
        Glyph(p, QRectF(0, 0, kPictureW, kPictureH), text, Font(family, size), colour);
    });
}

// A flag of horizontal or vertical stripes on a pole.
QImage Stripes(std::initializer_list<QColor> colours, bool vertical,
               const std::function<void(QPainter&, QRectF)>& extra = {}) {
    // The background runs from sky to green. A 2 px pole runs from (8, 8) to (8, 66), and the 40 x
    // 28 flag hangs at (9, 10), just right of the pole.
    return Framed(kSky, QColor(0xA8, 0xD0, 0x90), [&](QPainter& p) {
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2));
        p.drawLine(QPointF(8, 8), QPointF(8, 66));
        const QRectF flag(9, 10, 40, 28);
        // The stripes divide the flag equally in floating point. Three horizontal stripes are 28 /
        // 3 ≈ 9.33 px tall, with tops at 10, 19.33 and 28.67; three vertical stripes are 40 / 3 ≈
        // 13.33 px wide.
        const int n = static_cast<int>(colours.size());
        int i = 0;
        p.setPen(Qt::NoPen);
        for (const QColor& c : colours) {
            p.setBrush(c);
            if (vertical)
                p.drawRect(QRectF(flag.left() + flag.width() * i / n, flag.top(), flag.width() / n,
                                  flag.height()));
            else
                p.drawRect(QRectF(flag.left(), flag.top() + flag.height() * i / n, flag.width(),
                                  flag.height() / n));
            ++i;
        }
        // The extra painter runs after the stripes and before the outline, so its emblems sit on
        // the stripes and under the border. It receives the flag rectangle to place them, and an
        // empty function is skipped.
        if (extra) extra(p, flag);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(flag);
    });
}

QPainterPath Heart(QPointF c, double s) {
    QPainterPath h;
    h.moveTo(c.x(), c.y() + s);
    h.cubicTo(c.x() - 1.6 * s, c.y() - 0.1 * s, c.x() - 0.8 * s, c.y() - 1.1 * s, c.x(),
              c.y() - 0.45 * s);
    h.cubicTo(c.x() + 0.8 * s, c.y() - 1.1 * s, c.x() + 1.6 * s, c.y() - 0.1 * s, c.x(), c.y() + s);
    return h;
}

void Flower(QPainter& p, QPointF c, double r, QColor petal, QColor centre) {
    p.setPen(QPen(petal.darker(140), 0.6));
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), r * 0.75,
                      r * 0.75);
    }
    p.setBrush(centre);
    p.drawEllipse(c, r * 0.55, r * 0.55);
}

void Star(QPainter& p, QPointF c, double outer, double inner, int points, QColor colour) {
    QPolygonF star;
    // The polygon has 2 × points vertices, outer at even i and inner at odd i. It starts straight
    // up at −π/2 and steps by π / points. Five points give ten vertices 36° apart; the eight-point
    // star gives sixteen vertices 22.5° apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawPolygon(star);
}

// The map is keyed by picture name, and main writes each entry as name.png; assigning a key a
// second time would replace the earlier picture. Each picture is drawn at once by Framed, Symbol
// or Stripes.
std::map<QString, QImage> Holidays() {
    std::map<QString, QImage> m;
    const QRectF all(0, 0, kPictureW, kPictureH);
    m["R_NEWYEAR"] = Framed(kNight, QColor(0x40, 0x50, 0x90), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x80, 0x30));
        // Tier i has its apex at (27, 12 + 13i) and its base at y 34 + 13i, running from x 9 − 3i
        // to 45 + 3i. Each tier is therefore 6 px wider than the one above, and the last spans 3
        // to 51 at y 60, just above the trunk at 60 to 67.
        for (int i = 0; i < 3; ++i)
            p.drawPolygon(
                QPolygonF({QPointF(27, 12 + i * 13), QPointF(9 + i * 3 - i * 6, 34 + i * 13),
                           QPointF(45 - i * 3 + i * 6, 34 + i * 13)}));
        p.setBrush(QColor(0x70, 0x40, 0x10));
        p.drawRect(QRectF(24, 60, 6, 7));
        Star(p, QPointF(27, 11), 6, 2.5, 5, QColor(0xFF, 0xD0, 0x20));
        // The tuples hold Qt::GlobalColor values, so each one is turned into a QColor before it is
        // set as the brush.
        for (auto [x, y, c] : {std::tuple{20, 30, Qt::red},
                               {34, 40, Qt::yellow},
                               {22, 50, Qt::cyan},
                               {36, 56, Qt::magenta}}) {
            p.setBrush(QColor(c));
            p.drawEllipse(QPointF(x, y), 2.2, 2.2);
        }
    });
    m["R_ALLVALN"] = Framed(QColor(0xFF, 0xE0, 0xEA), QColor(0xFF, 0xB8, 0xC8), [](QPainter& p) {
        p.setPen(QPen(QColor(0x90, 0, 0x20), 1));
        p.setBrush(QColor(0xE0, 0x10, 0x40));
        p.drawPath(Heart(QPointF(24, 36), 16));
        p.setBrush(QColor(0xFF, 0x60, 0x90));
        p.drawPath(Heart(QPointF(38, 22), 8));
    });
    m["R_ALLFLOW"] = Framed(kCream, QColor(0xE8, 0xF4, 0xD8), [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x80, 0x20), 2));
        // All three stems meet at (27, 62). They are drawn before the flowers, so the flower heads
        // cover the stem tops.
        for (auto [x, y] : {std::pair{15, 24}, {27, 16}, {39, 26}})
            p.drawLine(QPointF(x, y), QPointF(27, 62));
        Flower(p, QPointF(15, 24), 5, QColor(0xFF, 0xD0, 0x20), QColor(0xC0, 0x60, 0x00));
        Flower(p, QPointF(27, 16), 5, QColor(0xE0, 0x30, 0x60), QColor(0xFF, 0xE0, 0x40));
        Flower(p, QPointF(39, 26), 5, QColor(0xF0, 0x80, 0xC0), QColor(0xFF, 0xE0, 0x40));
    });
    m["R_ALLFOOL"] = Symbol(QString::fromUtf8("☺"), QColor(0xE0, 0x70, 0x00), kCream,
                            QColor(0xFF, 0xE8, 0xA0), "DejaVu Sans", 48);
    m["R_ALLERTH"] = Framed(kNight, QColor(0x10, 0x10, 0x30), [](QPainter& p) {
        QRadialGradient sea(QPointF(22, 30), 26);
        sea.setColorAt(0, QColor(0x50, 0xA0, 0xF0));
        sea.setColorAt(1, QColor(0x10, 0x40, 0xA0));
        p.setPen(Qt::NoPen);
        p.setBrush(sea);
        p.drawEllipse(QPointF(27, 35), 21, 21);
        p.setBrush(QColor(0x30, 0xA0, 0x40));
        p.drawEllipse(QRectF(14, 22, 14, 10));
        p.drawEllipse(QRectF(26, 36, 12, 14));
        p.drawEllipse(QRectF(36, 24, 8, 8));
    });
    // A single red stripe fills the whole flag, with a white flower at its centre.
    m["R_ALLMAY1"] = Stripes({QColor(0xD0, 0x10, 0x10)}, false, [](QPainter& p, QRectF f) {
        Flower(p, f.center(), 5, QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xD0, 0x20));
    });
    m["R_ALLCHLD"] = Framed(kSky, QColor(0xA8, 0xE0, 0x90), [](QPainter& p) {
        p.setPen(QPen(QColor(0xF0, 0xA0, 0x00), 2));
        // Twelve rays, 30° apart, run from radius 13 to 19 around (27, 26). The disc of radius 10
        // drawn afterwards leaves a 3 px gap before the rays.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(27 + 13 * std::cos(a), 26 + 13 * std::sin(a)),
                       QPointF(27 + 19 * std::cos(a), 26 + 19 * std::sin(a)));
        }
        p.setBrush(QColor(0xFF, 0xD8, 0x20));
        p.drawEllipse(QPointF(27, 26), 10, 10);
        p.setPen(QPen(QColor(0x60, 0x30, 0x00), 1.2));
        // With the start at 200° and a span of 140°, both in sixteenths of a degree, the arc takes
        // the lower part of a small ellipse inside the disc.
        p.drawArc(QRectF(22, 22, 10, 8), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x60, 0xE0));
        p.drawEllipse(QPointF(16, 58), 6, 6);
        p.setBrush(QColor(0xE0, 0x20, 0x60));
        p.drawEllipse(QPointF(38, 56), 7, 7);
    });
    m["R_ALLPROG"] = Framed(QColor(0x10, 0x20, 0x18), QColor(0x00, 0x08, 0x04), [](QPainter& p) {
        Glyph(p, QRectF(0, 6, kPictureW, 26), "</>", Font("DejaVu Sans Mono", 16, true),
              QColor(0x40, 0xFF, 0x70));
        Glyph(p, QRectF(0, 34, kPictureW, 26), "256", Font("DejaVu Sans Mono", 18, true),
              QColor(0x40, 0xFF, 0x70));
    });
    m["R_ALLBOOK"] = Framed(kCream, QColor(0xE0, 0xD0, 0xB0), [](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x20, 0x10), 1));
        p.setBrush(QColor(0x90, 0x20, 0x20));
        p.drawRect(QRectF(6, 24, 42, 30));
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(8, 22), QPointF(27, 26), QPointF(27, 52), QPointF(8, 48)}));
        p.drawPolygon(
            QPolygonF({QPointF(46, 22), QPointF(27, 26), QPointF(27, 52), QPointF(46, 48)}));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.6));
        // This draws five pairs of lines at y 30, 34, 38, 42 and 46, each pair slanting towards
        // the spine at x 27.
        for (int y = 30; y < 48; y += 4) {
            p.drawLine(QPointF(11, y), QPointF(24, y + 2));
            p.drawLine(QPointF(30, y + 2), QPointF(43, y));
        }
    });
    m["R_ALLHALL"] = Framed(kNight, QColor(0x40, 0x20, 0x50), [](QPainter& p) {
        p.setPen(QPen(QColor(0x80, 0x30, 0x00), 1));
        p.setBrush(QColor(0xF0, 0x80, 0x10));
        p.drawEllipse(QRectF(8, 26, 38, 32));
        p.setBrush(QColor(0x30, 0x70, 0x10));
        p.drawRect(QRectF(25, 20, 4, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xE0, 0x40));
        p.drawPolygon(QPolygonF({QPointF(16, 38), QPointF(22, 38), QPointF(19, 33)}));
        p.drawPolygon(QPolygonF({QPointF(32, 38), QPointF(38, 38), QPointF(35, 33)}));
        p.drawPolygon(QPolygonF({QPointF(15, 46), QPointF(39, 46), QPointF(27, 53)}));
    });
    m["R_ALLMASK"] = Symbol(QString::fromUtf8("☻"), QColor(0x80, 0x10, 0x40),
                            QColor(0xFF, 0xD8, 0x80), QColor(0xC0, 0x80, 0x30), "DejaVu Sans", 46);
    m["R_ALLMUSC"] = Symbol(QString::fromUtf8("♫"), QColor(0x20, 0x20, 0x90), kCream,
                            QColor(0xD8, 0xE0, 0xFF), "DejaVu Sans", 46);
    m["R_ALLFATH"] = Framed(kSky, QColor(0x90, 0xB0, 0xE0), [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
        p.setBrush(QColor(0x30, 0x40, 0xB0));
        p.drawPolygon(
            QPolygonF({QPointF(22, 12), QPointF(32, 12), QPointF(29, 20), QPointF(25, 20)}));
        p.drawPolygon(QPolygonF(
            {QPointF(25, 20), QPointF(29, 20), QPointF(36, 54), QPointF(27, 63), QPointF(18, 54)}));
        p.setPen(QPen(QColor(0xF0, 0xD0, 0x30), 2));
        // Four stripes start at y 30, 38, 46 and 54, and each rises 4 px from left to right.
        for (int y = 30; y < 58; y += 8)
            p.drawLine(QPointF(21, y), QPointF(33, y - 4));
    });
    m["R_RUSORDN"] = Framed(kCream, QColor(0xF0, 0xE0, 0xC0), [](QPainter& p) {
        // A red star on the orange and black ribbon.
        for (int i = 0; i < 5; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 ? QColor(Qt::black) : QColor(0xF0, 0x80, 0x00));
            p.drawRect(QRectF(6 + i * 2.4, 40, 2.4, 26));
            p.drawRect(QRectF(36 + i * 2.4, 40, 2.4, 26));
        }
        Star(p, QPointF(27, 34), 22, 9, 5, QColor(0xD0, 0x10, 0x10));
    });
    m["R_RUSCOSM"] = Framed(kNight, QColor(0x08, 0x08, 0x20), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (auto [x, y] : {std::pair{8, 10}, {44, 16}, {12, 50}, {46, 58}, {40, 6}})
            p.drawEllipse(QPointF(x, y), 1, 1);
        // The translation and rotation let the shape below be drawn in coordinates centred on (27,
        // 36), turned 35° clockwise on screen. restore then returns the painter to plain picture
        // coordinates.
        p.save();
        p.translate(27, 36);
        p.rotate(35);
        p.setBrush(QColor(0xE0, 0xE0, 0xE8));
        p.drawEllipse(QRectF(-6, -22, 12, 36));
        p.setBrush(QColor(0xD0, 0x10, 0x10));
        p.drawPolygon(QPolygonF({QPointF(-6, 6), QPointF(-12, 18), QPointF(-4, 12)}));
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(12, 18), QPointF(4, 12)}));
        p.setBrush(QColor(0x40, 0x90, 0xF0));
        p.drawEllipse(QPointF(0, -8), 3, 3);
        p.setBrush(QColor(0xFF, 0xA0, 0x20));
        p.drawPolygon(QPolygonF({QPointF(-4, 14), QPointF(4, 14), QPointF(0, 26)}));
        p.restore();
    });
    m["R_RUSFLAG"] =
        Stripes({Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)}, false);
    m["R_RUSNAVY"] = Symbol(QString::fromUtf8("⚓"), QColor(0x10, 0x20, 0x70), kSky,
                            QColor(0x50, 0x90, 0xD0), "DejaVu Sans", 44);
    m["R_BLINY"] = Framed(kCream, QColor(0xF0, 0xD8, 0xB0), [](QPainter& p) {
        p.setPen(QPen(QColor(0x90, 0x50, 0x10), 0.8));
        // Six ovals are stacked upwards from y 52 in steps of 6, and each later oval covers the
        // one below it. The colour lightens with i, from (F0, B0, 40) at i 0 to (F0, CE, 72) at i
        // 5.
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor(0xF0, 0xB0 + i * 6, 0x40 + i * 10));
            p.drawEllipse(QRectF(8, 52 - i * 6, 38, 10));
        }
        p.setBrush(QColor(0xC0, 0x10, 0x30));
        p.drawEllipse(QPointF(27, 21), 5, 3);
    });
    // One white stripe fills the flag, and two 6 px bars cross at its centre.
    m["R_ENGFLAG"] = Stripes({Qt::white}, false, [](QPainter& p, QRectF f) {
        p.setBrush(QColor(0xCE, 0x11, 0x24));
        p.drawRect(QRectF(f.center().x() - 3, f.top(), 6, f.height()));
        p.drawRect(QRectF(f.left(), f.center().y() - 3, f.width(), 6));
    });
    m["R_ENGFIRE"] = Framed(kNight, QColor(0x10, 0x10, 0x20), [](QPainter& p) {
        for (auto [x, y, c] : {std::tuple{18, 22, QColor(0xFF, 0xD0, 0x30)},
                               {38, 30, QColor(0xFF, 0x50, 0x80)},
                               {24, 46, QColor(0x60, 0xE0, 0xFF)}}) {
            p.setPen(QPen(c, 1.5));
            // Each of the three bursts has twelve rays, 30° apart, running from radius 3 to 10
            // around its own centre and in its own colour.
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                p.drawLine(QPointF(x + 3 * std::cos(a), y + 3 * std::sin(a)),
                           QPointF(x + 10 * std::cos(a), y + 10 * std::sin(a)));
            }
        }
    });
    m["R_POPPY"] = Framed(kCream, QColor(0xE0, 0xE8, 0xD0), [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x70, 0x20), 2));
        p.drawLine(QPointF(27, 40), QPointF(27, 66));
        p.setPen(QPen(QColor(0x80, 0x00, 0x00), 0.8));
        p.setBrush(QColor(0xD8, 0x10, 0x10));
        // Four petals of radius 10 sit at 45°, 135°, 225° and 315°, with centres 8 px from (27,
        // 28). The black centre is drawn last, over them.
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 4 + i * M_PI / 2;
            p.drawEllipse(QPointF(27 + 8 * std::cos(a), 28 + 8 * std::sin(a)), 10, 10);
        }
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(27, 28), 5, 5);
    });
    m["R_ENGGIFT"] = Framed(kCream, QColor(0xF0, 0xE0, 0xC8), [](QPainter& p) {
        p.setPen(QPen(QColor(0x10, 0x40, 0x10), 1));
        p.setBrush(QColor(0x20, 0x90, 0x40));
        p.drawRect(QRectF(10, 28, 34, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawRect(QRectF(24, 28, 6, 32));
        p.drawRect(QRectF(10, 40, 34, 6));
        p.setPen(QPen(QColor(0xE0, 0x20, 0x20), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(16, 18, 11, 10));
        p.drawEllipse(QRectF(27, 18, 11, 10));
    });
    m["R_DEUFLAG"] =
        Stripes({Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, false);
    m["R_DEUKARN"] = Framed(QColor(0xFF, 0xF0, 0xF8), QColor(0xF0, 0xD0, 0xF0), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        const QColor c[] = {Qt::red, Qt::blue, QColor(0x00, 0xA0, 0x00), QColor(0xE0, 0xA0, 0x00),
                            Qt::magenta};
        // The 30 dots are spread without any randomness: x = (37i mod 50) + 2 falls in 2 to 51 and
        // y = (23i mod 66) + 2 in 2 to 67. For example, i = 1 gives (39, 25) and i = 2 gives (26,
        // 48). The colour repeats every five dots, and every run gives the same picture.
        for (int i = 0; i < 30; ++i) {
            p.setBrush(c[i % 5]);
            p.drawEllipse(QPointF((i * 37) % 50 + 2, (i * 23) % 66 + 2), 1.8, 1.8);
        }
        Flower(p, QPointF(27, 35), 8, QColor(0xF0, 0x40, 0x70), QColor(0xFF, 0xE0, 0x40));
    });
    m["R_DEUERNT"] = Framed(kSky, QColor(0xE8, 0xC8, 0x60), [](QPainter& p) {
        p.setPen(QPen(QColor(0xA0, 0x70, 0x10), 1.5));
        p.setBrush(QColor(0xE8, 0xB8, 0x30));
        // There are five stalks, for i from −2 to 2. Each top sits at x 27 + 7i, y 14 + 3|i|, so
        // the outer stalks start lower (y 20 at i ±2). The bottoms draw together at x 27 + 2i, y
        // 64. Each stalk carries four grains, 4 px apart, set alternately 2 px left and right.
        for (int i = -2; i <= 2; ++i) {
            const QPointF top(27 + i * 7, 14 + std::abs(i) * 3);
            p.drawLine(top, QPointF(27 + i * 2, 64));
            for (int k = 0; k < 4; ++k)
                p.drawEllipse(QPointF(top.x() + (k % 2 ? 2 : -2), top.y() + 3 + k * 4), 2, 3);
        }
    });
    m["R_DEUREFO"] = Framed(kCream, QColor(0xE8, 0xE0, 0xC8), [](QPainter& p) {
        // A rose with a cross, on a closed book.
        p.setPen(QPen(QColor(0x30, 0x20, 0x10), 1));
        p.setBrush(QColor(0x50, 0x30, 0x20));
        p.drawRect(QRectF(10, 48, 34, 14));
        Flower(p, QPointF(27, 28), 8, Qt::white, QColor(0xD0, 0x10, 0x10));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(27, 24), QPointF(27, 32));
        p.drawLine(QPointF(24, 27), QPointF(30, 27));
    });
    m["R_FRAFLAG"] = Stripes({QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}, true);
    // With four stripes each is 7 px tall, and the two equal middle stripes make a single 14 px
    // band between two 7 px bands.
    m["R_ISPFLAG"] = Stripes({QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00),
                              QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)},
                             false);
    m["R_ISPREYS"] = Framed(kNight, QColor(0x30, 0x30, 0x70), [](QPainter& p) {
        p.setPen(QPen(QColor(0x90, 0x60, 0x00), 1));
        p.setBrush(QColor(0xF8, 0xC8, 0x30));
        p.drawPolygon(QPolygonF({QPointF(8, 54), QPointF(8, 30), QPointF(17, 42), QPointF(27, 24),
                                 QPointF(37, 42), QPointF(46, 30), QPointF(46, 54)}));
        p.setBrush(QColor(0xD0, 0x10, 0x30));
        p.drawEllipse(QPointF(27, 47), 3, 3);
        Star(p, QPointF(44, 12), 5, 2, 5, QColor(0xFF, 0xF0, 0x80));
    });
    // Seven stripes of 4 px each fill the 28 px flag. The 17 x 16 corner block covers the top four
    // stripes, and its nine dots form a 3 x 3 grid, 5.5 px apart across and 5 px apart down,
    // starting 3 px in.
    m["R_USAFLAG"] =
        Stripes({QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34), Qt::white,
                 QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34)},
                false, [](QPainter& p, QRectF f) {
                    p.setBrush(QColor(0x3C, 0x3B, 0x6E));
                    p.drawRect(QRectF(f.left(), f.top(), 17, 16));
                    p.setBrush(Qt::white);
                    for (int i = 0; i < 9; ++i)
                        p.drawEllipse(
                            QPointF(f.left() + 3 + (i % 3) * 5.5, f.top() + 3 + (i / 3) * 5), 1, 1);
                });
    m["R_USABLAG"] = Framed(QColor(0xFF, 0xE8, 0xC0), QColor(0xE0, 0x90, 0x40), [](QPainter& p) {
        // A pumpkin pie.
        p.setPen(QPen(QColor(0x80, 0x40, 0x10), 1));
        p.setBrush(QColor(0xD8, 0xA0, 0x50));
        p.drawEllipse(QRectF(6, 28, 42, 26));
        p.setBrush(QColor(0xE0, 0x70, 0x10));
        p.drawEllipse(QRectF(10, 31, 34, 20));
        p.setPen(QPen(QColor(0xB0, 0x60, 0x10), 1));
        p.drawLine(QPointF(27, 31), QPointF(27, 51));
        p.drawLine(QPointF(10, 41), QPointF(44, 41));
    });
    m["R_ROGDEST"] = Framed(kNight, QColor(0x30, 0x30, 0x60), [](QPainter& p) {
        Star(p, QPointF(27, 24), 18, 4, 8, QColor(0xFF, 0xE0, 0x60));
        p.setPen(QPen(QColor(0x50, 0x30, 0x10), 1));
        p.setBrush(QColor(0x90, 0x60, 0x20));
        p.drawPolygon(QPolygonF(
            {QPointF(12, 52), QPointF(27, 44), QPointF(42, 52), QPointF(40, 64), QPointF(14, 64)}));
    });
    m["R_PRAKRES"] = Symbol(QString::fromUtf8("☦"), QColor(0xB0, 0x80, 0x10), kCream,
                            QColor(0xF0, 0xD8, 0x90), "DejaVu Sans", 50);
    m["R_KATKREU"] = Symbol(QString::fromUtf8("✝"), QColor(0x60, 0x30, 0x10), kCream,
                            QColor(0xE8, 0xE0, 0xF0), "DejaVu Sans", 50);
    m["R_PASHA00"] = Framed(kCream, QColor(0xD8, 0xF0, 0xC0), [](QPainter& p) {
        // Each egg is an ellipse with radii 10 and 13 and a white band across its middle. The
        // green strip is drawn last, along the bottom.
        const struct {
            double x, y;
            QColor colour;
        } eggs[] = {{15, 42, QColor(0xD0, 0x10, 0x10)},
                    {39, 42, QColor(0x20, 0x60, 0xD0)},
                    {27, 30, QColor(0xF0, 0xC0, 0x10)}};
        for (const auto& e : eggs) {
            p.setPen(QPen(e.colour.darker(150), 0.8));
            p.setBrush(e.colour);
            p.drawEllipse(QPointF(e.x, e.y), 10, 13);
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(QPointF(e.x - 9, e.y), QPointF(e.x + 9, e.y));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0xA0, 0x30));
        p.drawRect(QRectF(3, 58, 48, 9));
    });
    (void)all;
    return m;
}

// The twelve animals of the cycle, each with its character.
std::map<QString, QImage> Animals() {
    // The order of this table does not affect the output, because the map sorts entries by name.
    // The characters are UTF-8 literals, which is why they are read with fromUtf8.
    const struct {
        const char* picture;
        const char* character;
        QColor colour;
    } kAnimals[] = {{"R_VOSKRIS", "鼠", QColor(0x70, 0x70, 0x80)},
                    {"R_VOSBULL", "牛", QColor(0x80, 0x50, 0x20)},
                    {"R_VOSTIGR", "虎", QColor(0xE0, 0x80, 0x10)},
                    {"R_VOSRABB", "兔", QColor(0xB0, 0x90, 0xA0)},
                    {"R_VOSDRAG", "龙", QColor(0x10, 0x80, 0x40)},
                    {"R_VOSSNAK", "蛇", QColor(0x50, 0x90, 0x20)},
                    {"R_VOSHORS", "马", QColor(0x90, 0x40, 0x10)},
                    {"R_VOSKOZA", "羊", QColor(0x90, 0x90, 0x60)},
                    {"R_VOSMONK", "猴", QColor(0xA0, 0x60, 0x30)},
                    {"R_VOSPETU", "鸡", QColor(0xD0, 0x20, 0x10)},
                    {"R_VOSDOG0", "狗", QColor(0x70, 0x50, 0x30)},
                    {"R_VOSPIG0", "猪", QColor(0xE0, 0x70, 0x90)}};
    std::map<QString, QImage> m;
    for (const auto& a : kAnimals) {
        // The lambda holds a by reference; this works because Framed calls it before returning.
        // The disc of radius 23 at (27, 35) shares its centre with the full-picture text box,
        // since 70 / 2 = 35, so each character lands centred on the disc.
        m[a.picture] = Framed(QColor(0xC0, 0x10, 0x10), QColor(0x80, 0x00, 0x00), [&](QPainter& p) {
            QRadialGradient disc(QPointF(24, 30), 24);
            disc.setColorAt(0, QColor(0xFF, 0xF0, 0xA0));
            disc.setColorAt(1, QColor(0xE0, 0xA8, 0x20));
            p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
            p.setBrush(disc);
            p.drawEllipse(QPointF(27, 35), 23, 23);
            Glyph(p, QRectF(0, 0, kPictureW, kPictureH), QString::fromUtf8(a.character),
                  Font("Noto Sans CJK SC", 30, true), a.colour);
        });
    }
    return m;
}

// The signs of the zodiac, Aries to Pisces: their symbols on a small blue disc.
std::map<QString, QImage> Signs() {
    // Each sign is drawn on its own transparent 26 x 26 image, with a painter that ends along with
    // the loop pass.
    std::map<QString, QImage> m;
    for (int sign = 1; sign <= 12; ++sign) {
        QImage img(kSignSize, kSignSize, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient is centred at (10, 10) with radius 16, so the disc is lighter towards its
        // upper left.
        QRadialGradient disc(QPointF(10, 10), 16);
        disc.setColorAt(0, QColor(0x60, 0x80, 0xE0));
        disc.setColorAt(1, QColor(0x18, 0x20, 0x70));
        p.setPen(QPen(QColor(0xE0, 0xC0, 0x40), 1));
        p.setBrush(disc);
        p.drawEllipse(QRectF(0.5, 0.5, kSignSize - 1, kSignSize - 1));
        // Unicode lists the twelve zodiac symbols in order from U+2648, so sign 1 gives U+2648 and
        // sign 12 gives U+2653.
        Glyph(p, QRectF(0, 0, kSignSize, kSignSize), QString(QChar(0x2648 + sign - 1)),
              Font("DejaVu Sans", 17), QColor(0xFF, 0xF0, 0xB0));
        // The names are zero-padded to two digits, running from R_01 to R_12.
        m[QString::asprintf("R_%02d", sign)] = img;
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    // The QGuiApplication is created first because QFont and text drawing need one, even when
    // painting only into QImages. The program exits with 2 on a usage error, 1 on a directory or
    // write failure and 0 on success.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvan-calendar-pack DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also returns true when the directory already exists. A failure ends the program with
    // 1 and no message.
    if (!QDir().mkpath(dir.path())) return 1;
    std::map<QString, QImage> all = Holidays();
    // merge moves over only keys that are not already present. The holiday, animal and sign names
    // share no key, so every picture arrives, and R_BASE is added after them.
    all.merge(Animals());
    all.merge(Signs());
    all["R_BASE"] = Base();
    // The files are saved in name order, and Qt picks the format from the .png suffix. The program
    // stops at the first failed save with exit code 1, and any files already written stay in
    // place.
    for (const auto& [name, image] : all)
        if (!image.save(dir.filePath(name + ".png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dir.filePath(name + ".png")));
            return 1;
        }
    return 0;
}
