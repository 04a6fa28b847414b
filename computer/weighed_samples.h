#pragma once
// The strong level's picture of player 2's hand: distinct hands that agree with everything the
// deal has shown, each weighed by how well it explains the cards player 2 chose this half.
//
// A hand is weighed by looking back at every choice player 2 had this half: the position is
// rebuilt with the sampled hand plus the cards he has played since, searched from his side
// with the computer's real cards, and the card he really chose is compared with his best one.
// A hand under which he threw points away is less likely than one under which his card was
// sound: each point lost multiplies the weight by exp(-1 / temperature).
#include "computer/knowledge.h"
#include "computer/player.h"
#include "computer/solver.h"

#include <span>
#include <vector>

namespace zorvan {

struct WeighedHand {
    Hand Cards{};
    double Weight = 1.0;
};

struct WeighingOptions {
    int Draws = 0;             // hands drawn before duplicates are dropped
    double Temperature = 10.0; // points given away per factor e of weight
};

// Up to `options.Draws` distinct hands of `pos.OpponentCount` cards for player 2, drawn
// uniformly among those that agree with the knowledge lists and the announcement, and weighed.
// Empty when no such hand can be found.
std::vector<WeighedHand> DrawWeighedHands(const Knowledge& k, const CardPosition& pos,
                                          const WeighingOptions& options, Random& rng,
                                          Solver& solver);

// The weighed means of the slot values of `pos` over `hands`, as sums scaled to the number of
// hands; the best slot as SumOverSamples picks it.
SampleSums WeighedSums(Solver& solver, SearchPosition pos, std::span<const WeighedHand> hands,
                       const ProgressFn& progress = {});

} // namespace zorvan
