#pragma once
// The path and the pacing of a flying card, apart from any drawing.
#include <cstdint>

namespace zorvan {

struct PathPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(PathPoint, PathPoint) = default;
};

// A straight line walked one pixel per step along its longer axis; the other coordinate is
// recomputed from the start at every step (rounded half to even) so errors never add up.
class FlightPath {
  public:
    FlightPath(int x0, int y0, int x1, int y1);
    bool Done() const { return x_ == x1_ && y_ == y1_; }
    // Moves one step; at the end it stays where it is.
    PathPoint Next();
    PathPoint Current() const { return {x_, y_}; }
    int Steps() const; // max(|dx|, |dy|)

  private:
    int x0_, y0_, x1_, y1_, dx_, dy_;
    int x_, y_;
};

inline constexpr int kMinFlightSpeed = 1;
inline constexpr int kMaxFlightSpeed = 6;
inline constexpr int kDefaultFlightSpeed = 4;

// The sleeps between steps by `FlightSpeed`. One pacer lives for the whole run, so speeds 3 and
// 4 carry their counter from one flight into the next.
class FlightPacer {
  public:
    // Milliseconds to sleep after a step at this speed (speeds outside 1..6 count as 4).
    int SleepAfterStep(int speed);
    // Whether the step with this 1-based number is drawn: speed 6 skips the first step unless it
    // already arrives.
    static bool DrawStep(int speed, int stepNo, bool arrived);

  private:
    int counter_ = 0; // 0..2
};

} // namespace zorvan
