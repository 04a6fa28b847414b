#pragma once
// The move clock at a tournament table. The clients count the move time down; the table server
// waits that long plus a grace for their pauses and the way over the network before it calls the
// move lost.
#include <string_view>

namespace zorvan {

namespace clocks {

inline constexpr int kMoveSeconds = 26;
inline constexpr int kMoveGraceSeconds = 4;

} // namespace clocks

// Whose move is timed at the table and the seconds left. Only the own clock (player 2, the local
// seat) can end the match here; the opponent's end is the table server's to decide.
class MoveClock {
  public:
    static constexpr int kMoveSeconds = clocks::kMoveSeconds;
    // Below this the timer turns red with yellow digits.
    static constexpr int kHurrySeconds = 8;

    // `player` (local numbering) gets the full time; 0 stops both clocks.
    void Restart(int player) {
        player_ = player;
        seconds_ = player ? kMoveSeconds : 0;
    }

    // The table's clock after a rejoin: the running clock never shows more than it has left.
    void Limit(int seconds) {
        if (player_ && seconds > 0 && seconds < seconds_) seconds_ = seconds;
    }

    struct Tick {
        std::string_view Sound; // the own clock's tick, empty for the opponent's
        bool OwnTimeUp = false; // the own clock reached 0 with this tick
    };
    // One second: lowers the running clock while above 0.
    Tick OnTick() {
        if (!player_ || seconds_ == 0) return {};
        --seconds_;
        if (player_ != 2) return {};
        if (seconds_ == 0) {
            player_ = 0;
            return {{}, true};
        }
        return {seconds_ >= kHurrySeconds ? "STimerA" : "STimerB", false};
    }

    int Player() const { return player_; } // 0 when no clock runs
    int Seconds() const { return seconds_; }

  private:
    int player_ = 0;
    int seconds_ = 0;
};

} // namespace zorvan
