#pragma once
// The exact search over the rest of a half: every card of the side to move gets the final
// difference of the two deal scores that best play by both sides leads to.
//
// Hands are card masks; the search is negamax with alpha-beta below the top level, a
// transposition table keyed by the cards still held (the future score difference does not
// depend on the scores so far, nor on whose turn it was before), equivalent-card pruning and
// move ordering. The table is allocated once with the solver; a search allocates nothing.
#include "computer/knowledge.h"
#include "game/games.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zorvan {

// The value of a slot that holds no card or may not be played.
inline constexpr int kUnsearched = 1000000;

// A position in which player 1 (the side the search is run for) is to move.
struct SearchPosition {
    GameKind Game = 0;
    bool OrderMode = false;
    Hand Own{};   // player 1, real slot order
    Hand Other{}; // player 2, real or sampled
    Card Table{}; // the card player 2 has led, or empty when player 1 leads
    int Score1 = 0;
    int Score2 = 0;
};

struct SlotValues {
    // [slot 1..8]: final score of player 1 minus that of player 2 after best play when that
    // slot is played now; kUnsearched for an empty or illegal slot. Element 0 unused.
    std::array<int, kHandSlots + 1> Value{};
    int Best = 0; // the slot with the greatest value, the lowest on a tie; 0 if none is legal
};

// Bit set of the legal cards of `hand` for the side to move (`led` empty when it leads).
CardMask LegalCards(CardMask hand, Card led, GameKind game);

class Solver {
  public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Exact values of every slot of player 1. The position must be sound: disjoint hands,
    // player 2 holding as many cards as player 1 (one fewer when he has led); an unsound one
    // gives meaningless values but no fault. Without a game (0) nothing is searched.
    SlotValues Solve(const SearchPosition& pos);

    // Forgets every stored position (only needed to measure a cold search).
    void Clear();

    std::uint64_t Nodes() const { return nodes_; } // positions visited since construction

    struct Entry; // of the transposition table
    struct Game;  // what the cards and tricks of one game are worth
  private:
    int Lead(CardMask me, CardMask opp, int alpha, int beta);
    int Follow(CardMask me, CardMask opp, int led, int alpha, int beta);
    int AfterFollow(CardMask me, CardMask opp, int led, int card, int alpha, int beta);
    int RootValue(CardMask me, CardMask opp, int led, int card);

    std::unique_ptr<Entry[]> table_;
    const Game* game_ = nullptr;
    GameKind gameKind_ = 0;
    std::uint8_t gameTag_ = 0;
    std::uint64_t nodes_ = 0;
};

} // namespace zorvan
