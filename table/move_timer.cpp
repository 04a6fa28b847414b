/*
 * Paints the move timer onto a copy of the blank background: a face scaled to it, chosen by
 * whether time is below the hurry limit, with the seconds centred in the matching colour.
 */
#include "table/move_timer.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/resize_png.h"
#include "protocol/clocks.h"

#include <QPainter>

namespace zorvan {

QImage MoveTimerPicture(const QImage& blank, int seconds, const QFont& font) {
    QImage image = blank;
    if (seconds < 0 || image.isNull()) return image;
    const bool hurry = seconds < MoveClock::kHurrySeconds;
    QImage face = BuiltinPicture(hurry ? QStringLiteral("GTimerR") : QStringLiteral("GTimerY"),
                                 image.devicePixelRatio());
    ResizePng(face, image.width(), image.height());
    face.setDevicePixelRatio(image.devicePixelRatio());
    QPainter p(&image);
    p.drawImage(0, 0, face);
    p.setFont(font);
    p.setPen(hurry ? QColor(0xFF, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00));
    const QString text = QString::number(seconds);
    const QFontMetrics m(font);
    const QSize size = LogicalSize(image);
    // Centring uses the logical size because the painter draws in logical units on an image marked
    // with its ratio.
    p.drawText((size.width() - m.horizontalAdvance(text)) / 2,
               (size.height() - m.height()) / 2 + m.ascent(), text);
    return image;
}

} // namespace zorvan
