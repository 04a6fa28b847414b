#pragma once
// What the computer (player 1) has learnt about its opponent's (player 2's) hand during one
// deal: cards known not to be there and cards known to be there. The controller calls the
// update methods at the moments of the deal named below; everything else only reads.
#include "game/card.h"
#include "game/deal_state.h"
#include "game/games.h"

#include <array>
#include <cstdint>

namespace zorvan {

// A set of cards as a 32-bit mask: bit (suit - 1) * 8 + (rank - 1), so each suit is one byte
// with the seven in its lowest bit.
using CardMask = std::uint32_t;

constexpr int CardBit(Card c) {
    return (c.suit - 1) * 8 + (c.rank - 1);
}
constexpr CardMask MaskOf(Card c) {
    return c.IsEmpty() ? 0u : CardMask{1} << CardBit(c);
}
constexpr Card CardOfBit(int bit) {
    return {static_cast<std::uint8_t>(bit % 8 + 1), static_cast<std::uint8_t>(bit / 8 + 1)};
}
constexpr CardMask SuitMask(int suit) {
    return CardMask{0xFF} << ((suit - 1) * 8);
}
CardMask MaskOf(const Hand& hand); // slots 1..8

class Knowledge {
  public:
    // Both lists as the deal keeps them: 32 entries each, "##" (the empty card) for a free one.
    using List = std::array<Card, 32>;

    // Deal start: both lists empty.
    void Reset();

    // A card has been played by `player` (1 the computer, 2 its opponent). `led` is the first
    // card of the trick when this card answers it, the empty card when it leads.
    void CardPlayed(int player, Card card, Card led, GameKind game);
    // The first half is played after the announcements: the computer's own eight cards.
    void FirstHalfPlayed(const Hand& ownHand);
    // Games 5 and 12: player 2 has announced that he holds the Zorvan.
    void OpponentHoldsZorvan();
    // The first half is thrown in: both thrown-in hands have left play (player 2's are shown
    // face up as they are cleared away).
    void FirstHalfThrownIn(const Hand& ownHand, const Hand& opponentHand);
    // The second half has been dealt after a throw-in: the penalised (or rewarded) cards the
    // computer does not hold must all be with player 2.
    void SecondHalfDealtAfterThrowIn(const Hand& ownHand, GameKind game);

    const List& Absent() const { return absent_; }
    const List& Present() const { return present_; }
    CardMask AbsentMask() const { return absentMask_; }
    CardMask PresentMask() const { return presentMask_; }

    // For tools and tests that state the lists directly.
    void AddAbsent(Card c);
    void AddPresent(Card c);
    void RemovePresent(Card c);

  private:
    List absent_{};
    List present_{};
    CardMask absentMask_ = 0;
    CardMask presentMask_ = 0;
};

} // namespace zorvan
