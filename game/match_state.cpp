/*
 * Two helpers over the controller's state: the lowest slot a player may play now, and the same
 * state seen from the other seat.
 */
#include "game/match_state.h"

#include "game/rules.h"

#include <utility>

namespace zorvan {

int LowestLegalSlot(const MatchState& s, int player) {
    const auto mask = LegalSlotMask(s.Deal, player, s.Game);
    // Bit s of the mask stands for slot s, so bit 0 is never tested; a mask of binary 10100 gives
    // slot 2.
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (mask & (1u << slot)) return slot;
    return 0;
}

MatchState Mirrored(const MatchState& s) {
    MatchState m = s;
    std::swap(m.Deal.Hands[1], m.Deal.Hands[2]);
    std::swap(m.Deal.HandCount[1], m.Deal.HandCount[2]);
    std::swap(m.DealScore[1], m.DealScore[2]);
    std::swap(m.MatchScore[1], m.MatchScore[2]);
    std::swap(m.GamesUsed[1], m.GamesUsed[2]);
    m.Deal.Leader = OtherPlayer(s.Deal.Leader);
    // Only the two to-play states name a player; other states such as kTrickComplete stay as they
    // are.
    if (s.State == kPlayer1ToPlay || s.State == kPlayer2ToPlay) m.State = OtherPlayer(s.State);
    return m;
}

} // namespace zorvan
