// The knowledge lists at each moment of a deal that feeds them.
#include "computer/knowledge.h"
#include "tests/computer/test_util.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace zorvan {
namespace {

using testing::C;
using testing::HandOf;

bool Absent(const Knowledge& k, const char* c) {
    return k.AbsentMask() & MaskOf(C(c));
}
bool Present(const Knowledge& k, const char* c) {
    return k.PresentMask() & MaskOf(C(c));
}

TEST(Knowledge, ListsFillTheFirstFreeEntryOnce) {
    Knowledge k;
    k.AddAbsent(C("9к"));
    k.AddAbsent(C("Тп"));
    k.AddAbsent(C("9к"));
    EXPECT_EQ(k.Absent()[0], C("9к"));
    EXPECT_EQ(k.Absent()[1], C("Тп"));
    EXPECT_TRUE(k.Absent()[2].IsEmpty());
    k.AddPresent(C("Кч"));
    k.AddPresent(C("Кб"));
    k.RemovePresent(C("Кч"));
    EXPECT_TRUE(k.Present()[0].IsEmpty());
    k.AddPresent(C("Кп")); // the freed entry is reused
    EXPECT_EQ(k.Present()[0], C("Кп"));
    k.Reset();
    EXPECT_EQ(k.AbsentMask(), 0u);
    EXPECT_EQ(k.PresentMask(), 0u);
}

TEST(Knowledge, PlayedCardsAndShownVoids) {
    Knowledge k;
    k.CardPlayed(1, C("9к"), Card::Empty(), kNoTricks);
    EXPECT_TRUE(Absent(k, "9к"));
    // Player 2 follows suit: only that card is learnt.
    k.CardPlayed(2, C("Вк"), C("9к"), kNoTricks);
    EXPECT_TRUE(Absent(k, "Вк"));
    EXPECT_FALSE(Absent(k, "Тк"));
    // Player 2 discards on a diamond: no diamond, and no Zorvan (he would have had to play it).
    k.CardPlayed(1, C("7б"), Card::Empty(), kNoTricks);
    k.CardPlayed(2, C("Тп"), C("7б"), kNoTricks);
    for (const char* c : {"8б", "9б", "1б", "Вб", "Дб", "Кб", "Тб"})
        EXPECT_TRUE(Absent(k, c)) << c;
    EXPECT_TRUE(Absent(k, "Кч"));
    EXPECT_FALSE(Absent(k, "Дп"));
}

TEST(Knowledge, DiscardingTheZorvanKeepsItsSuit) {
    Knowledge k;
    k.AddPresent(kZorvan);
    k.CardPlayed(2, kZorvan, C("7п"), kNoZorvan);
    EXPECT_FALSE(Present(k, "Кч"));
    EXPECT_TRUE(Absent(k, "Кч"));
    EXPECT_TRUE(Absent(k, "Тп"));
    EXPECT_FALSE(Absent(k, "Тч"));
}

TEST(Knowledge, HeartLedWhereHeartsMayNotBeLedShowsAHandOfHearts) {
    Knowledge k;
    k.CardPlayed(2, C("9ч"), Card::Empty(), kNoHearts);
    EXPECT_TRUE(Absent(k, "Тп"));
    EXPECT_TRUE(Absent(k, "7б"));
    EXPECT_FALSE(Absent(k, "Тч"));
    Knowledge free;
    free.CardPlayed(2, C("9ч"), Card::Empty(), kNoTricks);
    EXPECT_FALSE(Absent(free, "Тп"));
}

TEST(Knowledge, FirstHalfPlayedNotesTheComputersHand) {
    Knowledge k;
    k.FirstHalfPlayed(HandOf("7к 9б Кп Кч"));
    for (const char* c : {"7к", "9б", "Кп", "Кч"})
        EXPECT_TRUE(Absent(k, c)) << c;
}

TEST(Knowledge, ZorvanAnnouncement) {
    Knowledge k;
    k.OpponentHoldsZorvan();
    EXPECT_TRUE(Present(k, "Кч"));
    k.CardPlayed(2, kZorvan, Card::Empty(), kNoZorvan);
    EXPECT_FALSE(Present(k, "Кч"));
}

// After a throw-in both first-half hands have left play, and the counted cards the computer
// does not hold in the second half are with player 2.
TEST(Knowledge, ThrowIn) {
    struct Row {
        GameKind Game;
        const char* Own;
        std::vector<const char*> Present;
    };
    const std::vector<Row> rows = {
        {kNoBoys, "Кк 7п 8п 9п 1п Вп Дп Тп", {"Кч", "Кб", "Кп"}},
        {kTakeGirls, "Дч Дб 7к 8к 9к 1к Вк Тк", {"Дк", "Дп"}},
        {kNoHearts, "7ч 8ч Кч 7к 8к 9к 1к Вк", {"9ч", "1ч", "Вч", "Дч", "Тч"}},
        {kTakeZorvan, "7ч 8ч 9ч 7к 8к 9к 1к Вк", {"Кч"}},
        {kNoZorvan, "Кч 8ч 9ч 7к 8к 9к 1к Вк", {}},
    };
    for (const Row& row : rows) {
        Knowledge k;
        k.FirstHalfThrownIn(HandOf("7б 8б 9б 1б"), HandOf("Вб Тб"));
        EXPECT_TRUE(Absent(k, "1б"));
        EXPECT_TRUE(Absent(k, "Тб")); // player 2's thrown-in card
        k.SecondHalfDealtAfterThrowIn(HandOf(row.Own), row.Game);
        EXPECT_EQ(std::popcount(k.PresentMask()), static_cast<int>(row.Present.size()))
            << int(row.Game);
        for (const char* c : row.Present)
            EXPECT_TRUE(Present(k, c)) << c;
    }
}

TEST(Knowledge, ThrowInListsTheCountedCardsInTheirOrder) {
    Knowledge k;
    k.FirstHalfThrownIn(HandOf("7б"), HandOf("8б"));
    k.SecondHalfDealtAfterThrowIn(HandOf("7п 8п 9п 1п Вп Дп Тп 7к"), kTakeBoys);
    const char* const kings[] = {"Кч", "Кб", "Кк", "Кп"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(k.Present()[i], C(kings[i])) << i;
}

// What the strong level reads beside the lists: the announcement lasts while the first half is
// played, the record of cards one half.
TEST(Knowledge, AnnouncementAndCardsOfTheHalf) {
    const struct {
        GameKind Game;
        const char* Cards;
    } games[] = {
        {kNoBoys, "Кч Кб Кк Кп"},
        {kTakeGirls, "Дч Дб Дк Дп"},
        {kNoHearts, "7ч 8ч 9ч 1ч Вч Дч Кч Тч"},
        {kTakeZorvan, "Кч"},
        {kNoTricks, ""},
        {kTakeAll, ""},
    };
    for (const auto& g : games) {
        for (bool holds : {true, false}) {
            Knowledge k;
            k.OpponentAnnounced(g.Game, holds);
            const CardMask said = MaskOf(HandOf(g.Cards));
            EXPECT_EQ(k.AnnouncedHeld(), holds ? said : 0u) << int(g.Game);
            EXPECT_EQ(k.AnnouncedLacking(), holds ? 0u : said) << int(g.Game);
            EXPECT_EQ(k.AbsentMask() | k.PresentMask(), 0u) << "the lists stay as they are";
        }
    }

    Knowledge k;
    k.OpponentAnnounced(kNoHearts, true);
    k.CardPlayed(1, C("7к"), Card::Empty(), kNoHearts);
    k.CardPlayed(2, C("Тк"), C("7к"), kNoHearts);
    ASSERT_EQ(k.HalfPlays().size(), 2u);
    EXPECT_EQ(k.HalfPlays()[1].Player, 2);
    EXPECT_EQ(k.HalfPlays()[1].Played, C("Тк"));
    EXPECT_EQ(k.HalfPlays()[1].Led, C("7к"));
    // Sixteen cards end the first half: the next one starts the record of the second.
    for (int i = 2; i < 16; ++i)
        k.CardPlayed(1 + i % 2,
                     Card{static_cast<std::uint8_t>(1 + i / 2), i % 2 ? kSpades : kDiamonds},
                     Card::Empty(), kNoHearts);
    EXPECT_EQ(k.HalfPlays().size(), 16u);
    EXPECT_NE(k.AnnouncedHeld(), 0u);
    k.CardPlayed(1, C("Тч"), Card::Empty(), kNoHearts);
    ASSERT_EQ(k.HalfPlays().size(), 1u);
    EXPECT_EQ(k.HalfPlays()[0].Played, C("Тч"));
    EXPECT_EQ(k.AnnouncedHeld(), 0u);

    // A thrown-in first half takes its announcement with it.
    Knowledge thrown;
    thrown.OpponentAnnounced(kNoBoys, false);
    thrown.FirstHalfThrownIn(HandOf("7б"), HandOf("8б"));
    EXPECT_EQ(thrown.AnnouncedLacking(), 0u);
    EXPECT_TRUE(thrown.HalfPlays().empty());
}

} // namespace
} // namespace zorvan
