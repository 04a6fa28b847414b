/*
 * StartRating charges a new match the unfinished penalty, FinishRating swaps that penalty for the
 * real result, and AddMatchToCycle advances the twenty-match cycle.
 */
#include "protocol/rating.h"

#include <algorithm>

namespace zorvan::rating {

double StartRating(long long kon, double rating) {
    const double k = static_cast<double>(kon);
    // Recovers S = K*(R - K/20), subtracts the penalty and reapplies the formula with K+1; at K=0
    // this gives -200 + 0.05 = -199.95.
    return (k * (rating - k / 20.0) - static_cast<double>(kUnfinishedPenalty)) / (k + 1.0) +
           (k + 1.0) / 20.0;
}

double FinishRating(long long kon, double provisional, long long result) {
    return provisional +
           static_cast<double>(kUnfinishedPenalty + result) / static_cast<double>(kon);
}

CycleStep AddMatchToCycle(const Cycle& before, long long result) {
    CycleStep step;
    step.cycleScore = before.score + result;
    step.after = before;
    // With konl 19, score 1500 and result 80, cycleScore is 1580, the cycle completes, best
    // becomes at least 1580 and konl and score restart at 0.
    if (before.konl + 1 >= kCycleMatches) {
        step.completed = true;
        step.after.best = std::max(before.best, step.cycleScore);
        step.after.sessions = before.sessions + 1;
        step.after.konl = 0;
        step.after.score = 0;
    } else {
        step.after.konl = before.konl + 1;
        step.after.score = step.cycleScore;
    }
    return step;
}

} // namespace zorvan::rating
