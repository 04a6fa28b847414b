/*
 * Tests for game choice across a match. FixedOrderGame maps a deal number to a game, and BookOrder
 * turns an order button into a game while marking the player's used set. OrderButtonEnabled reads
 * that set, and ApplyDealStartRules adds forced marks at the start of short-match deals. GameName,
 * GameTitle and OrderSound give a game's texts, and Announce reports what each hand holds before
 * the first half. Game 0 means none; buttons 7 and 8 both book game 8, "Take tricks".
 */
#include "game/games.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zorvan {
namespace {

using test::WithHands;

// Without all games, game 7 is skipped, so deal 7 gives 8, deal 12 gives 13 and deal 13 gives 0.
// With all games, deals 1–14 give their own number. Any deal out of range gives 0.
TEST(FixedOrder, DealToGame) {
    struct Case {
        int deal;
        bool allGames;
        GameKind game;
    };
    const Case cases[] = {
        {1, false, 1},  {6, false, 6}, {7, false, 8}, {12, false, 13},
        {13, false, 0}, {0, false, 0}, {7, true, 7},  {8, true, 8},
        {14, true, 14}, {15, true, 0}, {-1, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedOrderGame(c.deal, c.allGames), c.game)
            << "deal " << c.deal << " all " << c.allGames;
}

// Choice 7 always returns game 8 but marks it differently by match length. A long match marks 8
// first and 7 on the second order, while a short match marks 7 and 8 together. Choices 9 and 0
// return 0 and mark nothing.
TEST(BookOrder, ElementsAndGame) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int choice;
        bool longMatch;
        GameKind game;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"negative game", {}, 3, false, 3, {3}},
        {"take tricks by button 8", {}, 8, true, 8, {8}},
        {"long: first take tricks books 8", {2}, 7, true, 8, {2, 8}},
        {"long: second take tricks books 7", {2, 8}, 7, true, 8, {2, 7, 8}},
        {"short: take tricks books both", {1}, 7, false, 8, {1, 7, 8}},
        {"invalid choice books nothing", {1}, 9, false, 0, {1}},
        {"zero books nothing", {1}, 0, true, 0, {1}},
    };
    for (const Case& c : cases) {
        GamesUsedSet used = GamesUsedOf(c.before);
        EXPECT_EQ(BookOrder(used, c.choice, c.longMatch), c.game) << c.name;
        EXPECT_EQ(used, GamesUsedOf(c.after)) << c.name;
    }
}

TEST(OrderedMode, LongMatchTakeTricksTwice) {
    GamesUsedSet used;
    BookOrder(used, 7, true);
    // After one "Take tricks" order in a long match, at least one of the two buttons must still be
    // open for the second.
    EXPECT_TRUE(OrderButtonEnabled(used, 7) || OrderButtonEnabled(used, 8));
    BookOrder(used, 7, true);
    EXPECT_FALSE(OrderButtonEnabled(used, 7));
    EXPECT_FALSE(OrderButtonEnabled(used, 8));
}

TEST(OrderedMode, ShortMatchDealStartRules) {
    GamesUsedPair used{};
    for (int deal = 1; deal <= 6; ++deal) {
        // In deals 1–6 player 2 loses button 8 but keeps 7. This holds deal after deal, so
        // repeated calls must not change the result.
        ApplyDealStartRules(used, deal, false);
        EXPECT_FALSE(OrderButtonEnabled(used[2], 8)) << deal;
        EXPECT_TRUE(OrderButtonEnabled(used[2], 7)) << deal;
    }
    EXPECT_FALSE(used[1].test(8)) << "only player 2 loses the second button";
    // Player 1 has ordered "Take tricks", player 2 has not: at deal 7 player 2 is left with
    // button 7 only and player 1 keeps its other games.
    BookOrder(used[1], 7, false);
    BookOrder(used[1], 2, false);
    BookOrder(used[2], 4, false);
    ApplyDealStartRules(used, 7, false);
    // Player 1's set is left exactly as booked, and player 2's ends up with every game but 7
    // marked, although it had booked only 4.
    EXPECT_EQ(used[1], GamesUsedOf({2, 7, 8}));
    EXPECT_EQ(used[2], GamesUsedOf({1, 2, 3, 4, 5, 6, 8}));
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(OrderButtonEnabled(used[2], b), b == 7) << b;
    // Long matches have no start rules.
    GamesUsedPair longUsed{};
    ApplyDealStartRules(longUsed, 7, true);
    // Both sets stay empty.
    EXPECT_EQ(longUsed[1].count() + longUsed[2].count(), 0u);
}

