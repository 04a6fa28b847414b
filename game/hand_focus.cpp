/*
 * Walks the slots from `current` in the direction of `step`, wrapping round, and returns the first
 * slot whose bit is set in `playable`.
 */
#include "game/hand_focus.h"

namespace zorvan {

int MoveFocus(std::uint16_t playable, int current, int step) {
    const auto ok = [playable](int slot) { return (playable >> slot & 1u) != 0; };
    if (current < 1 || current > kHandSlots) {
        // Just outside the end the move starts from.
        current = step < 0 ? kHandSlots + 1 : 0;
        step = step < 0 ? -1 : 1;
    } else if (step == 0) {
        if (ok(current)) return current;
        step = 1;
    }
    for (int i = 1; i <= kHandSlots; ++i) {
        // Steps from the 0-based slot and wraps with a non-negative modulo. For example, slot 1
        // with step -1 gives slot 8.
        const int slot = ((current - 1 + step * i) % kHandSlots + kHandSlots) % kHandSlots + 1;
        if (ok(slot)) return slot;
    }
    return 0;
}

} // namespace zorvan
