#pragma once
// Counts of legal play: the number of different card sequences the rules allow from a
// position, to pin the legality rules with exact figures.
#include "game/deal_play.h"

#include <cstdint>

namespace zorvan {

// Number of different legal sequences of cards from `deal` until the first half ends (its
// hands are empty) or the deal ends early; a thrown-in or finished half counts as one.
std::uint64_t CountHalfSequences(const DealPlay& deal);

} // namespace zorvan
