/*
 * Decides a card's legality from how far the trick has gone, and builds the legal-slot mask by
 * testing each slot in turn.
 */
#include "game/rules.h"

namespace zorvan {

Legality CardLegality(const DealState& state, int player, int slot, GameKind game) {
    if (player < 1 || player > 2 || slot < 1 || slot > kHandSlots) return kNoCardThere;
    const Hand& hand = state.Hands[player];
    const Card card = hand[slot];
    if (card.IsEmpty()) return kNoCardThere;
    // A trick length of 1 means leading: any card goes, except a heart in games that forbid heart
    // leads while the hand still holds a non-heart.
    if (state.TrickLen == 1) {
        if (card.suit == kHearts && HeartLeadForbidden(game)) {
            for (int s = 1; s <= kHandSlots; ++s)
                if (!hand[s].IsEmpty() && hand[s].suit != kHearts) return kHeartLeadForbidden;
        }
        return kLegal;
    }
    // Any trick length other than 1 or 2 means no card may be played now.
    if (state.TrickLen != 2) return kNoCardThere;
    if (SuitInHand(hand, state.SuitLed))
        return card.suit == state.SuitLed ? kLegal : kMustFollowSuit;
    // Without the suit led, a held Zorvan must be played before any other card.
    if (CardInHand(hand, kZorvan) && !card.IsZorvan()) return kMustPlayZorvan;
    return kLegal;
}

std::uint16_t LegalSlotMask(const DealState& state, int player, GameKind game) {
    std::uint16_t mask = 0;
    for (int s = 1; s <= kHandSlots; ++s)
        if (CardLegality(state, player, s, game) == kLegal) mask |= std::uint16_t(1u << s);
    return mask;
}

} // namespace zorvan
