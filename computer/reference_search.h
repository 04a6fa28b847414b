#pragma once
// A plain, slow search over the rest of a half, kept only to check the computer player's fast
// one. It plays the real game: the deal state, the legality, trick-winner and trick-point
// rules of game/, and nothing of the player's search. Full minimax without cut-offs, without
// equivalent cards, with one memo of the future score difference keyed by the cards still in
// both hands and the leader at the start of each trick.
#include "game/card.h"
#include "game/deal_state.h"
#include "game/games.h"

#include <array>
#include <span>

namespace zorvan::reference {

// Player 1 (the side searched for) to move; player 2 has led `Table` when it holds a card.
struct Position {
    GameKind Game = 0;
    bool OrderMode = false;
    Hand Own{};
    Hand Other{};
    Card Table{};
    int Score1 = 0;
    int Score2 = 0;
};

// The value of a slot that holds no card or may not be played.
inline constexpr int kNoValue = 1000000;

struct Values {
    // [slot 1..8]: final deal score of player 1 minus that of player 2 after best play by both
    // when that slot is played now; kNoValue for an empty or illegal slot.
    std::array<int, kHandSlots + 1> Value{};
    int Best = 0;        // the greatest value, the lowest slot on a tie; 0 when none is legal
    long long Nodes = 0; // moves searched
};

Values Search(const Position& pos);

// Sums of the slot values over the given hands of player 2 (`pos.Other` is ignored).
struct Sums {
    std::array<int, kHandSlots + 1> Sum{}; // kNoValue for a slot never playable
    int Best = 0;                          // the greatest sum, the lowest slot on a tie
    long long Nodes = 0;
};
Sums SearchSamples(Position pos, std::span<const Hand> samples);

} // namespace zorvan::reference
