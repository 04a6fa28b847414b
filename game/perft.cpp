#include "game/perft.h"

#include "game/rules.h"

namespace zorvan {
namespace {

// Depth-first count: each legal slot is played on its own copy of the deal, completed tricks are
// gathered, and every ending counts as one sequence.
std::uint64_t Count(const DealPlay& deal) {
    const DealState& s = deal.State;
    // A deal that is over, or a half whose hands are both empty, is one finished sequence.
    if (deal.Over || (s.HandCount[1] == 0 && s.HandCount[2] == 0)) return 1;
    const std::uint16_t mask = LegalSlotMask(s, PlayerToMove(deal), deal.Game);
    std::uint64_t total = 0;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        if (!(mask & (1u << slot))) continue;
        // A fresh copy per slot keeps sibling branches apart, so one branch's play never shows in
        // the next.
        DealPlay next = deal;
        if (PlayTrickCard(next, slot).Complete) {
            // Gathering the eighth trick deals the second half; the half ends before that.
            if (next.State.HandCount[1] == 0 && next.State.HandCount[2] == 0) {
                ++total;
                continue;
            }
            GatherTrick(next);
        }
        total += Count(next);
    }
    return total;
}

} // namespace

std::uint64_t CountHalfSequences(const DealPlay& deal) {
    return Count(deal);
}

} // namespace zorvan
