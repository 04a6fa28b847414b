// The keyboard's place in the own hand.
#include "game/hand_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace zorvan {
namespace {

// Bit s marks slot s, so bit 0 is never a slot; Slots({3, 5}) is 8 + 32 = 40.
std::uint16_t Slots(std::initializer_list<int> slots) {
    std::uint16_t mask = 0;
    for (int s : slots)
        mask |= static_cast<std::uint16_t>(1u << s);
    return mask;
}

// Steps of -1 and 1 move to the next playable slot that way and wrap around at the ends. Step 0
// keeps a playable place or else moves right. A place of 0 or beyond the hand counts as none, and
// a mask with no playable slot 1–8 gives 0.
TEST(MoveFocus, Cases) {
    const struct {
        const char* name;
        std::uint16_t playable;
        int current, step, want;
    } cases[] = {
        {"right from nowhere takes the leftmost", Slots({3, 5}), 0, 1, 3},
        {"left from nowhere takes the rightmost", Slots({3, 5}), 0, -1, 5},
        {"right skips unplayable cards", Slots({2, 5, 7}), 2, 1, 5},
        {"left skips unplayable cards", Slots({2, 5, 7}), 5, -1, 2},
        {"right wraps to the left end", Slots({2, 5}), 5, 1, 2},
        {"left wraps to the right end", Slots({2, 5}), 2, -1, 5},
        {"a single playable card keeps it", Slots({4}), 4, 1, 4},
        {"staying keeps a playable card", Slots({1, 4}), 4, 0, 4},
        {"staying on an unplayable card moves right", Slots({1, 6}), 4, 0, 6},
        {"staying wraps when nothing is right of it", Slots({1, 2}), 5, 0, 1},
        {"a place beyond the hand counts as none", Slots({3}), 12, -1, 3},
        {"nothing playable", 0, 3, 1, 0},
        {"bit 0 is no slot", 1, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveFocus(c.playable, c.current, c.step), c.want) << c.name;
}

// Whatever the hand and the place, the focus lands on a playable card or, with none, nowhere;
// walking one way visits every playable card once, in the order of the hand.
TEST(MoveFocus, NeverLandsOnAnUnplayableCard) {
    // All 512 masks over bits 0–8 are tried; any ignores bit 0, since that is no slot.
    for (unsigned mask = 0; mask < 1u << 9; ++mask) {
        const auto playable = static_cast<std::uint16_t>(mask);
        const bool any = (playable & Slots({1, 2, 3, 4, 5, 6, 7, 8})) != 0;
        for (int step : {-1, 1}) {
            std::vector<int> walk, want;
            for (int slot = 1; slot <= kHandSlots; ++slot)
                if (playable >> slot & 1u) want.push_back(slot);
            if (step < 0) std::reverse(want.begin(), want.end());
            // Starting from 0, the walk must list the playable slots in hand order. It is capped
            // at want.size() because wrapping would otherwise loop forever.
            for (int at = MoveFocus(playable, 0, step); at != 0 && walk.size() < want.size();
                 at = MoveFocus(playable, at, step))
                walk.push_back(at);
            EXPECT_EQ(walk, want) << "mask " << mask << " step " << step;
        }
        // From every place 0–8 and every step, the result must be 0 exactly when no slot is
        // playable, and otherwise a playable slot.
        for (int current = 0; current <= kHandSlots; ++current)
            for (int step : {-1, 0, 1}) {
                const int got = MoveFocus(playable, current, step);
                if (!any)
                    EXPECT_EQ(got, 0) << mask;
                else
                    EXPECT_TRUE(got >= 1 && got <= kHandSlots && (playable >> got & 1u))
                        << "mask " << mask << " from " << current << " step " << step;
            }
    }
}

} // namespace
} // namespace zorvan
