// The card choice and the game choice: the positions where the rules narrow the search, the
// sampled hands against what is known, and the order of a game.
#include "computer/player.h"
#include "tests/computer/test_util.h"

#include <gtest/gtest.h>

#include <bit>

namespace zorvan {
namespace {

using testing::C;
using testing::HandOf;

struct FixedCase {
    const char* Name;
    GameKind Game;
    const char* Own;
    const char* Other;
    const char* Table;                        // "" when player 1 leads
    std::array<int, kHandSlots + 1> Expected; // slot values, kUnsearched for none
    int Best;
};

constexpr int U = kUnsearched;

// Values worked out by hand; the reference search must agree with each.
TEST(Search, PositionsWhereTheRulesNarrowTheChoice) {
    const FixedCase cases[] = {
        // "1к" stands for "9к" (only "Вк", below both, is live): same value.
        {"equivalent clubs", kNoTricks, "9к 1к", "Вк 7б", "", {0, 2, 2, U, U, U, U, U, U}, 1},
        // The ace of hearts is not the Zorvan's equal in game 5: after it the Zorvan can still be
        // passed to player 2, after the Zorvan itself it cannot.
        {"ace beside the Zorvan",
         kNoZorvan,
         "7ч Кч Тч",
         "7к 8ч 9ч",
         "",
         {0, 16, -16, 16, U, U, U, U, U},
         1},
        // Player 2's Zorvan and queen of hearts are not equals in any game: under the ace he
        // drops the Zorvan, keeps "Дч" free to win the last trick and is never forced.
        {"Zorvan beside the queen of hearts",
         kTakeTwoLast,
         "Вб Вч Тч",
         "Кп Дч Кч",
         "",
         {0, 8, 8, -8, U, U, U, U, U},
         1},
        // No spade, the Zorvan in hand: only the Zorvan, although it stands beside "Дч".
        {"forced Zorvan", kNoTricks, "7к Дч Кч", "8п 9б", "7п", {0, U, U, 3, U, U, U, U, U}, 3},
        // Game 4: no heart may be led while clubs are held.
        {"no heart lead", kNoHearts, "7к 9ч Тч", "8к 1ч Вч", "", {0, 0, U, U, U, U, U, U, U}, 1},
        // One card left: it is the only value, the last trick counts in game 13.
        {"last trick", kTakeTwoLast, "Тп", "7п", "", {0, 8, U, U, U, U, U, U, U}, 1},
    };
    Solver solver;
    for (const FixedCase& c : cases) {
        SearchPosition pos;
        pos.Game = c.Game;
        pos.Own = HandOf(c.Own);
        pos.Other = HandOf(c.Other);
        if (*c.Table) pos.Table = C(c.Table);
        const SlotValues fast = solver.Solve(pos);
        const reference::Values ref = reference::Search(testing::ForReference(pos));
        for (int s = 1; s <= kHandSlots; ++s) {
            EXPECT_EQ(fast.Value[s], c.Expected[s]) << c.Name << " slot " << s;
            EXPECT_EQ(ref.Value[s], c.Expected[s]) << c.Name << " slot " << s << " (reference)";
        }
        EXPECT_EQ(fast.Best, c.Best) << c.Name;
        EXPECT_EQ(ref.Best, c.Best) << c.Name;
    }
}

TEST(Search, ValuesIncludeTheScoresSoFar) {
    Solver solver;
    SearchPosition pos;
    pos.Game = kTakeTricks;
    pos.OrderMode = true;
    pos.Own = HandOf("Тп");
    pos.Other = HandOf("7п");
    pos.Score1 = 6;
    pos.Score2 = 9;
    EXPECT_EQ(solver.Solve(pos).Value[1], 6 + 3 - 9);
}

TEST(Search, NothingIsSearchedWithoutAGame) {
    Solver solver;
    SearchPosition pos;
    pos.Own = HandOf("Тп 7к");
    pos.Other = HandOf("7п 8к");
    const SlotValues v = solver.Solve(pos);
    EXPECT_EQ(v.Best, 0);
    for (int s = 1; s <= kHandSlots; ++s)
        EXPECT_EQ(v.Value[s], kUnsearched);
}

CardPosition Leading(GameKind game, const char* own, int opponentCount) {
    CardPosition pos;
    pos.Game = game;
    pos.Own = HandOf(own);
    pos.OpponentCount = opponentCount;
    return pos;
}

TEST(ChooseCard, OneCardIsPlayedWithoutSearch) {
    ComputerPlayer player;
    Random rng(1);
    int calls = 0;
    const CardChoice c = player.ChooseCard(Leading(kNoTricks, "Тп", 1), rng, [&](int) { ++calls; });
    EXPECT_EQ(c.Slot, 1);
    EXPECT_EQ(c.Samples, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(c.Forecast.empty());
}

TEST(ChooseCard, ExactModeForecastsTheChosenValue) {
    ComputerPlayer player;
    Random rng(1);
    CardPosition pos = Leading(kTakeTricks, "Тб Тп", 2);
    pos.Opponent = HandOf("7п 8б");
    pos.SecondHalfDealt = true;
    pos.TrickNo = 15;
    const CardChoice c = player.ChooseCard(pos, rng);
    EXPECT_TRUE(c.Exact);
    EXPECT_EQ(c.Slot, 1);
    EXPECT_EQ(c.Rating, 2);
    EXPECT_EQ(c.Forecast, " Прогноз для PC: Абсолютный результат=2");
}

TEST(ChooseCard, SamplingModeSumsOverSamplesAndReportsProgress) {
    ComputerPlayer player;
    Random rng(7);
    const CardPosition pos = Leading(kNoTricks, "7к 8к Тп", 3);
    std::vector<int> percents;
    const CardChoice c = player.ChooseCard(pos, rng, [&](int p) { percents.push_back(p); });
    EXPECT_FALSE(c.Exact);
    EXPECT_EQ(c.Samples, 100);
    ASSERT_EQ(percents.size(), 100u);
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(c.Forecast, " Прогноз - ?");
    EXPECT_EQ(c.Rating, c.Values[c.Slot]);
    for (int s = 1; s <= 3; ++s)
        EXPECT_LE(c.Values[s], c.Rating);
    EXPECT_EQ(c.Values[4], kUnsearched);
}

TEST(ChooseCard, SampleCountFollowsTheHand) {
    const int expected[] = {110, 110, 100, 90, 80, 70, 60, 50};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(SampleCount(n), expected[n - 1]) << n;
}

// Every sampled hand agrees with what is known and has player 2's hand count.
void ExpectSamplesAgree(const ComputerPlayer& player, const CardPosition& pos, CardMask mustHold,
                        CardMask mayNotHold) {
    Random rng(99);
    const std::vector<Hand> samples = player.DrawSamples(pos, rng);
    ASSERT_FALSE(samples.empty());
    for (const Hand& h : samples) {
        const CardMask m = MaskOf(h);
        EXPECT_EQ(std::popcount(m), pos.OpponentCount);
        EXPECT_EQ(m & mustHold, mustHold);
        EXPECT_EQ(m & mayNotHold, 0u);
        EXPECT_EQ(m & MaskOf(pos.Own), 0u);
        EXPECT_EQ(m & MaskOf(pos.Table), 0u);
    }
}

TEST(Samples, AgreeWithTheKnowledge) {
    {
        // At the order, both lists are empty: the computer's own cards are still never sampled.
        ComputerPlayer player;
        ExpectSamplesAgree(player, Leading(kNoBoys, "7к 8к 9к 1к Вк Дк Кк Тк", 8), 0, 0);
    }
    {
        // A shown club void (player 2 discarded a spade on a club): no club, no Zorvan.
        ComputerPlayer player;
        player.Knowledge().CardPlayed(1, C("7к"), Card::Empty(), kNoTricks);
        player.Knowledge().CardPlayed(2, C("7п"), C("7к"), kNoTricks);
        ExpectSamplesAgree(player, Leading(kNoTricks, "8к 9б Тп", 3), 0,
                           SuitMask(kClubs) | MaskOf(kZorvan) | MaskOf(C("7п")));
    }
    {
        // "There are Zorvan": every sample holds it, also with a card on the table.
        ComputerPlayer player;
        player.Knowledge().OpponentHoldsZorvan();
        CardPosition pos = Leading(kNoZorvan, "7к 8к 9к 1к Вк Дк Кк Тк", 7);
        pos.Table = C("7б");
        ExpectSamplesAgree(player, pos, MaskOf(kZorvan), 0);
    }
    {
        // After a throw-in: neither thrown-in hand is sampled; every heart the computer does
        // not hold is, wherever it stands in the list, even once entry 1 has been played.
        ComputerPlayer player;
        Knowledge& k = player.Knowledge();
        const Hand own1 = HandOf("7к 8к 9к 1к 7б 8б 9б 1б");
        const Hand opp1 = HandOf("Вк Дк Кк Тк Вб Дб Кб Тб");
        k.FirstHalfThrownIn(own1, opp1);
        const Hand own2 = HandOf("7п 8п 9п 1п 7ч 8ч 9ч 1ч");
        k.SecondHalfDealtAfterThrowIn(own2, kNoHearts);
        EXPECT_EQ(k.Present()[0], C("Вч"));
        k.CardPlayed(2, C("Вч"), C("1ч"), kNoHearts);
        EXPECT_TRUE(k.Present()[0].IsEmpty());
        CardPosition pos = Leading(kNoHearts, "7п 8п 9п 1п 7ч 8ч 9ч", 7);
        ExpectSamplesAgree(player, pos, MaskOf(HandOf("Дч Кч Тч")), MaskOf(own1) | MaskOf(opp1));
    }
}

TEST(Samples, StopWhenThePoolRunsDry) {
    ComputerPlayer player;
    for (std::uint8_t suit : {kDiamonds, kClubs, kSpades})
        for (std::uint8_t r = kSeven; r <= kAce; ++r)
            player.Knowledge().AddAbsent(Card{r, suit});
    Random rng(3);
    // Only hearts are left for player 2, and the computer holds four of them.
    const CardPosition pos = Leading(kNoTricks, "7ч 8ч 9ч 1ч Вч", 5);
    EXPECT_TRUE(player.DrawSamples(pos, rng).empty());
    const CardChoice c = player.ChooseCard(pos, rng);
    EXPECT_EQ(c.Slot, 1); // still a legal card, never a crash or a hang
}

TEST(ChooseGame, BestOptionRules) {
    const int X = kClosedOption;
    struct Row {
        const char* Name;
        std::array<int, 8> Ratings;
        int Expected;
    } rows[] = {
        {"highest wins", {0, -30, 5, -2, 4, -8, -10, 1}, 2},
        {"tie goes to the lower game", {0, 4, 7, 7, X, X, -10, 7}, 2},
        {"game 6 when all else is worse", {0, -40, -11, -16, -30, -200, -10, -12}, 6},
        {"only take tricks open", {0, X, X, X, X, X, X, -300}, 7},
        {"nothing open", {0, X, X, X, X, X, X, X}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BestOption(r.Ratings), r.Expected) << r.Name;
}

TEST(ChooseGame, ClosedOptionsAreNotSearched) {
    ComputerPlayer player;
    Random rng(5);
    const Hand own = HandOf("7к 9к Вк 8б 1б 7п Дп 9ч");
    GamesUsedSet used;
    for (int k : {1, 2, 3, 4, 5, 6})
        used.set(k);
    int evaluations = 0;
    const GameChoice only7 =
        player.ChooseGame(own, used, rng, [&](int p) { evaluations += p == 100; });
    EXPECT_EQ(only7.Option, 7);
    EXPECT_EQ(evaluations, 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(only7.Ratings[k], kClosedOption) << k;

    // A short match books both "Take tricks" elements at once: option 7 is then closed.
    used.reset();
    for (int k : {1, 2, 3, 4, 5, 7, 8})
        used.set(k);
    const GameChoice only6 = player.ChooseGame(own, used, rng);
    EXPECT_EQ(only6.Option, 6);
    EXPECT_EQ(only6.Ratings[6], -10);
    EXPECT_EQ(only6.Ratings[7], kClosedOption);
}

TEST(ChooseGame, TopCardsOrderTheTwoLastRatherThanLoseTricks) {
    // Eight top cards take nearly every trick: every searched negative game rates far below -10.
    ComputerPlayer player;
    Random rng(11);
    const Hand own = HandOf("Дк Кк Тк Кб Тб Кп Тп Тч");
    GamesUsedSet used;
    for (int k : {5, 7, 8})
        used.set(k);
    const GameChoice g = player.ChooseGame(own, used, rng);
    for (int k : {1, 2, 3, 4})
        EXPECT_LT(g.Ratings[k], -10) << k;
    EXPECT_EQ(g.Option, 6);
}

TEST(ChooseGame, TakeTricksIsRatedAtAThird) {
    ComputerPlayer player;
    const Hand own = HandOf("Дк Кк Тк Кб Тб Кп Тп Тч");
    SearchPosition pos;
    pos.Game = kTakeTricks;
    pos.OrderMode = true;
    pos.Own = own;
    Random draw(2);
    CardPosition cp = Leading(kTakeTricks, "Дк Кк Тк Кб Тб Кп Тп Тч", 8);
    const std::vector<Hand> samples = player.DrawSamples(cp, draw);
    const int full = SumOverSamples(player.GetSolver(), pos, samples).Rating;
    GamesUsedSet used;
    for (int k : {1, 2, 3, 4, 5})
        used.set(k);
    const GameChoice g = RateGames(player.GetSolver(), own, used, [&](int) { return samples; });
    EXPECT_EQ(g.Ratings[7], static_cast<int>(std::lrint(full / 3.0)));
    EXPECT_EQ(g.Option, 7);
}

} // namespace
} // namespace zorvan
