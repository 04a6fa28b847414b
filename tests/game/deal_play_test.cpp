#include "game/deal_play.h"

#include "fixtures.h"
#include "game/perft.h"
#include "game/rules.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using test::C;
using test::FromDeckText;
using test::SlotOf;
using test::WithHands;

// Sevens to tens in deck 1..16, jacks to aces in 17..32: no king or queen in the first half.
constexpr const char* kLowFirstHalf = "7ч,7б,7к,7п,8ч,8б,8к,8п,9ч,9б,9к,9п,1ч,1б,1к,1п,"
                                      "Вч,Вб,Вк,Вп,Дч,Дб,Дк,Дп,Кч,Кб,Кк,Кп,Тч,Тб,Тк,Тп";

// Plays the lowest legal slot for both players until the trick is complete.
TrickOutcome PlayLowestTrick(DealPlay& deal) {
    TrickOutcome outcome;
    for (int card = 0; card < 2; ++card) {
        const std::uint16_t mask = LegalSlotMask(deal.State, PlayerToMove(deal), deal.Game);
        int slot = 1;
        while (slot <= kHandSlots && !(mask & (1u << slot)))
            ++slot;
        bool played = false;
        outcome = PlayTrickCard(deal, slot, &played);
        if (!played) ADD_FAILURE() << "no legal card for player " << PlayerToMove(deal);
    }
    return outcome;
}

TEST(DealPlay, NoBoysInTheFirstHalfThrowsItIn) {
    DealPlay deal;
    deal.State = FromDeckText(kLowFirstHalf);
    StartDeal(deal, 2, kNoBoys, false);
    const Announcements a = AnnounceAndThrowIn(deal);
    EXPECT_EQ(a.Items[0].Text, "No Boys");
    EXPECT_EQ(a.Items[1].Text, "No Boys");
    EXPECT_TRUE(deal.ThrownIn);
    EXPECT_FALSE(deal.SecondHalfDealt);
    EXPECT_EQ(deal.State.DeckPos, kDeckPosStockEmpty);
    EXPECT_EQ(deal.State.Leader, 2);
    EXPECT_EQ(PlayerToMove(deal), 2);
    // The first leader received deck 17, 19, ... (the jacks and queens of hearts and clubs).
    EXPECT_TRUE(CardInHand(deal.State.Hands[2], C("Вч")));
    EXPECT_TRUE(CardInHand(deal.State.Hands[1], C("Вб")));
    for (int trick = 9; !deal.Over; ++trick) {
        ASSERT_LE(trick, 16);
        EXPECT_EQ(deal.TrickNo, trick);
        ASSERT_TRUE(PlayLowestTrick(deal).Complete);
        GatherTrick(deal);
    }
    EXPECT_EQ(deal.DealScore[1] + deal.DealScore[2], -16);
}

TEST(DealPlay, GameWithoutAnnouncementsKeepsTheFirstHalf) {
    DealPlay deal;
    deal.State = FromDeckText(kLowFirstHalf);
    StartDeal(deal, 1, kNoTwoLast, false);
    EXPECT_EQ(AnnounceAndThrowIn(deal).Count, 0);
    EXPECT_FALSE(deal.ThrownIn);
    int lastPoints = 0;
    for (int trick = 1; trick <= 8; ++trick) {
        const TrickOutcome t = PlayLowestTrick(deal);
        ASSERT_TRUE(t.Complete);
        EXPECT_EQ(t.Points, trick == 8 ? -8 : 0) << trick;
        lastPoints = t.Winner;
        EXPECT_FALSE(GatherTrick(deal));
    }
    // The winner of trick 8 leads and receives the first card of the stock.
    EXPECT_TRUE(deal.SecondHalfDealt);
    EXPECT_EQ(deal.State.Leader, lastPoints);
    EXPECT_TRUE(CardInHand(deal.State.Hands[lastPoints], C("Вч")));
    EXPECT_EQ(deal.State.DeckPos, kDeckPosStockEmpty);
}

TEST(DealPlay, FourthQueenEndsTheDealInTheFirstHalf) {
    DealPlay deal;
    deal.State = WithHands({"Дп", "7к", "8б"}, {"Тп", "8к", "9б"}, 1);
    deal.Game = kNoGirls;
    deal.TrickNo = 6;
    deal.DealScore = {0, -12, 0};
    ASSERT_TRUE(PlayTrickCard(deal, SlotOf(deal.State.Hands[1], C("Дп"))).Winner == 0);
    const TrickOutcome t = PlayTrickCard(deal, SlotOf(deal.State.Hands[2], C("Тп")));
    EXPECT_EQ(t.Winner, 2);
    EXPECT_EQ(t.Points, -4);
    EXPECT_TRUE(GatherTrick(deal));
    EXPECT_TRUE(deal.EndedEarly);
    EXPECT_EQ(deal.State.DeckPos, kDeckPosFirstHalfDealt) << "the stock is never dealt";
}

