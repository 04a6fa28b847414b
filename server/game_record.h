#pragma once
// The rated game record an account keeps, and the only changes a game may make to it: the start
// of a rated match (pessimistic: counted as lost until it finishes) and its finish with a result
// the club can check. The club computes every stored value itself; a claim is accepted only when
// it equals what the club computed, so a game can neither invent a rating nor apply a result twice.
#include "protocol/rating.h"

#include <optional>
#include <string>

namespace zorvan::club {

struct GameRecord {
    long long kon = 0; // rated matches played
    long long best = 0;
    double rating = 0;
    long long sessions = 0; // completed cycles of 20 matches
    long long konl = 0;     // matches of the running cycle
    long long score = 0;    // score of the running cycle
    long long r1 = 0;
    std::string r2 = "#";
};

struct StoredGameRecord {
    GameRecord now;
    bool pending = false; // a start was accepted and its finish has not come
    GameRecord before;    // the record before that start
};

inline constexpr int kCycleMatches = rating::kCycleMatches;
inline constexpr long long kLargestMatchTotal = rating::kLargestMatchTotal;

enum class ClaimKind { kRepeat, kStart, kFinish, kRefused };

struct ClaimOutcome {
    ClaimKind kind = ClaimKind::kRefused;
    StoredGameRecord next;               // what to store (for a start or a finish)
    std::optional<long long> cycleScore; // set when a finish completes a cycle
};

// The rating after a start: the match counts as a loss of 200 until its finish.
double StartRating(long long kon, double rating);

ClaimOutcome JudgeClaim(const StoredGameRecord& stored, const GameRecord& claim);

} // namespace zorvan::club
