#pragma once
// The keyboard's place in the own hand: it only ever rests on a card that may be played.
#include "game/deal_state.h"

#include <cstdint>

namespace zorvan {

// `playable` holds bit k for each slot k (1..8) that may be played now. From `current`, `step`
// +1 moves to the next playable slot on the right and -1 to the left, wrapping round at the
// ends; 0 keeps `current` when it is still playable and otherwise takes the next playable slot
// on its right. Without a current place (0) a move starts from the matching end of the hand.
// Returns 0 when no slot is playable.
int MoveFocus(std::uint16_t playable, int current, int step);

} // namespace zorvan
