// Thousands of seeded deals played to the end with random legal cards, in every game and in
// both modes, checking the invariants that must hold whatever is played.
#include "game/deal_play.h"

#include "game/rules.h"
#include "game/scoring.h"

#include <gtest/gtest.h>

#include <random>

namespace zorvan {
namespace {

constexpr int kSeeds = 1500;

bool Counted(GameKind game, Card c) {
    switch (game) {
    case kNoBoys:
    case kTakeBoys:
        return c.rank == kKing;
    case kNoGirls:
    case kTakeGirls:
        return c.rank == kQueen;
    case kNoHearts:
    case kTakeHearts:
        return c.suit == kHearts;
    case kNoZorvan:
    case kTakeZorvan:
        return c.IsZorvan();
    default:
        return false;
    }
}

int CountedInStock(const DealPlay& deal) {
    const DealState& s = deal.State;
    int n = 0;
    if (s.DeckPos == kDeckPosFirstHalfDealt)
        for (int i = kDeckPosFirstHalfDealt; i <= kDeckSize; ++i)
            n += Counted(deal.Game, s.Deck[i]);
    return n;
}

// Counted cards not yet taken, in the hands or in the stock (called between tricks).
int CountedLeft(const DealPlay& deal) {
    int n = CountedInStock(deal);
    for (int p = 1; p <= 2; ++p)
        for (int slot = 1; slot <= kHandSlots; ++slot)
            n += Counted(deal.Game, deal.State.Hands[p][slot]);
    return n;
}

// The hand's occupied slots are exactly 1..HandCount, in the held order.
::testing::AssertionResult HandSortedAndCompact(const DealState& s, int p) {
    static constexpr int kRank[5] = {0, 3, 1, 0,
                                     2}; // held position of hearts, diamonds, clubs, spades
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        const Card c = s.Hands[p][slot];
        if (c.IsEmpty() != (slot > s.HandCount[p]))
            return ::testing::AssertionFailure() << "player " << p << " slot " << slot;
        if (slot > 1 && !c.IsEmpty()) {
            const Card prev = s.Hands[p][slot - 1];
            const int a = kRank[prev.suit] * 16 + prev.rank, b = kRank[c.suit] * 16 + c.rank;
            if (a >= b) return ::testing::AssertionFailure() << "unsorted at slot " << slot;
        }
    }
    return ::testing::AssertionSuccess();
}

int ExpectedDealTotal(const DealPlay& deal) {
    const GameKind g = deal.Game;
    if (g == kNoAll) return -96;
    if (g == kTakeAll) return 96;
    if (g == kTakeTricks && deal.OrderMode) return 48;
    // Only the last trick of the deal counts once the first half is thrown in.
    const int total = (g == kNoTwoLast || g == kTakeTwoLast) && deal.ThrownIn ? 8 : 16;
    return IsNegativeGame(g) ? -total : total;
}

void PlayRandomDeal(std::uint64_t seed, GameKind game, bool orderMode) {
    SCOPED_TRACE(::testing::Message()
                 << "seed " << seed << " game " << int(game) << " ordered " << orderMode);
    std::mt19937_64 gen(seed * 31 + game * 2 + orderMode);
    DealPlay deal;
    Shuffle(deal.State, gen);
    std::array<int, kDeckSize + 1> seen{};
    for (int i = 1; i <= kDeckSize; ++i)
        ++seen[deal.State.Deck[i].Number()];
    for (int n = 1; n <= kDeckSize; ++n)
        ASSERT_EQ(seen[n], 1) << "card " << n;

    StartDeal(deal, 1 + UniformBelow(gen, 2), game, orderMode);
    const int inFirstHalf = CountedLeft(deal) - CountedInStock(deal);
    AnnounceAndThrowIn(deal);
    if (HasAnnouncements(game)) {
        ASSERT_EQ(deal.ThrownIn, inFirstHalf == 0);
    }
    // The games without announcements never throw in by themselves; a few forced throw-ins
    // of the two-last games check their scoring.
    if ((game == kNoTwoLast || game == kTakeTwoLast) && UniformBelow(gen, 4) == 0)
        ThrowInFirstHalf(deal);
    int tricks = 0;
    while (!deal.Over) {
        ASSERT_LT(++tricks, 17);
        for (int card = 0; card < 2; ++card) {
            const int player = PlayerToMove(deal);
            const std::uint16_t mask = LegalSlotMask(deal.State, player, game);
            ASSERT_NE(mask, 0) << "no legal card for player " << player;
            int slots[kHandSlots], n = 0;
            for (int s = 1; s <= kHandSlots; ++s)
                if (mask & (1u << s)) slots[n++] = s;
            bool played = false;
            PlayTrickCard(deal, slots[UniformBelow(gen, n)], &played);
            ASSERT_TRUE(played);
            ASSERT_TRUE(HandSortedAndCompact(deal.State, player));
        }
        const int before1 = deal.DealScore[1], before2 = deal.DealScore[2];
        const bool halfEnds = deal.State.HandCount[1] == 0;
        const bool lastOfDeal = halfEnds && deal.State.DeckPos != kDeckPosFirstHalfDealt;
        GatherTrick(deal);
        // The deal ends early exactly when every counted card has been taken, and never in
        // the games that count tricks or everything, nor for rewards in ordered mode.
        const bool allTaken = CountedLeft(deal) == 0;
        const bool mayEndEarly = (game >= kNoBoys && game <= kNoZorvan) ||
                                 (!orderMode && game >= kTakeBoys && game <= kTakeZorvan);
        ASSERT_EQ(deal.EndedEarly, mayEndEarly && allTaken && !lastOfDeal);
        ASSERT_EQ(deal.Over, lastOfDeal || deal.EndedEarly);
        ASSERT_TRUE(deal.DealScore[1] == before1 || deal.DealScore[2] == before2)
            << "only the winner scores";
        if (!deal.Over && halfEnds) {
            ASSERT_EQ(deal.State.DeckPos, kDeckPosStockEmpty);
        }
    }
    EXPECT_EQ(deal.DealScore[1] + deal.DealScore[2], ExpectedDealTotal(deal));
}

TEST(RandomDeals, InvariantsHoldInEveryGameAndMode) {
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
        for (GameKind game = 1; game <= kGameCount; ++game)
            for (bool orderMode : {false, true}) {
                PlayRandomDeal(seed, game, orderMode);
                if (::testing::Test::HasFatalFailure()) return;
            }
}

} // namespace
} // namespace zorvan
