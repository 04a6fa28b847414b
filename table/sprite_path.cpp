/*
 * Computes the points of a card's flight and the pauses between them. FlightPath keeps the start,
 * the deltas and the current point; FlightPacer keeps one counter that cycles across calls.
 */
#include "table/sprite_path.h"

#include "kit/table_layout.h"

#include <algorithm>
#include <cstdlib>

namespace zorvan {

FlightPath::FlightPath(int x0, int y0, int x1, int y1)
    : x0_(x0), y0_(y0), x1_(x1), y1_(y1), dx_(x1 - x0), dy_(y1 - y0), x_(x0), y_(y0) {}

int FlightPath::Steps() const {
    return std::max(std::abs(dx_), std::abs(dy_));
}

PathPoint FlightPath::Next() {
    if (Done()) return Current();
    if (std::abs(dx_) >= std::abs(dy_)) {
        x_ += (dx_ > 0) ? 1 : -1;
        // 64-bit products keep large deltas from overflowing. From (0, 0) to (4, 1): x 2 gives
        // 2/4, rounded half to even to 0; x 3 gives 3/4, which rounds to 1.
        y_ = RoundHalfEven(static_cast<std::int64_t>(dy_) * (x_ - x0_) + std::int64_t{y0_} * dx_,
                           dx_);
    } else {
        y_ += (dy_ > 0) ? 1 : -1;
        x_ = RoundHalfEven(static_cast<std::int64_t>(dx_) * (y_ - y0_) + std::int64_t{x0_} * dy_,
                           dy_);
    }
    return Current();
}

int FlightPacer::SleepAfterStep(int speed) {
    switch (speed) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        counter_ = (counter_ + 1) % 2;
        return counter_ == 0 ? 1 : 0;
    case 5:
    case 6:
        return 0;
    default:
        counter_ = (counter_ + 1) % 3;
        return counter_ == 0 ? 1 : 0;
    }
}

bool FlightPacer::DrawStep(int speed, int stepNo, bool arrived) {
    return !(speed == 6 && stepNo == 1 && !arrived);
}

} // namespace zorvan
