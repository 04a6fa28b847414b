/*
 * Paints the menu's wall clock from built-in pictures. WallClockPanel lays the clock background
 * over what lies behind it, WallClockFace copies that panel and puts the time's digits and colon
 * on it, and DrawWallClock does both at once. ClockDigits::Set caches every digit set by name and
 * ratio, also for the statistics board.
 */
#include "app/wall_clock.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"

#include <QPainter>

#include <map>

namespace zorvan {

const ClockDigits& ClockDigits::Set(const QString& set, qreal ratio) {
    // Kept for the program's life; the returned references stay valid as std::map entries never
    // move.
    static std::map<std::pair<QString, qreal>, ClockDigits> loaded;
    const std::pair key(set, ratio);
    auto it = loaded.find(key);
    if (it != loaded.end()) return it->second;
    ClockDigits d;
    for (int i = 0; i < 10; ++i)
        d.digit[i] = BuiltinPicture(set + QString::number(i), ratio);
    d.minus = BuiltinPicture(set + QStringLiteral("M"), ratio);
    d.colon = BuiltinPicture(set + QStringLiteral("P"), ratio);
    return loaded.emplace(key, std::move(d)).first->second;
}

QImage WallClockPanel(const QImage& behind) {
    // With no background the panel is made at ratio 1.
    const qreal ratio = behind.isNull() ? 1 : behind.devicePixelRatio();
    QImage image =
        DeviceImage(QSize(kClockWidth, kClockHeight), ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    if (!behind.isNull()) p.drawImage(0, 0, behind);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GClockBG"), ratio));
    return image;
}

QImage WallClockFace(const QTime& time, const QImage& panel) {
    QImage image = panel.copy();
    QPainter p(&image);
    const ClockDigits& d = ClockDigits::Set(QStringLiteral("GBClock"), panel.devicePixelRatio());
    const int h = time.hour(), m = time.minute();
    // The tens of the hour are skipped when zero: 9:05 draws only "9" at x 34, then "0" and "5".
    if (h / 10 != 0) p.drawImage(14, 15, d.digit[h / 10]);
    p.drawImage(34, 15, d.digit[h % 10]);
    p.drawImage(61, 15, d.digit[m / 10]);
    p.drawImage(81, 15, d.digit[m % 10]);
    // The colon shows only when the milliseconds exceed 500.
    if (time.msec() > 500) p.drawImage(55, 24, d.colon);
    return image;
}

QImage DrawWallClock(const QTime& time, const QImage& behind) {
    return WallClockFace(time, WallClockPanel(behind));
}

bool ClocksShown(int windowMode, int clientWidth, int clientHeight, bool cardScaleAtLeast16) {
    if (!cardScaleAtLeast16) return false;
    if (windowMode == 4 || windowMode == 5) return true;
    return windowMode == 2 && clientWidth > 1290 && clientHeight > 850;
}

} // namespace zorvan
