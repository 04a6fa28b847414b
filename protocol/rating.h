#pragma once
// The arithmetic of the global rating, shared by the game (which claims a record) and the club
// (which accepts only the record it computes itself). With S the points of all rated matches and
// K their number the rating is S / K + K / 20; it is carried forward, never summed again.
namespace zorvan::rating {

inline constexpr int kCycleMatches = 20;
inline constexpr long long kUnfinishedPenalty = 200;
inline constexpr long long kLargestMatchTotal = 192;

// The rating after `kon` matches at `rating` once one more match starts and counts as lost by
// the penalty until it finishes.
double StartRating(long long kon, double rating);

// The provisional rating of `kon` matches (the started one included) with the penalty replaced by
// the match's real `result`.
double FinishRating(long long kon, double provisional, long long result);

// The cycle part of a record before a match and after its result.
struct Cycle {
    long long best = 0;
    long long sessions = 0;
    long long konl = 0;  // matches of the running cycle, 0..19
    long long score = 0; // points of the running cycle
};

struct CycleStep {
    Cycle after;
    bool completed = false;   // the match was the cycle's twentieth
    long long cycleScore = 0; // the cycle's points including this match
};

CycleStep AddMatchToCycle(const Cycle& before, long long result);

} // namespace zorvan::rating
