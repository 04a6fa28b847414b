/*
 * Tests JudgeClaim, which compares a claimed game record with the stored one and classifies it as
 * a start, a finish, a repeat or a refusal. StartOf and FinishOf build the records a well-behaved
 * game would send. The tests feed these records to JudgeClaim, sometimes altered in one field, and
 * advance the stored record through `out.next`. A finish is judged against the pending start that
 * came before it.
 */
#include "server/game_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zorvan::club {
namespace {

// The game's own steps: the pessimistic record it saves at the start of a rated match, and the
// finished record it saves after a match total of `result`.
GameRecord StartOf(const GameRecord& r) {
    GameRecord s = r;
    s.kon = r.kon + 1;
    // The start rating comes from StartRating on the match count and rating from before the match.
    // The finish then recomputes the rating from this value.
    s.rating = StartRating(r.kon, r.rating);
    s.konl = s.score = 0;
    return s;
}

GameRecord FinishOf(const GameRecord& before, const GameRecord& started, long long result) {
    GameRecord f = started;
    // The result is shifted by 200 and divided by the new match count. With kon 4, a result of 25
    // adds 225 / 4 = 56.25 to the start rating.
    f.rating =
        started.rating + (200.0 + static_cast<double>(result)) / static_cast<double>(started.kon);
    // The match that completes the cycle folds the running total into `best`, counts a session and
    // clears the cycle counters. Any other match adds to `konl` and `score`.
    if (before.konl + 1 == kCycleMatches) {
        f.best = std::max(before.best, before.score + result);
        f.sessions = before.sessions + 1;
        f.konl = f.score = 0;
    } else {
        f.konl = before.konl + 1;
        f.score = before.score + result;
    }
    return f;
}

TEST(GameRecordClaims, ACycleOfTwentyWinsCountsOnceEach) {
    StoredGameRecord stored;
    int accepted = 0;
    for (int match = 0; match < kCycleMatches; ++match) {
        const GameRecord before = stored.now;
        const GameRecord start = StartOf(before);
        ClaimOutcome out = JudgeClaim(stored, start);
        ASSERT_EQ(out.kind, ClaimKind::kStart) << match;
        // The stored record must be replaced by `out.next`. Without this, the finish would be
        // judged against the record from before the start.
        stored = out.next;
        EXPECT_EQ(JudgeClaim(stored, start).kind, ClaimKind::kRepeat);
        // The finish is derived from the record before the start, for the cycle fields, and from
        // the accepted start, for `kon` and rating.
        const GameRecord finish = FinishOf(before, stored.now, 10);
        out = JudgeClaim(stored, finish);
        ASSERT_EQ(out.kind, ClaimKind::kFinish) << match;
        // Only the finish that closes the cycle reports a cycle score.
        EXPECT_EQ(out.cycleScore.has_value(), match == kCycleMatches - 1);
        stored = out.next;
        // A retry of the finish after a lost reply must not apply the result again.
        EXPECT_EQ(JudgeClaim(stored, finish).kind, ClaimKind::kRepeat);
        accepted += 2;
    }
    EXPECT_EQ(accepted, 40);
    const GameRecord& r = stored.now;
    EXPECT_EQ(r.kon, 20);
    EXPECT_EQ(r.best, 200);
    EXPECT_NEAR(r.rating, 11.0, 1e-9);
    EXPECT_EQ(r.sessions, 1);
    EXPECT_EQ(r.konl, 0);
    EXPECT_EQ(r.score, 0);
    EXPECT_FALSE(stored.pending);
}

TEST(GameRecordClaims, ClaimsTheClubDidNotComputeAreRefused) {
    StoredGameRecord idle;
    idle.now = GameRecord{4, 120, 35.2, 0, 4, 140, 0, "#"};
    idle.before = idle.now;
    StoredGameRecord pending;
    // A pending store keeps the record before the start in `before` and the accepted start in
    // `now`. Finish claims are judged against this state.
    pending.before = idle.now;
    pending.now = StartOf(idle.now);
    pending.pending = true;

    const GameRecord start = StartOf(idle.now);
    const GameRecord finish = FinishOf(idle.now, pending.now, 25);
    // `with` copies a record and applies one change to the copy. Each refused case therefore
    // differs from a valid claim in exactly one respect.
    auto with = [](GameRecord r, auto change) {
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        // The field is a reference, so the cases point at `idle` and `pending` instead of copying
        // them; both outlive the array.
        const StoredGameRecord& stored;
        GameRecord claim;
        ClaimKind kind;
    } cases[] = {
        {"start", idle, start, ClaimKind::kStart},
        {"start with a better rating", idle, with(start, [](GameRecord& r) { r.rating += 1; }),
         ClaimKind::kRefused},
        {"start keeping the cycle", idle, with(start, [](GameRecord& r) { r.konl = 4; }),
         ClaimKind::kRefused},
        {"start raising best", idle, with(start, [](GameRecord& r) { r.best = 500; }),
         ClaimKind::kRefused},
        {"start changing a reserve", idle, with(start, [](GameRecord& r) { r.r2 = "x"; }),
         ClaimKind::kRefused},
        {"two matches at once", idle, with(start, [](GameRecord& r) { r.kon += 1; }),
         ClaimKind::kRefused},
        {"finish without start", idle, FinishOf(idle.now, idle.now, 25), ClaimKind::kRefused},
        {"finish", pending, finish, ClaimKind::kFinish},
        {"finish with a score of its own", pending,
         with(finish, [](GameRecord& r) { r.score += 1; }), ClaimKind::kRefused},
        {"finish above the largest total", pending, FinishOf(idle.now, pending.now, 193),
         ClaimKind::kRefused},
        {"finish at the largest loss", pending, FinishOf(idle.now, pending.now, -192),
         ClaimKind::kFinish},
        {"finish off a whole result", pending, with(finish, [](GameRecord& r) { r.rating += 0.1; }),
         ClaimKind::kRefused},
        {"restart while pending", pending, StartOf(pending.now), ClaimKind::kStart},
        {"going back", pending, idle.now, ClaimKind::kRefused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeClaim(c.stored, c.claim).kind, c.kind) << c.name;
}

TEST(GameRecordClaims, RatingsReadBackWithTenDecimalsStillMatch) {
    StoredGameRecord stored;
    // The rating 1/3 has no exact decimal form. Rounding it to ten decimals gives a start rating
    // slightly off the computed one, and the claim must still be accepted.
    stored.now = GameRecord{7, 60, 1.0 / 3.0, 0, 7, 60, 0, "#"};
    GameRecord start = StartOf(stored.now);
    start.rating = std::round(start.rating * 1e10) / 1e10;
    EXPECT_EQ(JudgeClaim(stored, start).kind, ClaimKind::kStart);
}

} // namespace
} // namespace zorvan::club
