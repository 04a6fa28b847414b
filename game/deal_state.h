#pragma once
// The cards of one deal: deck and stock, both hands and the trick on the table.
//
// Indexing is 1-based everywhere, exactly as the moves, the wire and the saved files count:
// deck positions 1..32, players 1..2, hand slots 1..8, trick positions 1..2. Every array
// below is sized one larger and its element 0 is unused (always the empty card / 0).
//
// The rank ordinal stored beside every card is the card's own `Card::Ordinal()` (99 for an
// empty slot); `DeckRank`, `HandRanks` and `TrickRanks` read it, so the two can never disagree.
#include "game/card.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <random>

namespace zorvan {

inline constexpr int kDeckSize = 32;
inline constexpr int kHandSlots = 8;
inline constexpr int kDeckPosFirstHalfDealt = 17; // next card after the first half
inline constexpr int kDeckPosStockEmpty = 100;    // set once the 32nd card is dealt

using Hand = std::array<Card, kHandSlots + 1>; // slots 1..8; empty slots hold Card::Empty()

constexpr int OtherPlayer(int player) {
    return 3 - player;
}

struct DealState {
    std::array<Card, kDeckSize + 1> Deck{}; // 1..32 in shuffled order
    int DeckPos = 1;                        // next card to deal; 17 after the first half, 100 empty
    std::array<Hand, 3> Hands{};            // [player 1..2][slot 1..8]
    std::array<int, 3> HandCount{};         // [player 1..2], 0..8
    std::array<Card, 3> TrickCards{};       // [1..2] in play order; empty between tricks
    std::uint8_t SuitLed = kNoSuit;         // suit index of the first card, kNoSuit ("#") before it
    int TrickLen = 1;                       // 1 + cards on the table: 1, 2, or 3 when complete
    int Leader = 1;                         // player who leads the current trick

    std::uint8_t DeckRank(int pos) const { return Deck[pos].Ordinal(); }
    std::uint8_t HandRanks(int player, int slot) const { return Hands[player][slot].Ordinal(); }
    std::uint8_t TrickRanks(int pos) const { return TrickCards[pos].Ordinal(); }
    char SuitLedChar() const { return SuitCharOfIndex(SuitLed); } // CP1251 byte or '#'
};

// A uniform integer in [0, n) from any standard generator, without modulo bias and without
// depending on the standard library's distributions, so a seed gives the same deal everywhere.
template <std::uniform_random_bit_generator Gen> int UniformBelow(Gen& gen, int n) {
    if (n <= 1) return 0;
    const std::uint64_t span = static_cast<std::uint64_t>(Gen::max() - Gen::min());
    const std::uint64_t count = static_cast<std::uint64_t>(n);
    const std::uint64_t reject = (span % count + 1) % count; // (span + 1) mod n, overflow-free
    for (;;) {
        const std::uint64_t x = static_cast<std::uint64_t>(gen() - Gen::min());
        if (x <= span - reject) return static_cast<int>(x % count);
    }
}

// Puts card numbers 1..32 into the deck in the given order (element 0 ignored).
void FillDeck(DealState& state, const std::array<int, kDeckSize + 1>& numbers);

// Fills `Deck` with a uniform random permutation of the 32 cards drawn from `gen`; `DeckPos`
// is left to the caller. The program passes a clock-seeded generator, tests a fixed seed.
template <std::uniform_random_bit_generator Gen> void Shuffle(DealState& state, Gen& gen) {
    std::array<int, kDeckSize + 1> numbers{};
    for (int i = 1; i <= kDeckSize; ++i)
        numbers[i] = i;
    for (int i = kDeckSize; i >= 2; --i)
        std::swap(numbers[i], numbers[1 + UniformBelow(gen, i)]);
    FillDeck(state, numbers);
}

// Who deals the first half decides which deck cards land in which local hand. At an online
// table seat 1 holds deck 1..8: seat 1 takes it like the guest (kGuest), seat 2 like kDealer.
enum class DealSide : std::uint8_t {
    kDealer, // against the computer and the duel host: deck 1..8 to player 1, 9..16 to player 2
    kGuest,  // the duel guest: deck 1..8 to its own player 2, 9..16 to player 1
};

// Empties both hands and the trick, deals deck 1..16, sorts both hands, DeckPos = 17.
void DealFirstHalf(DealState& state, DealSide side = DealSide::kDealer);

// Deals deck 17..32 alternately, `Leader` first, sorts both hands and leaves DeckPos at 100.
// Does nothing unless both hands are empty and DeckPos is 17 (the half is dealt only once).
void DealSecondHalf(DealState& state);

// Compacts one hand into slots 1..k ordered clubs, diamonds, spades, hearts and by rising rank
// ordinal within a suit; empties slots k+1..8 and sets the hand count to k.
void SortHand(DealState& state, int player);
int SortHand(Hand& hand); // returns k

// True when a slot 1..8 holds exactly that card.
bool CardInHand(const Hand& hand, Card card);
// True when a slot 1..8 holds a card of that suit; kNoSuit never matches.
bool SuitInHand(const Hand& hand, std::uint8_t suit);

// Puts the card of `slot` on the table: it becomes TrickCards[TrickLen] (and sets SuitLed when
// it leads), the slot is emptied, HandCount drops and TrickLen rises. The hand is NOT
// re-sorted (the caller sorts before its next redraw, and not while a hand is thrown in).
// Returns the card, or the empty card with nothing changed when the slot is out of range or
// empty, the player is not 1..2 or the trick is already complete.
Card PlayCard(DealState& state, int player, int slot);

// The trick goes to the highest card of the suit led; position 1 is `leader`'s card.
int TrickWinner(Card first, Card second, int leader);
int TrickWinner(const DealState& state); // of a complete trick

// Both trick slots empty, SuitLed "#", TrickLen 1; `Leader` stays.
void ClearTrick(DealState& state);

// Mode of play, for the first leader of a deal.
enum class PlayMode : std::uint8_t { kComputer, kDuel, kOnline };

// Player (1..2, local numbering) who leads the first trick of deal `dealNo` (1-based) and
// orders its game in ordered mode. `ownRole` is the duel role (1 host, 2 guest) or the
// online seat (1, 2); it is ignored against the computer.
int FirstLeader(PlayMode mode, int matchNo, int dealNo, int ownRole);

} // namespace zorvan
