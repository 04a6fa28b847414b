// The strong level: it reads no more of the deal than the standard one, takes the announcement
// as fact and believes most in the hands that explain the cards player 2 chose.
#include "computer/weighed_samples.h"
#include "tests/computer/test_util.h"

#include <gtest/gtest.h>

#include <bit>

namespace zorvan {
namespace {

using testing::C;
using testing::HandOf;

// Game 1: the computer led "9п" and player 2 took it with the ace; now he has led "Вб".
CardPosition AfterAceOnNine(Knowledge& k) {
    k.FirstHalfPlayed(HandOf("9п 7к 8к 9к 7б 8б 9б 7ч"));
    k.CardPlayed(1, C("9п"), Card::Empty(), kNoTricks);
    k.CardPlayed(2, C("Тп"), C("9п"), kNoTricks);
    k.CardPlayed(2, C("Вб"), Card::Empty(), kNoTricks);
    CardPosition pos;
    pos.Game = kNoTricks;
    pos.TrickNo = 2;
    pos.Own = HandOf("7к 8к 9к 7б 8б 9б 7ч");
    pos.Table = C("Вб");
    pos.OpponentCount = 6;
    return pos;
}

TEST(StrongLevel, NeverReadsTheHiddenHand) {
    ComputerPlayer first({.Level = ComputerLevel::kStrong});
    ComputerPlayer second({.Level = ComputerLevel::kStrong});
    CardPosition a = AfterAceOnNine(first.Knowledge());
    CardPosition b = AfterAceOnNine(second.Knowledge());
    a.Opponent = HandOf("7п 8п 1п Вп Дп Кп");
    b.Opponent = HandOf("1к Вк Дк Кк Тк Тб");
    Random ra(5), rb(5);
    const CardChoice ca = first.ChooseCard(a, ra);
    const CardChoice cb = second.ChooseCard(b, rb);
    EXPECT_FALSE(ca.Exact);
    EXPECT_GT(ca.Samples, 0);
    EXPECT_EQ(ca.Slot, cb.Slot);
    EXPECT_EQ(ca.Values, cb.Values);
    EXPECT_EQ(ca.Samples, cb.Samples);
}

TEST(StrongLevel, AnnouncementsBindEverySample) {
    const struct {
        const char* Name;
        GameKind Game;
        bool Holds;
        const char* HePlayed; // "" for nothing yet
        CardMask MustMeet;    // every sample holds one of these
        CardMask MayNotHold;
    } cases[] = {
        {"no hearts", kNoHearts, false, "", 0, SuitMask(kHearts)},
        {"no boys", kTakeBoys, false, "", 0, 0x40404040u},
        {"boys held", kNoBoys, true, "", 0x40404040u, 0},
        // Once he has played a king, the rest of his hand is free of the announcement.
        {"boys held and one played", kNoBoys, true, "Кб", 0, 0},
    };
    Solver solver;
    for (const auto& c : cases) {
        Knowledge k;
        k.OpponentAnnounced(c.Game, c.Holds);
        k.FirstHalfPlayed(HandOf("7к 8к 9к 1к 7п 8п 9п 1п"));
        CardPosition pos;
        pos.Game = c.Game;
        pos.Own = HandOf("7к 8к 9к 1к 7п 8п 9п 1п");
        pos.OpponentCount = 8;
        if (*c.HePlayed) {
            k.CardPlayed(2, C(c.HePlayed), Card::Empty(), c.Game);
            pos.Table = C(c.HePlayed);
            pos.OpponentCount = 7;
        }
        Random rng(9);
        const std::vector<WeighedHand> hands = DrawWeighedHands(k, pos, {200}, rng, solver);
        ASSERT_GT(hands.size(), 100u) << c.Name;
        bool withoutAKing = false;
        for (const WeighedHand& h : hands) {
            const CardMask m = MaskOf(h.Cards);
            EXPECT_EQ(std::popcount(m), pos.OpponentCount) << c.Name;
            EXPECT_EQ(m & (MaskOf(pos.Own) | MaskOf(pos.Table)), 0u) << c.Name;
            EXPECT_EQ(m & c.MayNotHold, 0u) << c.Name;
            if (c.MustMeet) {
                EXPECT_NE(m & c.MustMeet, 0u) << c.Name;
            }
            withoutAKing = withoutAKing || !(m & 0x40404040u);
        }
        if (*c.HePlayed) {
            EXPECT_TRUE(withoutAKing) << c.Name;
        }
    }
}

// He took "9п" with the ace. With a smaller spade he could have ducked, so the hands that hold
// one explain his card worse than the hands in which the ace was his only spade.
TEST(StrongLevel, HandsThatExplainHisCardWeighMore) {
    ComputerPlayer player({.Level = ComputerLevel::kStrong});
    const CardPosition pos = AfterAceOnNine(player.Knowledge());
    Random rng(4);
    const std::vector<WeighedHand> hands =
        DrawWeighedHands(player.Knowledge(), pos, {400}, rng, player.GetSolver());
    double couldDuck = 0, forced = 0;
    int ducks = 0, forceds = 0;
    for (const WeighedHand& h : hands) {
        EXPECT_GT(h.Weight, 0.0);
        EXPECT_LE(h.Weight, 1.0);
        const CardMask spades = MaskOf(h.Cards) & SuitMask(kSpades);
        if (spades & MaskOf(HandOf("7п 8п"))) {
            couldDuck += h.Weight;
            ++ducks;
        } else if (!spades) {
            forced += h.Weight;
            ++forceds;
            EXPECT_EQ(h.Weight, 1.0) << "the ace was forced: nothing to hold against the hand";
        }
    }
    ASSERT_GT(ducks, 20);
    ASSERT_GT(forceds, 20);
    EXPECT_LT(couldDuck / ducks, 0.95 * forced / forceds);
}

// Game 1, player 1 to lead "9п Дб 7к". Against "8п 9к Тк" the spade is best (values 1, -1,
// -1), against "Кб 8б 9к" the diamond (-3, 1, -1): the weights choose between them.
TEST(StrongLevel, WeightsDecideTheCard) {
    SearchPosition pos;
    pos.Game = kNoTricks;
    pos.Own = HandOf("9п Дб 7к");
    const Hand spadeHand = HandOf("8п 9к Тк");
    const Hand diamondHand = HandOf("Кб 8б 9к");
    const struct {
        const char* Name;
        double SpadeWeight, DiamondWeight;
        std::array<int, 3> Sums; // slots 1..3: the weighed means times the two hands
        int Best;
    } cases[] = {
        {"equal", 1, 1, {-2, 0, -2}, 2},
        {"the spade hand likelier", 1, 0.05, {2, -2, -2}, 1},
        {"the diamond hand likelier", 0.05, 1, {-6, 2, -2}, 2},
    };
    Solver solver;
    for (const auto& c : cases) {
        const WeighedHand hands[] = {{spadeHand, c.SpadeWeight}, {diamondHand, c.DiamondWeight}};
        const SampleSums sums = WeighedSums(solver, pos, hands);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(sums.Sum[s], c.Sums[s - 1]) << c.Name << " slot " << s;
        EXPECT_EQ(sums.Sum[4], kUnsearched);
        EXPECT_EQ(sums.Best, c.Best) << c.Name;
        EXPECT_EQ(sums.Rating, sums.Sum[c.Best]) << c.Name;
    }
}

} // namespace
} // namespace zorvan
