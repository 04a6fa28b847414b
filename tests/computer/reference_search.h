#pragma once
// A plain, slow rendering of the card-choice search, kept only to check the fast one: slots
// of 8 cards copied by value into every level, full minimax without cut-offs, the equivalent
// cards of the rules, and the position table keyed by the empty slots of both hands.
#include "computer/solver.h"
#include "game/card.h"
#include "game/deal_state.h"
#include "game/games.h"

#include <array>
#include <span>

namespace zorvan::reference {

struct Values {
    std::array<int, kHandSlots + 1> Value{}; // [slot 1..8], kUnsearched for none
    int Best = 0;
    long long Nodes = 0; // levels searched
};

// Player 1 to move in `pos`; `tableFlag` turns the position table on.
Values Search(const SearchPosition& pos, bool tableFlag);

// Sums over sampled hands of player 2, a fresh table for each sample.
struct Sums {
    std::array<int, kHandSlots + 1> Sum{};
    std::array<bool, kHandSlots + 1> Playable{};
    int Best = 0;
    long long Nodes = 0;
};
Sums SearchSamples(SearchPosition pos, std::span<const Hand> samples, bool tableFlag);

} // namespace zorvan::reference
