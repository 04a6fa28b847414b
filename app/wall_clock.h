#pragma once
// The digital wall clock of the menu: light blue digits on the clock panel, hours without a
// leading zero, and a colon shown in the second half of every second.
#include <QImage>
#include <QString>
#include <QTime>

#include <array>

namespace zorvan {

inline constexpr int kClockWidth = 115;
inline constexpr int kClockHeight = 64;

// One digit set ("GBClock", "GRClock", ...): the ten digits, the minus sign and the colon,
// loaded once for each screen ratio and kept.
struct ClockDigits {
    std::array<QImage, 10> digit;
    QImage minus, colon;
    static const ClockDigits& Set(const QString& set, qreal ratio);
};

// The clock at `time` over `behind` (the background under the clock's place,
// 115 x 64; black when null).
QImage DrawWallClock(const QTime& time, const QImage& behind = {});
// The same in two steps, for a clock drawn again and again on one place: the panel over
// `behind`, which every face shares, and the face of `time` on it.
QImage WallClockPanel(const QImage& behind = {});
QImage WallClockFace(const QTime& time, const QImage& panel);

// Whether the clocks stand on the menu: modes 4 and 5, mode 2 on a client wider than 1290 and
// higher than 850, and never below a card scale of 1.6.
bool ClocksShown(int windowMode, int clientWidth, int clientHeight, bool cardScaleAtLeast16);

} // namespace zorvan
