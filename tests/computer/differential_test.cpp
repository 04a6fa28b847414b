// The player's search against the plain reference search over seeded random positions: every
// slot value, every sum over sampled hands, every chosen slot and every game rating must agree.
#include "computer/player.h"
#include "tests/computer/test_util.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace zorvan {
namespace {

using testing::ForReference;

struct RandomCase {
    SearchPosition Pos;
    std::vector<Hand> Samples; // player 2's possible hands for the sampling comparison
};

Hand HandFromMask(CardMask m) {
    Hand h{};
    int slot = 1;
    for (; m; m &= m - 1)
        h[slot++] = CardOfBit(std::countr_zero(m));
    return h;
}

// `n` cards for player 1; player 2 holds n, or n - 1 and has led a card he may lead.
RandomCase MakeCase(Random& rng, GameKind game, bool orderMode, int n, bool table, int samples) {
    RandomCase c;
    CardMask own = 0, other = 0;
    const int otherCount = table ? n - 1 : n;
    for (;;) {
        std::array<int, 32> deck{};
        for (int i = 0; i < 32; ++i)
            deck[i] = i;
        for (int i = 31; i > 0; --i)
            std::swap(deck[i], deck[UniformBelow(rng, i + 1)]);
        c.Pos = SearchPosition{};
        c.Pos.Game = game;
        c.Pos.OrderMode = orderMode;
        own = other = 0;
        int k = 0;
        for (int i = 0; i < n; ++i)
            own |= CardMask{1} << deck[k++];
        if (table) c.Pos.Table = CardOfBit(deck[k++]);
        for (int i = 0; i < otherCount; ++i)
            other |= CardMask{1} << deck[k++];
        // Player 2 leads a heart only where he may.
        if (!table || c.Pos.Table.suit != kHearts || !HeartLeadForbidden(game) ||
            !(other & ~SuitMask(kHearts)))
            break;
    }
    c.Pos.Own = HandFromMask(own);
    SortHand(c.Pos.Own);
    c.Pos.Other = HandFromMask(other);
    SortHand(c.Pos.Other);
    c.Pos.Score1 = UniformBelow(rng, 41) - 20;
    c.Pos.Score2 = UniformBelow(rng, 41) - 20;
    const CardMask unseen = ~(own | MaskOf(c.Pos.Table));
    for (int i = 0; i < samples; ++i) {
        Hand h;
        DrawSample(0, unseen, otherCount, rng, h);
        c.Samples.push_back(h);
    }
    return c;
}

std::string Cards(const Hand& h) {
    std::string s;
    for (int i = 1; i <= kHandSlots; ++i)
        if (!h[i].IsEmpty()) s += (s.empty() ? "" : ",") + h[i].Utf8();
    return s;
}

// The position as a `zorvan-tool engine` command, ready to be looked at again.
std::string Describe(const SearchPosition& p) {
    return "solve game=" + std::to_string(p.Game) + " order=" + (p.OrderMode ? "1" : "0") +
           " p1=" + Cards(p.Own) + " p2=" + Cards(p.Other) +
           " table=" + (p.Table.IsEmpty() ? "-" : p.Table.Utf8()) +
           " score1=" + std::to_string(p.Score1) + " score2=" + std::to_string(p.Score2);
}

void ExpectSameValues(Solver& solver, const SearchPosition& pos) {
    const SlotValues fast = solver.Solve(pos);
    const reference::Values ref = reference::Search(ForReference(pos));
    for (int s = 1; s <= kHandSlots; ++s)
        ASSERT_EQ(fast.Value[s], ref.Value[s]) << "slot " << s << " of " << Describe(pos);
    ASSERT_EQ(fast.Best, ref.Best) << Describe(pos);
}

void ExpectSameSums(Solver& solver, const RandomCase& c) {
    const SampleSums sums = SumOverSamples(solver, c.Pos, c.Samples);
    const reference::Sums ref = reference::SearchSamples(ForReference(c.Pos), c.Samples);
    for (int s = 1; s <= kHandSlots; ++s)
        ASSERT_EQ(sums.Sum[s], ref.Sum[s]) << "sum of slot " << s << " of " << Describe(c.Pos);
    ASSERT_EQ(sums.Best, ref.Best) << Describe(c.Pos);
}

// Short hands in bulk: every game, both order modes, leading and following, with samples.
TEST(Differential, ShortHands) {
    Random rng(20261212);
    Solver solver;
    for (int game = 1; game <= kGameCount; ++game)
        for (int order = 0; order < 2; ++order)
            for (int table = 0; table < 2; ++table)
                for (int n = 1; n <= 7; ++n)
                    for (int rep = 0; rep < 16; ++rep) {
                        const RandomCase c = MakeCase(rng, GameKind(game), order, n, table, 3);
                        ASSERT_NO_FATAL_FAILURE(ExpectSameValues(solver, c.Pos));
                        ASSERT_NO_FATAL_FAILURE(ExpectSameSums(solver, c));
                    }
}

// Full halves, where the table, the cut-offs and the equivalent cards do most of their work:
// eight cards each with player 1 to lead, and eight against seven after player 2's lead.
TEST(Differential, FullHalves) {
    Random rng(1111);
    Solver solver;
    for (int game = 1; game <= kGameCount; ++game)
        for (int order = 0; order < 2; ++order)
            for (int table = 0; table < 2; ++table)
                for (int rep = 0; rep < 36; ++rep) {
                    const RandomCase c = MakeCase(rng, GameKind(game), order, 8, table, 0);
                    ASSERT_NO_FATAL_FAILURE(ExpectSameValues(solver, c.Pos));
                }
}

// The ratings of an order are sums over sampled first-half hands, one set per option.
TEST(Differential, GameRatings) {
    Random rng(31);
    Solver solver;
    for (int rep = 0; rep < 4; ++rep) {
        const RandomCase deal = MakeCase(rng, kNoTricks, true, 8, false, 0);
        std::array<std::vector<Hand>, 8> drawn;
        const CardMask unseen = ~MaskOf(deal.Pos.Own);
        const GameChoice fast = RateGames(solver, deal.Pos.Own, GamesUsedSet{}, [&](int option) {
            for (int i = 0; i < 4; ++i) {
                Hand h;
                DrawSample(0, unseen, kHandSlots, rng, h);
                drawn[option].push_back(h);
            }
            return drawn[option];
        });
        for (int option : {1, 2, 3, 4, 5, 7}) {
            reference::Position pos = ForReference(deal.Pos);
            pos.Score1 = pos.Score2 = 0;
            pos.Game = option == 7 ? kTakeTricks : GameKind(option);
            const reference::Sums ref = reference::SearchSamples(pos, drawn[option]);
            const int rating = ref.Sum[ref.Best];
            // "Take tricks" is worth three times a negative game, so it is rated by a third.
            const int expected = option == 7 ? static_cast<int>(std::lrint(rating / 3.0)) : rating;
            EXPECT_EQ(fast.Ratings[option], expected)
                << "option " << option << " p1=" << Cards(deal.Pos.Own);
        }
    }
}

} // namespace
} // namespace zorvan
