/*
 * Shared drawing tools for the picture painters: canvas creation at a common scale, font and
 * family choice, colour mixing, outlined text fitted into a box, joining frames into a horizontal
 * strip, and star and ray shapes. The scale is file-wide state that NewImage reads when each image
 * is made, so SetPictureScale has to run before a painter creates its canvas. Painters keep
 * drawing in logical units at any scale, because each canvas gets the same factor as its device
 * pixel ratio.
 */
#include "art.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace zorvan::art {

namespace {
// Factor read by NewImage, and so by Strip too; it stays 1 until SetPictureScale changes it.
int pictureScale = 1;
} // namespace

void SetPictureScale(int scale) {
    pictureScale = scale;
}

QImage NewImage(int w, int h, QColor fill) {
    // The buffer has w and h times the scale in pixels, and the device pixel ratio keeps painter
    // coordinates w by h. At scale 2, a 40x30 picture gets an 80x30… an 80x60 buffer that is still
    // drawn as 40x30.
    QImage img(w * pictureScale, h * pictureScale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(pictureScale);
    img.fill(fill);
    return img;
}

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(qMax(1, pixels));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString FamilyFor(const QString& text, bool decorative) {
    // The first matching character decides. For "Zorvan-Дуэт" the scan stops at 'Д' and returns
    // the Cyrillic-capable family; text with neither range falls through to the decorative or
    // plain family.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x2E80) return "Noto Sans CJK SC";
        if (u >= 0x0400 && u < 0x0530) return "DejaVu Sans"; // Comic Neue has no Cyrillic
    }
    return decorative ? "Comic Neue" : "Liberation Sans";
}

QColor Mix(QColor a, QColor b, double t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void DrawFancyText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                   const QBrush& fill, QColor outline, double outlineWidth, QColor shadow) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    if (b.isEmpty()) return;
    // Fit into the box keeping the aspect, never growing beyond the font's own size.
    const double margin = outlineWidth + 2;
    // Example: a 100x40 box with outline 2 gives margin 4. A 150x30 path gives k = min(1, 92/150,
    // 32/30) = 0.613. A path already smaller than the box keeps k = 1.
    const double k = qMin(1.0, qMin((box.width() - 2 * margin) / b.width(),
                                    (box.height() - 2 * margin) / b.height()));
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(k, k);
    t.translate(-b.center().x(), -b.center().y());
    const QPainterPath placed = t.map(path);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (shadow.alpha() > 0) {
        const double d = qMax(1.5, font.pixelSize() * k * 0.05);
        p.setPen(QPen(shadow, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(shadow);
        p.drawPath(placed.translated(d, d));
    }
    if (outlineWidth > 0) {
        // The pen is twice the outline width because the fill drawn after it covers the inner half
        // of the stroke, which leaves outlineWidth showing outside the glyphs.
        p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placed);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(placed);
    p.restore();
}

QImage Strip(const QList<QImage>& frames) {
    if (frames.isEmpty()) return {};
    const QSize frame = frames.first().deviceIndependentSize().toSize();
    const int w = frame.width(), h = frame.height();
    // Frames are placed at multiples of the first frame's logical width, and NewImage applies the
    // current scale, so frames made at the same scale line up.
    QImage strip = NewImage(w * frames.size(), h);
    QPainter p(&strip);
    for (int i = 0; i < frames.size(); ++i)
        p.drawImage(i * w, 0, frames[i]);
    return strip;
}

QPainterPath StarPath(QPointF centre, double outer, double inner, int points) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        // There are twice as many vertices as points, alternating outer and inner radius from
        // straight up in steps of pi/points. Five points give ten vertices 36 degrees apart.
        const double a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void DrawRays(QPainter& p, QPointF centre, int count, double length, QColor colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        // Each wedge spans 0.8 of half its sector. With 8 rays, the sectors are 45 degrees and
        // each wedge covers 18 degrees, starting at 0, 45, 90 and so on.
        const double a0 = i * 2 * M_PI / count, a1 = a0 + M_PI / count * 0.8;
        QPainterPath ray;
        ray.moveTo(centre);
        ray.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * length);
        ray.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * length);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
}

} // namespace zorvan::art
