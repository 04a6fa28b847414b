/*
 * Decides what a game's claim may do to the stored record: repeat it, start a match, finish it, or
 * nothing. JudgeClaim builds the record it expects and accepts only a claim equal to it. A start
 * marks the record pending and keeps the old record in before. A finish needs that pending state
 * and the same kon; it rebuilds the rating from now and the cycle from before, using the result
 * read from the claim's rating.
 */
#include "server/game_record.h"

#include "protocol/rating.h"

#include <cmath>

namespace zorvan::club {

namespace {

// Ratings travel as text with ten decimals at most.
constexpr double kRatingTolerance = 1e-6;

bool SameRating(double a, double b) {
    return std::fabs(a - b) <= kRatingTolerance;
}

// All eight fields must match; only the rating gets the tolerance.
bool SameRecord(const GameRecord& a, const GameRecord& b) {
    return a.kon == b.kon && a.best == b.best && SameRating(a.rating, b.rating) &&
           a.sessions == b.sessions && a.konl == b.konl && a.score == b.score && a.r1 == b.r1 &&
           a.r2 == b.r2;
}

} // namespace

double StartRating(long long kon, double rating) {
    return rating::StartRating(kon, rating);
}

ClaimOutcome JudgeClaim(const StoredGameRecord& stored, const GameRecord& claim) {
    ClaimOutcome outcome;
    const GameRecord& s = stored.now;
    if (SameRecord(claim, s)) {
        outcome.kind = ClaimKind::kRepeat; // a retry after a lost reply
        outcome.next = stored;
        return outcome;
    }
    if (claim.kon == s.kon + 1) {
        GameRecord expected = s;
        expected.kon = s.kon + 1;
        expected.rating = StartRating(s.kon, s.rating);
        expected.konl = 0;
        expected.score = 0;
        if (!SameRecord(claim, expected)) return outcome;
        outcome.kind = ClaimKind::kStart;
        outcome.next.now = expected;
        outcome.next.pending = true;
        outcome.next.before = s;
        return outcome;
    }
    if (stored.pending && claim.kon == s.kon && s.kon >= 1) {
        const double k = static_cast<double>(s.kon);
        // The result is read back from the rating: kon 4, stored rating 10 and claimed 62.5 give
        // (52.5 × 4) − 200 = 10.
        const double r = (claim.rating - s.rating) * k - 200.0;
        const double whole = std::round(r);
        if (!std::isfinite(r) || std::fabs(r - whole) > 0.001 ||
            std::fabs(whole) > kLargestMatchTotal)
            return outcome;
        const auto result = static_cast<long long>(whole);
        const GameRecord& p = stored.before;
        GameRecord expected = s;
        expected.rating = rating::FinishRating(s.kon, s.rating, result);
        // From before, not s: the start zeroed konl and score in now.
        const auto step = rating::AddMatchToCycle({p.best, p.sessions, p.konl, p.score}, result);
        expected.best = step.after.best;
        expected.sessions = step.after.sessions;
        expected.konl = step.after.konl;
        expected.score = step.after.score;
        if (step.completed) outcome.cycleScore = step.cycleScore;
        if (!SameRecord(claim, expected)) {
            // A refused outcome never carries a cycle score.
            outcome.cycleScore.reset();
            return outcome;
        }
        outcome.kind = ClaimKind::kFinish;
        outcome.next.now = expected;
        outcome.next.pending = false;
        return outcome;
    }
    return outcome;
}

} // namespace zorvan::club