TEST(DealPlay, IllegalCardChangesNothing) {
    DealPlay deal;
    deal.State = WithHands({"9п"}, {"7б", "Кч"}, 1);
    deal.Game = kTakeTricks;
    PlayTrickCard(deal, 1);
    const DealState before = deal.State;
    bool played = true;
    const TrickOutcome t = PlayTrickCard(deal, SlotOf(deal.State.Hands[2], C("7б")), &played);
    EXPECT_FALSE(played);
    EXPECT_FALSE(t.Complete);
    EXPECT_EQ(deal.State.Hands, before.Hands);
    EXPECT_EQ(deal.State.TrickLen, 2);
    EXPECT_TRUE(PlayTrickCard(deal, SlotOf(deal.State.Hands[2], C("Кч")), &played).Complete);
    EXPECT_TRUE(played);
}

// Numbers of legal card sequences of a first half. The decks are written out, so the counts
// depend only on the rules: a change in legality, winner, gathering or early end moves them.
TEST(Perft, FirstHalfSequences) {
    struct Case {
        const char* name;
        const char* deck;
        GameKind game;
        int leader;
        std::uint64_t sequences;
    };
    constexpr const char* kDeckA = "1б,Кк,Тч,9б,Вп,9к,Дб,7п,8к,Дч,1ч,Дк,8п,8б,Кб,7б,"
                                   "Вк,7к,8ч,Вб,Дп,1к,9п,Тп,1п,Тб,Кч,Тк,Кп,7ч,Вч,9ч";
    constexpr const char* kDeckB = "Дк,Вп,Дб,9к,Дч,Кч,Вб,7б,1б,Кк,Вк,9б,Тп,Тк,Тб,1к,"
                                   "Тч,9ч,8б,7ч,Кб,8ч,9п,8к,1п,Дп,7к,Вч,7п,8п,Кп,1ч";
    constexpr const char* kDeckC = "Вч,1п,7п,Кк,Вб,Вп,Кч,Дч,1к,Тк,9ч,9б,8п,Кп,Тб,7б,"
                                   "Вк,8ч,Тч,Дб,8к,7ч,Дк,9к,1б,Тп,7к,8б,1ч,Кб,Дп,9п";
    const Case cases[] = {
        {"A hearts: no heart leads", kDeckA, kNoHearts, 1, 190608},
        {"B hearts", kDeckB, kNoHearts, 1, 586272},
        {"B Zorvan: early end", kDeckB, kNoZorvan, 2, 195516},
        {"C hearts", kDeckC, kNoHearts, 2, 127136},
        {"C Zorvan: early end", kDeckC, kNoZorvan, 1, 31384},
    };
    for (const Case& c : cases) {
        DealPlay deal;
        deal.State = FromDeckText(c.deck);
        StartDeal(deal, c.leader, c.game, false);
        AnnounceAndThrowIn(deal);
        ASSERT_FALSE(deal.ThrownIn) << c.name;
        EXPECT_EQ(CountHalfSequences(deal), c.sequences) << c.name;
    }
}

// Player 1 holds all hearts, player 2 all spades and leads: the Zorvan is forced on the first
// trick and ends the game of the Zorvan at once, so each of the 8 leads is one sequence.
TEST(Perft, ForcedZorvanEndsAtOnce) {
    DealPlay deal;
    deal.State = WithHands({"7ч", "8ч", "9ч", "1ч", "Вч", "Дч", "Кч", "Тч"},
                           {"7п", "8п", "9п", "1п", "Вп", "Дп", "Кп", "Тп"}, 2);
    deal.Game = kNoZorvan;
    EXPECT_EQ(CountHalfSequences(deal), 8u);
    deal.Game = kTakeZorvan;
    EXPECT_EQ(CountHalfSequences(deal), 8u);
    // Down to two cards each without the early end: 2 leads, each answered by the Zorvan,
    // then the last pair: 2 sequences.
    deal.State = WithHands({"7ч", "Кч"}, {"7п", "8п"}, 2);
    deal.Game = kNoTricks;
    EXPECT_EQ(CountHalfSequences(deal), 2u);
}

} // namespace
} // namespace zorvan
