#pragma once
// Which card may be played. The trick winner lives with the deal state (game/deal_state.h).
#include "game/deal_state.h"
#include "game/games.h"

#include <cstdint>

namespace zorvan {

enum Legality : std::uint8_t {
    kLegal = 0,
    kHeartLeadForbidden = 1, // a heart may not be led in this game while other suits are held
    kMustFollowSuit = 2,
    kMustPlayZorvan = 3, // no card of the suit led, but the Zorvan is held
    kNoCardThere = 4,    // empty or invalid slot, or no card can be played now: never legal
};

// The legality of playing the card in `slot` of `player`'s hand now.
Legality CardLegality(const DealState& state, int player, int slot, GameKind game);

// Bit s (1..8) set for every slot of `player` that may be played now; 0 when none.
std::uint16_t LegalSlotMask(const DealState& state, int player, GameKind game);

} // namespace zorvan
