/*
 * Checks the text each match step becomes on the wire, that a duel deal message carries the deck
 * and the option letters there and back, and that broken deal texts are turned away. Duel steps
 * are five characters; online steps are padded to a twenty-character frame ending in the seat
 * digit, and the computer mode sends nothing.
 */
#include "game/match_messages.h"
#include "storage/cp1251.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TEST(MatchMessages, StepsOnEachWire) {
    struct Row {
        const char* name;
        std::string step;
        MatchMode mode;
        std::string wire;
    };
    // Fifteen characters, so "hb00" plus the pad plus "1" makes twenty, and "bnext" takes one less
    // pad character to stay at twenty.
    const std::string pad = "###############"; // fills an online frame up to its seat digit
    const Row rows[] = {
        {"begin host", BeginStep(), MatchMode::kDuelHost, "hb001"},
        {"order guest", OrderStep(7), MatchMode::kDuelGuest, "hz702"},
        {"card host", CardStep(3, true), MatchMode::kDuelHost, "hh3#1"},
        {"gather host", GatherStep(), MatchMode::kDuelHost, "hs001"},
        {"throw-in host", ThrowInStep(), MatchMode::kDuelHost, "hsns1"},
        {"begin seat 1", BeginStep(), MatchMode::kOnlineSeat1, "hb00" + pad + "1"},
        {"card seat 2", CardStep(8, false), MatchMode::kOnlineSeat2, "hh8" + pad + "#2"},
        {"order seat 2", OrderStep(4), MatchMode::kOnlineSeat2, "hz40" + pad + "2"},
        {"next seat 1", NextDealStep(), MatchMode::kOnlineSeat1, "bnext" + pad.substr(1) + "1"},
        {"score seat 1", FinalScoreStep(-37), MatchMode::kOnlineSeat1, "o  -37   37########1"},
        {"no wire", BeginStep(), MatchMode::kComputer, ""},
    };
    for (const Row& r : rows) {
        const std::string wire = WireMessage(r.mode, r.step);
        EXPECT_EQ(wire, r.wire) << r.name;
        // Only online frames have a fixed length; the duel rows are checked by their text alone.
        if (IsOnline(r.mode)) {
            EXPECT_EQ(wire.size(), 20u) << r.name;
        }
    }
}

TEST(MatchMessages, DuelDealMessageRoundTrip) {
    DealState deal;
    std::array<int, kDeckSize + 1> numbers{};
    for (int i = 1; i <= kDeckSize; ++i)
        numbers[i] = (i * 7) % 32 + 1; // a permutation
    FillDeck(deal, numbers);
    const MatchRules rules{.OrderMode = true, .AllGames = false, .LongMatch = true};
    const std::string text = DuelDealMessage(deal, rules);
    ASSERT_EQ(text.size(), 100u);
    EXPECT_EQ(text[0], 'b');
    // The deck fills characters 1 to 96; the last three hold the option letters.
    EXPECT_EQ(Cp1251ToUtf8(text.substr(97)), "ИИЛ"); // OrderMode, LongMatch, AllGames

    const auto back = ParseDealMessage(text);
    ASSERT_TRUE(back.has_value());
    for (int i = 1; i <= kDeckSize; ++i)
        EXPECT_EQ(back->Deck[i], deal.Deck[i]) << i;
    ASSERT_TRUE(back->Rules.has_value());
    EXPECT_TRUE(back->Rules->OrderMode);
    EXPECT_TRUE(back->Rules->LongMatch);
    EXPECT_FALSE(back->Rules->AllGames);

    // The table server's deal carries no option letters.
    const auto online = ParseDealMessage(std::string_view(text).substr(0, 97));
    ASSERT_TRUE(online.has_value());
    EXPECT_FALSE(online->Rules.has_value());
}

TEST(MatchMessages, RejectsBrokenDeals) {
    DealState deal;
    std::array<int, kDeckSize + 1> numbers{};
    for (int i = 1; i <= kDeckSize; ++i)
        numbers[i] = i;
    FillDeck(deal, numbers);
    const std::string good = DuelDealMessage(deal, {});
    ASSERT_TRUE(ParseDealMessage(good));

    struct Row {
        const char* name;
        std::string text;
    };
    std::string twice = good;
    // Each card takes two characters from index 1, so copying the first pair over the second gives
    // one card twice.
    twice[3] = good[1], twice[4] = good[2]; // card 2 repeats card 1
    std::string rank = good;
    rank[65] = '5'; // card 1 is a seven
    std::string code = good;
    code[1] = 'X';
    const Row rows[] = {
        {"short", good.substr(0, 96)}, {"not a deal", "h" + good.substr(1)},
        {"card twice", twice},         {"rank digit", rank},
        {"unknown code", code},        {"empty", ""},
    };
    for (const Row& r : rows)
        EXPECT_FALSE(ParseDealMessage(r.text)) << r.name;

    // Any letter but "И" is off.
    std::string odd = good;
    odd[97] = 'Y';
    // An unknown letter still parses, with Rules present, so both dereferences are expected to
    // hold.
    EXPECT_FALSE(ParseDealMessage(odd)->Rules->OrderMode);
}

} // namespace
} // namespace zorvan
