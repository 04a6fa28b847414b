#include "server/tournament_rating.h"

namespace zorvan::club {

std::array<long long, 3> MatchResults(const std::array<int, 3>& totals, int loser) {
    std::array<long long, 3> results{0, totals[1], totals[2]};
    if (loser == 1 || loser == 2) results[loser] -= kForfeitPenalty;
    return results;
}

long long TournamentRating(long long score, long long kon) {
    if (kon <= 0) return 0;
    // score / kon + kon / 20 = (20 * score + kon * kon) / (20 * kon), rounded as a fraction so
    // that no binary real decides a half.
    const long long numerator = 20 * score + kon * kon;
    const long long denominator = 20 * kon;
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    if (remainder < 0) { // floor division
        --quotient;
        remainder += denominator;
    }
    const long long twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

} // namespace zorvan::club
