#pragma once
// A tournament player's standing after a table match: the match result each seat books and the
// rating that follows from score and matches.
#include <array>

namespace zorvan::club {

// What losing a match by leaving or by the clock costs, on top of the deals played so far.
inline constexpr int kForfeitPenalty = 200;

// The results of both seats [1..2] from their totals over the completed deals; `loser` is the
// seat that forfeited, 0 for a match played to its end.
std::array<long long, 3> MatchResults(const std::array<int, 3>& totals, int loser);

// round(score / kon + kon / 20) with halves to the even neighbour, computed exactly; 0 for a
// player without matches.
long long TournamentRating(long long score, long long kon);

} // namespace zorvan::club
