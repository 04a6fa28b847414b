#pragma once
// What the computer (player 1) has learnt about its opponent's (player 2's) hand during one
// deal: cards known not to be there and cards known to be there. The controller calls the
// update methods at the moments of the deal named below; everything else only reads.
//
// Beside the two lists it keeps what the strong level weighs and the lists leave out: player
// 2's announcement and the cards of the current half in play order.
#include "game/card.h"
#include "game/deal_state.h"
#include "game/games.h"

#include <array>
#include <cstdint>
#include <span>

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

// The cards the announcements of `game` are about (kings, queens, hearts or the Zorvan); none
// for a game without announcements.
CardMask AnnouncedCards(GameKind game);

// One card of the current half as it went to the table.
struct PlayedCard {
    int Player = 0; // 1 the computer, 2 its opponent
    Card Played{};
    Card Led{}; // the trick's first card when this one answered it, else empty
};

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
    // Player 2's announcement in any game that has them, whether he holds or not. Only the
    // strong level reads it; the lists do not change.
    void OpponentAnnounced(GameKind game, bool holds);
    // Everything player 2's announcement tells: the Zorvan on the lists in games 5 and 12, and
    // the announcement itself.
    void HeardAnnouncement(GameKind game, bool holds);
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

    // What player 2's first-half announcement said: he holds at least one of these cards, or
    // none of them. Both are emptied by a throw-in and by the first card of the second half.
    CardMask AnnouncedHeld() const { return announcedHeld_; }
    CardMask AnnouncedLacking() const { return announcedLacking_; }
    // The cards played in the current half so far, oldest first.
    std::span<const PlayedCard> HalfPlays() const { return {halfPlays_.data(), halfPlayCount_}; }

    // For tools and tests that state the lists directly.
    void AddAbsent(Card c);
    void AddPresent(Card c);
    void RemovePresent(Card c);

  private:
    List absent_{};
    List present_{};
    CardMask absentMask_ = 0;
    CardMask presentMask_ = 0;
    CardMask announcedHeld_ = 0;
    CardMask announcedLacking_ = 0;
    std::array<PlayedCard, 2 * kHandSlots> halfPlays_{};
    std::size_t halfPlayCount_ = 0;
};

} // namespace zorvan
