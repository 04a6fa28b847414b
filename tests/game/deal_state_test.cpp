/*
 * Tests for the deal state. Shuffle and FillDeck fill deck positions 1..kDeckSize, and
 * DealFirstHalf and DealSecondHalf move those positions into the two hands while advancing
 * DeckPos. SortHand orders and compacts a hand, PlayCard moves a hand slot into the trick, and
 * TrickWinner and FirstLeader decide tricks and leads. Players, slots, positions and card numbers
 * all count from 1, so index 0 is unused everywhere. Deterministic states come from DealtInOrder,
 * where card number i sits at position i, so the tests can name dealt cards by deck position.
 */
#include "game/deal_state.h"
#include "game/deck_text.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorvan {
namespace {

using test::C;
using test::HandOf;

// An empty slot is kept in the list; the SortHand test expects it to print as "##".
std::vector<std::string> Codes(const Hand& hand) {
    std::vector<std::string> codes;
    for (int s = 1; s <= kHandSlots; ++s)
        codes.push_back(hand[s].Utf8());
    return codes;
}

// DeckRank(i) must equal the rank of Deck[i], so Shuffle has to keep that per-position rank in
// step with the cards it moves.
TEST(Shuffle, EverySeedGivesAPermutationWithMatchingRanks) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937_64 gen(seed);
        DealState state;
        Shuffle(state, gen);
        // The counts are indexed by Number() directly, which is why the vector has kDeckSize + 1
        // entries.
        std::vector<int> seen(kDeckSize + 1, 0);
        for (int i = 1; i <= kDeckSize; ++i) {
            ASSERT_FALSE(state.Deck[i].IsEmpty());
            ++seen[state.Deck[i].Number()];
            ASSERT_EQ(state.DeckRank(i), state.Deck[i].rank);
        }
        for (int n = 1; n <= kDeckSize; ++n)
            ASSERT_EQ(seen[n], 1) << "seed " << seed;
    }
}

TEST(Shuffle, SameSeedSameDeck) {
    // This uses the 32-bit engine where the other tests use the 64-bit one; Shuffle is called with
    // both.
    std::mt19937 a(7), b(7);
    DealState x, y;
    Shuffle(x, a);
    Shuffle(y, b);
    EXPECT_EQ(x.Deck, y.Deck);
}

// A seed names a deal in the tools, the replay tests and bug reports: any change of the
// shuffle or of how it draws from the generator must show here.
TEST(Shuffle, SeedPinsTheWholeDeck) {
    std::mt19937_64 gen(2026);
    DealState state;
    Shuffle(state, gen);
    // The expected deck goes through DeckText, so a change in that text format also fails this
    // test.
    EXPECT_EQ(DeckText(state), "7к,Вк,Вб,Кч,9ч,8к,Кп,Тп,7б,Кб,Дп,Вп,1к,8б,9б,9п,"
                               "1п,Дк,Тк,7п,8ч,Тб,Вч,7ч,Тч,Кк,1ч,9к,8п,Дб,Дч,1б");
}

// Each card should reach each position about equally often; a biased draw (modulo bias,
// an off-by-one in the swap range) shows up as a large chi-square.
TEST(Shuffle, PositionsAreUniform) {
    std::mt19937_64 gen(12345);
    constexpr int kRuns = 32000;
    std::vector<std::vector<int>> counts(kDeckSize + 1, std::vector<int>(kDeckSize + 1, 0));
    for (int r = 0; r < kRuns; ++r) {
        DealState state;
        Shuffle(state, gen);
        for (int i = 1; i <= kDeckSize; ++i)
            ++counts[i][state.Deck[i].Number()];
    }
    // 32000 runs over 32 cards gives 1000 per cell. A cell counting 1100 adds 100²/1000 = 10 to
    // that position's chi-square.
    const double expected = double(kRuns) / kDeckSize;
    for (int i = 1; i <= kDeckSize; ++i) {
        double chi = 0;
        for (int n = 1; n <= kDeckSize; ++n)
            chi += (counts[i][n] - expected) * (counts[i][n] - expected) / expected;
        // 31 degrees of freedom: p < 1e-6 beyond about 80.
        EXPECT_LT(chi, 80.0) << "position " << i;
    }
}

// Position i holds card number i, with numbers[0] unused, so any later check can name a dealt card
// by its deck position.
DealState DealtInOrder() {
    DealState state;
    std::array<int, kDeckSize + 1> numbers{};
    for (int i = 1; i <= kDeckSize; ++i)
        numbers[i] = i;
    FillDeck(state, numbers);
    return state;
}

