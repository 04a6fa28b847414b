// The fast search against the plain reference search over seeded random positions: every slot
// value, every sum and every chosen slot must agree.
#include "computer/player.h"
#include "tests/computer/reference_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace zorvan {
namespace {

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

// `n` cards for player 1; player 2 holds n, or n - 1 and has led a card.
RandomCase MakeCase(Random& rng, GameKind game, bool orderMode, int n, bool table, int samples) {
    std::array<int, 32> deck{};
    for (int i = 0; i < 32; ++i)
        deck[i] = i;
    for (int i = 31; i > 0; --i)
        std::swap(deck[i], deck[UniformBelow(rng, i + 1)]);
    RandomCase c;
    c.Pos.Game = game;
    c.Pos.OrderMode = orderMode;
    CardMask own = 0, other = 0;
    int k = 0;
    for (int i = 0; i < n; ++i)
        own |= CardMask{1} << deck[k++];
    const int otherCount = table ? n - 1 : n;
    if (table) c.Pos.Table = CardOfBit(deck[k++]);
    for (int i = 0; i < otherCount; ++i)
        other |= CardMask{1} << deck[k++];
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

std::string Describe(const SearchPosition& p) {
    std::string s = "game " + std::to_string(p.Game) + (p.OrderMode ? " ordered" : "") + " own";
    for (int i = 1; i <= kHandSlots; ++i)
        s += " " + p.Own[i].Utf8();
    s += " other";
    for (int i = 1; i <= kHandSlots; ++i)
        s += " " + p.Other[i].Utf8();
    return s + " table " + p.Table.Utf8();
}

void ExpectSame(Solver& solver, const RandomCase& c, bool tableFlag) {
    const SlotValues fast = solver.Solve(c.Pos);
    const reference::Values ref = reference::Search(c.Pos, tableFlag);
    for (int s = 1; s <= kHandSlots; ++s)
        ASSERT_EQ(fast.Value[s], ref.Value[s]) << "slot " << s << " of " << Describe(c.Pos);
    ASSERT_EQ(fast.Best, ref.Best) << Describe(c.Pos);

    const SampleSums sums = SumOverSamples(solver, c.Pos, c.Samples);
    const reference::Sums refSums = reference::SearchSamples(c.Pos, c.Samples, tableFlag);
    for (int s = 1; s <= kHandSlots; ++s)
        ASSERT_EQ(sums.Sum[s], refSums.Sum[s]) << "sum of slot " << s << " of " << Describe(c.Pos);
    ASSERT_EQ(sums.Best, refSums.Best) << Describe(c.Pos);
}

// Short hands in bulk: every game, both order modes, leading and following.
TEST(Differential, ThousandsOfShortHands) {
    Random rng(20261212);
    Solver solver;
    int cases = 0;
    for (int game = 1; game <= kGameCount; ++game)
        for (int order = 0; order < 2; ++order)
            for (int table = 0; table < 2; ++table)
                for (int n = 1; n <= 6; ++n)
                    for (int rep = 0; rep < 20; ++rep) {
                        const RandomCase c = MakeCase(rng, GameKind(game), order, n, table, 3);
                        ExpectSame(solver, c, rep % 2 == 0);
                        ++cases;
                    }
    EXPECT_GT(cases, 6000);
}

// Longer hands, where the table and the cut-offs do most of their work.
TEST(Differential, LongHands) {
    Random rng(77);
    Solver solver;
    for (int game = 1; game <= kGameCount; ++game)
        for (int table = 0; table < 2; ++table)
            for (int n = 7; n <= 8; ++n) {
                const RandomCase c = MakeCase(rng, GameKind(game), game % 2, n, table, 2);
                ExpectSame(solver, c, true);
            }
}

} // namespace
} // namespace zorvan