// A whole ordered match with random choices among the enabled games: every player orders
// each negative game once and "Take tricks" twice in 16 deals, and "Take tricks" exactly once
// in 8.
TEST(OrderedMode, WholeMatchesUseEveryGameAsAllowed) {
    // The fixed seed makes a failing match reproducible.
    std::mt19937 gen(99);
    for (bool longMatch : {true, false}) {
        for (int match = 1; match <= 200; ++match) {
            GamesUsedPair used{};
            std::array<std::vector<int>, 3> ordered;
            const int deals = longMatch ? 16 : 8;
            for (int deal = 1; deal <= deals; ++deal) {
                ApplyDealStartRules(used, deal, longMatch);
                // The orderer alternates by FirstLeader, computer mode, role 0.
                const int orderer = FirstLeader(PlayMode::kComputer, match, deal, 0);
                // The human picks an enabled button; the computer names 1..7, 7 while it may
                // still order "Take tricks".
                std::vector<int> enabled;
                for (int b = 1; b <= 8; ++b)
                    if (OrderButtonEnabled(used[orderer], b)) enabled.push_back(b);
                // For example, {3, 8} becomes {3, 7} and {7, 8} becomes {7}.
                if (orderer == 1 && !enabled.empty() && enabled.back() == 8) {
                    enabled.pop_back();
                    if (enabled.empty() || enabled.back() != 7) enabled.push_back(7);
                }
                ASSERT_FALSE(enabled.empty()) << "nothing left to order at deal " << deal;
                // UniformBelow's result is used as an index into enabled.
                const int choice = enabled[UniformBelow(gen, int(enabled.size()))];
                ordered[orderer].push_back(BookOrder(used[orderer], choice, longMatch));
            }
            // Each player orders half the deals, 8 of 16 or 4 of 8. The times array covers game
            // numbers 0–14.
            for (int p = 1; p <= 2; ++p) {
                std::array<int, 15> times{};
                for (int g : ordered[p])
                    ++times[g];
                ASSERT_EQ(int(ordered[p].size()), deals / 2);
                ASSERT_EQ(times[kTakeTricks], longMatch ? 2 : 1) << "player " << p;
                for (int g = 1; g <= 6; ++g)
                    ASSERT_LE(times[g], 1) << "game " << g;
            }
        }
    }
}

// GameTitle splits a name over four lines with empty lines as padding, and kGameNotOrdered gives
// four empty lines. OrderSound also depends on its flag: "Take tricks" sounds differently with
// true and false.
TEST(GameTexts, NamesTitlesAndSounds) {
    EXPECT_EQ(GameName(kNoTricks), "To not take tricks");
    EXPECT_EQ(GameName(kNoTwoLast), "To not take two last");
    EXPECT_EQ(GameName(kTakeTricks), "Take tricks");
    EXPECT_EQ(GameName(kNoAll), "");
    using Title = std::array<std::string_view, 4>;
    EXPECT_EQ(GameTitle(kNoTwoLast), (Title{"To not", "take", "two", "last"}));
    EXPECT_EQ(GameTitle(kTakeZorvan), (Title{"", "To Take", "Zorvan", ""}));
    EXPECT_EQ(GameTitle(kTakeAll), (Title{"", "To Take", "all", ""}));
    EXPECT_EQ(GameTitle(kGameNotOrdered), Title{});
    EXPECT_EQ(OrderSound(kTakeTricks, false), "WPlMore");
    EXPECT_EQ(OrderSound(kTakeTricks, true), "WDing_1");
    EXPECT_EQ(OrderSound(kNoGirls, false), "WDing_1");
}

// For these games each player gets one item saying whether they hold cards of the game's kind, and
// the sound follows Holds. FirstHalfPlayed is true only when at least one player holds some.
TEST(Announcements, WhoHoldsAndThrowIn) {
    struct Case {
        const char* name;
        GameKind game;
        std::vector<const char*> hand1, hand2;
        const char* text1;
        const char* text2;
        bool played;
    };
    const Case cases[] = {
        {"no boys anywhere", kNoBoys, {"7ч", "Дп"}, {"Тк", "9б"}, "No Boys", "No Boys", false},
        {"one king", kTakeBoys, {"Кб"}, {"Тк"}, "There are Boys", "No Boys", true},
        {"girls", kNoGirls, {"Кб"}, {"Дк"}, "No Girls", "There are Girls", true},
        {"no girls", kTakeGirls, {"Кб"}, {"Тк"}, "No Girls", "No Girls", false},
        {"hearts", kNoHearts, {"7ч"}, {"Дч"}, "There are Hearts", "There are Hearts", true},
        {"no hearts", kTakeHearts, {"7к"}, {"Дб"}, "No Hearts", "No Hearts", false},
        {"the Zorvan", kNoZorvan, {"7ч"}, {"Кч"}, "No Zorvan", "There are Zorvan", true},
        {"a heart king is not enough",
         kTakeZorvan,
         {"Кб", "Кк"},
         {"Дч"},
         "No Zorvan",
         "No Zorvan",
         false},
    };
    for (const Case& c : cases) {
        // WithHands sorts both hands and marks the first half dealt.
        const Announcements a = Announce(WithHands(c.hand1, c.hand2), c.game);
        ASSERT_EQ(a.Count, 2) << c.name;
        EXPECT_EQ(a.Items[0].Player, 1) << c.name;
        EXPECT_EQ(a.Items[0].Text, c.text1) << c.name;
        EXPECT_EQ(a.Items[1].Player, 2) << c.name;
        EXPECT_EQ(a.Items[1].Text, c.text2) << c.name;
        for (const Announcement& item : a.Items)
            EXPECT_EQ(item.Sound, item.Holds ? "WDiPlay" : "WDiPass") << c.name;
        EXPECT_EQ(a.FirstHalfPlayed, c.played) << c.name;
    }
    // Games 1, 6, 7, 8, 13 and 14 announce nothing, and their first half is always played.
    for (GameKind g : {1, 6, 7, 8, 13, 14}) {
        const Announcements a = Announce(WithHands({"7к"}, {"8к"}), g);
        EXPECT_EQ(a.Count, 0) << int(g);
        EXPECT_TRUE(a.FirstHalfPlayed) << int(g);
    }
}

} // namespace
} // namespace zorvan