// With the default dealer side, positions 1–8 go to hand 1 and 9–16 to hand 2. DeckPos then points
// at 17, the next undealt position.
TEST(Dealing, FirstHalfByTheDealer) {
    DealState state = DealtInOrder();
    DealFirstHalf(state);
    EXPECT_EQ(state.DeckPos, 17);
    EXPECT_EQ(state.HandCount[1], 8);
    EXPECT_EQ(state.HandCount[2], 8);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(CardInHand(state.Hands[1], state.Deck[i]));
        EXPECT_TRUE(CardInHand(state.Hands[2], state.Deck[8 + i]));
    }
    EXPECT_EQ(state.SuitLed, kNoSuit);
    // TrickLen counts the next place to fill, so an empty trick has 1; after one card the PlayCard
    // test sees 2.
    EXPECT_EQ(state.TrickLen, 1);
    EXPECT_EQ(state.TrickRanks(1), kEmptyRank);
}

// The guest side swaps the halves, so both seats see the same deal from opposite sides.
TEST(Dealing, GuestPlacesDeckOneToEightInItsOwnHand) {
    DealState host = DealtInOrder(), guest = DealtInOrder();
    DealFirstHalf(host, DealSide::kDealer);
    DealFirstHalf(guest, DealSide::kGuest);
    EXPECT_EQ(host.Hands[1], guest.Hands[2]);
    EXPECT_EQ(host.Hands[2], guest.Hands[1]);
}

// The hands are emptied by hand to stand for a first half played out. The odd positions 17–31 must
// then go to the leader and the even ones to the other player.
TEST(Dealing, SecondHalfLeaderFirstThenStockEmpty) {
    for (int leader : {1, 2}) {
        DealState state = DealtInOrder();
        DealFirstHalf(state);
        state.Hands[1] = Hand{};
        state.Hands[2] = Hand{};
        state.HandCount = {0, 0, 0};
        state.Leader = leader;
        DealSecondHalf(state);
        EXPECT_EQ(state.DeckPos, kDeckPosStockEmpty);
        for (int i = 17; i <= 32; i += 2) {
            EXPECT_TRUE(CardInHand(state.Hands[leader], state.Deck[i])) << i;
            EXPECT_TRUE(CardInHand(state.Hands[OtherPlayer(leader)], state.Deck[i + 1])) << i;
        }
        EXPECT_EQ(state.HandCount[1], 8);
        EXPECT_EQ(state.HandCount[2], 8);
        // The half is dealt only once, and never over cards still held.
        DealState held = DealtInOrder();
        DealFirstHalf(held);
        held.Hands[1] = Hand{};
        DealSecondHalf(held);
        EXPECT_EQ(held.DeckPos, kDeckPosFirstHalfDealt);
        EXPECT_TRUE(CardInHand(held.Hands[2], held.Deck[9]));
        const DealState before = state;
        DealSecondHalf(state);
        EXPECT_EQ(state.Hands, before.Hands);
    }
}

// In the cases, suits come in the order к, б, п, ч and ranks rise within a suit, with 1 before Т.
// The return value counts the cards, and empty slots go to the end.
TEST(SortHand, ClubsDiamondsSpadesHeartsRisingRank) {
    struct Case {
        const char* name;
        std::vector<const char*> hand;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"ten below ace", {"7ч", "Тк", "9б", "Кп", "1к"}, {"1к", "Тк", "9б", "Кп", "7ч"}},
        {"full suit order",
         {"Тч", "7п", "Дб", "8к", "Вч", "Тп", "7б", "Кк"},
         {"8к", "Кк", "7б", "Дб", "7п", "Тп", "Вч", "Тч"}},
        {"gaps compact", {"##", "Дп", "##", "7к"}, {"7к", "Дп"}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        // HandOf puts "##" in slot order, so Card::FromUtf8 must accept it as the empty card;
        // otherwise C would throw.
        Hand hand = HandOf(c.hand);
        const int k = SortHand(hand);
        std::vector<std::string> want = c.sorted;
        // The "gaps compact" case returns 2, and the empty hand returns 0.
        EXPECT_EQ(k, int(want.size())) << c.name;
        want.resize(kHandSlots, "##");
        EXPECT_EQ(Codes(hand), want) << c.name;
    }
}

