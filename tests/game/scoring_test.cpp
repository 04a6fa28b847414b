/*
 * Checks the scoring rules as tables. It covers the points one trick adds in every game, when a
 * deal may stop early, how many deals a match has under each rule set, and how a finished deal is
 * added to the match and which sound it earns. The "no" games run negative as cards are taken, and
 * the "take" games run positive.
 */
#include "game/scoring.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using test::C;

// TrickPoints adds one trick's worth to the running score and returns the new total. A
// handCountAfter of 0 marks the last trick of a half, which the two-last games and the all games
// count. For example, in the no-all game the last trick goes from −10 to −19, and a lone Zorvan
// costs 22 plus the 1 the trick itself costs.
TEST(TrickPoints, EveryGame) {
    struct Case {
        const char* name;
        GameKind game;
        const char* first;
        const char* second;
        int handCountAfter;
        // Only take tricks reads this flag in these rows, where a trick is worth 3 instead of 1.
        bool orderMode;
        // The running score before the trick and the expected total after it; kGameNotOrdered
        // leaves the score as it was.
        int before, after;
    };
    const Case cases[] = {
        {"tricks", kNoTricks, "7к", "8к", 5, false, -2, -3},
        {"boys two kings", kNoBoys, "Кк", "Кб", 5, false, 0, -8},
        {"boys none", kNoBoys, "Дк", "Тб", 5, false, -4, -4},
        {"girls", kNoGirls, "Дк", "Тб", 5, false, 0, -4},
        {"hearts two", kNoHearts, "7ч", "Тч", 3, false, 0, -4},
        {"Zorvan", kNoZorvan, "Тч", "Кч", 3, false, 0, -16},
        {"Zorvan absent", kNoZorvan, "Тч", "Кб", 3, false, 0, 0},
        {"two last: last of a half", kNoTwoLast, "7к", "8к", 0, false, 0, -8},
        {"two last: not last", kNoTwoLast, "7к", "8к", 1, false, 0, 0},
        {"all: Zorvan and heart queen", kNoAll, "Кч", "Дч", 4, false, 0, -29},
        {"all: lone Zorvan is 22 plus the trick", kNoAll, "Кч", "8к", 4, false, 0, -23},
        {"all: last trick of a half", kNoAll, "7к", "8к", 0, false, -10, -19},
        {"take tricks fixed", kTakeTricks, "7к", "8б", 4, false, 2, 3},
        {"take tricks ordered", kTakeTricks, "7к", "8б", 4, true, 3, 6},
        {"take boys", kTakeBoys, "Кч", "Кп", 4, true, 0, 8},
        {"take girls", kTakeGirls, "Дч", "Кп", 4, false, 0, 4},
        {"take hearts", kTakeHearts, "Дч", "Кп", 4, false, 0, 2},
        {"take Zorvan", kTakeZorvan, "Кч", "Кп", 4, false, 0, 16},
        {"take two last", kTakeTwoLast, "7п", "Кп", 0, false, 8, 16},
        {"take all", kTakeAll, "Кч", "Дч", 0, false, 0, 37},
        {"ordered mode changes only take tricks", kNoTricks, "7к", "8к", 5, true, 0, -1},
        {"no game, no points", kGameNotOrdered, "Кч", "Дч", 0, false, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            TrickPoints(c.handCountAfter, c.game, C(c.first), C(c.second), c.orderMode, c.before),
            c.after)
            << c.name;
}

// A deal ends early when the two seats' scores together reach the full value of the game's counted
// cards. For example, −8 plus −8 ends no boys, while −12 in no girls does not. In the rows for
// tricks, two last and all the deal runs on at those totals, and in take hearts 16 in ordered mode
// is not enough.
TEST(EarlyEnd, WhenEveryCountedCardIsTaken) {
    struct Case {
        GameKind game;
        int score1, score2;
        bool orderMode, early;
    };
    const Case cases[] = {
        {kNoBoys, -8, -8, false, true},      {kNoBoys, -12, -4, true, true},
        {kNoGirls, -4, -8, false, false},    {kNoHearts, 0, -16, false, true},
        {kNoZorvan, -16, 0, true, true},     {kNoTricks, -8, -8, false, false},
        {kNoTwoLast, -8, -8, false, false},  {kNoAll, -16, 0, false, false},
        {kTakeBoys, 8, 8, false, true},      {kTakeZorvan, 16, 0, false, true},
        {kTakeHearts, 16, 0, true, false},   {kTakeTricks, 8, 8, false, false},
        {kTakeTwoLast, 16, 0, false, false}, {kTakeAll, 16, 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DealEndsEarly(c.score1, c.score2, c.game, c.orderMode), c.early)
            << int(c.game) << " " << c.score1 << "+" << c.score2 << " ordered " << c.orderMode;
}

// IsLastDeal must agree with MatchLength for every deal up to 16. It is false before the last deal
// and true on it and after.
TEST(MatchLength, FourKinds) {
    struct Case {
        MatchRules rules;
        int deals;
    };
    const Case cases[] = {
        {{false, false, false}, 12}, {{false, true, false}, 14},
        {{false, false, true}, 12}, // LongMatch matters only in ordered mode
        {{true, false, true}, 16},   {{true, true, false}, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchLength(c.rules), c.deals);
        for (int deal = 1; deal <= 16; ++deal)
            EXPECT_EQ(IsLastDeal(deal, c.rules), deal >= c.deals) << c.deals << " " << deal;
    }
}

// EndDeal adds each seat's deal score to the match totals in place, with index 0 unused. The
// expected sounds follow seat 2: a deal it wins or ties sounds good, and one it loses sounds bad.
// On the last deal the match totals choose between the won-match and lost-match sounds.
TEST(EndDeal, ScoresAndSounds) {
    struct Case {
        const char* name;
        MatchRules rules;
        int dealNo;
        std::array<int, 3> match, deal, matchAfter;
        bool over;
        const char* sound;
    };
    // fixed leaves every rule off, giving twelve deals; orderedShort turns on ordered mode only,
    // giving eight.
    const MatchRules fixed{}, orderedShort{true, false, false};
    const Case cases[] = {
        {"even deal sounds good",
         fixed,
         3,
         {0, 5, -5},
         {0, -8, -8},
         {0, -3, -13},
         false,
         "WKoGutX"},
        {"lost deal", fixed, 3, {0, 0, 0}, {0, -4, -12}, {0, -4, -12}, false, "WKoBadX"},
        {"won deal", fixed, 11, {0, 0, 0}, {0, 0, 16}, {0, 0, 16}, false, "WKoGutX"},
        {"last fixed deal, match won",
         fixed,
         12,
         {0, -40, 10},
         {0, 0, -10},
         {0, -40, 0},
         true,
         "WKoGood"},
        {"last ordered deal, match lost",
         orderedShort,
         8,
         {0, 0, 10},
         {0, 48, -11},
         {0, 48, -1},
         true,
         "WKoBads"},
        {"deal 7 of a short ordered match", orderedShort, 7, {}, {}, {}, false, "WKoGutX"},
        {"a count past the end still ends the match", fixed, 13, {}, {}, {}, true, "WKoGood"},
    };
    for (const Case& c : cases) {
        std::array<int, 3> match = c.match;
        // match is a fresh copy because EndDeal writes the new totals into the array it is given.
        const DealEnd end = EndDeal(match, c.deal, c.dealNo, c.rules);
        EXPECT_EQ(match, c.matchAfter) << c.name;
        EXPECT_EQ(end.MatchOver, c.over) << c.name;
        EXPECT_EQ(end.Sound, c.sound) << c.name;
    }
}

} // namespace
} // namespace zorvan