// The played slot stays empty, and its cached rank stays kEmptyRank, until SortHand closes the
// gap; the count of 7 is unchanged by sorting.
TEST(PlayCard, SlotEmptiesAndNextSortCompacts) {
    DealState state = DealtInOrder();
    DealFirstHalf(state);
    const Card third = state.Hands[2][3];
    EXPECT_EQ(PlayCard(state, 2, 3), third);
    EXPECT_EQ(state.HandCount[2], 7);
    EXPECT_EQ(state.HandRanks(2, 3), kEmptyRank);
    EXPECT_EQ(state.TrickCards[1], third);
    EXPECT_EQ(state.SuitLed, third.suit);
    EXPECT_EQ(state.TrickLen, 2);
    SortHand(state, 2);
    EXPECT_EQ(state.HandCount[2], 7);
    for (int s = 1; s <= 7; ++s)
        EXPECT_FALSE(state.Hands[2][s].IsEmpty());
    EXPECT_TRUE(state.Hands[2][8].IsEmpty());
}

// After player 1 has led, the refused calls are: player 1 again, players 0 and 3, and slots 0, 9
// and -5 for player 2. None of them may touch the hands or TrickLen. After player 2 completes the
// trick, every further play is refused.
TEST(PlayCard, RefusesWhatIsNotThere) {
    DealState state = DealtInOrder();
    DealFirstHalf(state);
    PlayCard(state, 1, 1);
    const DealState before = state;
    for (auto [player, slot] : {std::pair{1, 1}, {0, 1}, {3, 1}, {2, 0}, {2, 9}, {2, -5}})
        EXPECT_TRUE(PlayCard(state, player, slot).IsEmpty()) << player << "/" << slot;
    EXPECT_EQ(state.Hands, before.Hands);
    EXPECT_EQ(state.TrickLen, 2);
    PlayCard(state, 2, 1);
    EXPECT_TRUE(PlayCard(state, 2, 2).IsEmpty()) << "trick already complete";
}

// kNoSuit is never found, not even in an empty hand. kZorvan is found in the hand holding Кч but
// not Кп.
TEST(CardAndSuitTests, NoSuitNeverMatches) {
    const Hand empty{};
    EXPECT_FALSE(SuitInHand(empty, kNoSuit));
    const Hand hand = HandOf({"Кч", "7п"});
    EXPECT_TRUE(SuitInHand(hand, kHearts));
    EXPECT_TRUE(SuitInHand(hand, kSpades));
    EXPECT_FALSE(SuitInHand(hand, kClubs));
    EXPECT_FALSE(SuitInHand(hand, kNoSuit));
    EXPECT_TRUE(CardInHand(hand, kZorvan));
    EXPECT_FALSE(CardInHand(hand, C("Кп")));
}

// TrickWinner takes the cards in play order and the leader's number, and it returns a player
// number. A second card of another suit always loses, whatever its rank.
TEST(TrickWinner, OnlyTheSuitLedWins) {
    struct Case {
        const char* first;
        const char* second;
        int leader;
        int winner;
    };
    const Case cases[] = {
        {"7б", "Тп", 1, 1},                     // no diamond: the off-suit ace cannot win
        {"9п", "Тп", 1, 2}, {"1п", "Вп", 2, 1}, // jack (5) beats ten (4)
        {"Вп", "1п", 2, 2}, {"Кч", "Тч", 2, 1}, {"Тч", "Кч", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrickWinner(C(c.first), C(c.second), c.leader), c.winner)
            << c.first << " " << c.second;
}

// In computer mode the leader flips with both deal and match parity: match 1 deal 1 gives 2, deal
// 2 gives 1, and match 2 deal 1 gives 1. In duel mode role 2 gets the opposite of role 1.
TEST(FirstLeader, ByModeMatchAndDeal) {
    struct Case {
        PlayMode mode;
        int match, deal, role, leader;
    };
    const Case cases[] = {
        {PlayMode::kComputer, 1, 1, 0, 2}, {PlayMode::kComputer, 1, 2, 0, 1},
        {PlayMode::kComputer, 2, 1, 0, 1}, {PlayMode::kDuel, 5, 1, 1, 1},
        {PlayMode::kDuel, 5, 2, 1, 2},     {PlayMode::kDuel, 5, 1, 2, 2},
        {PlayMode::kDuel, 5, 2, 2, 1},     {PlayMode::kOnline, 1, 3, 1, 1},
        {PlayMode::kOnline, 1, 4, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstLeader(c.mode, c.match, c.deal, c.role), c.leader)
            << int(c.mode) << " m" << c.match << " d" << c.deal << " r" << c.role;
}

} // namespace
} // namespace zorvan
