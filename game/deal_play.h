#pragma once
// One deal played by the rules from the first card to the last, without any presentation:
// the steps the match controller takes between its events, and what the tools, the
// perft counts and the property tests drive directly.
#include "game/deal_state.h"
#include "game/games.h"

#include <array>

namespace zorvan {

struct DealPlay {
    DealState State;
    GameKind Game = kGameNotOrdered;
    bool OrderMode = false;
    std::array<int, 3> DealScore{}; // [player 1..2]
    int TrickNo = 1;                // 1..16, the trick being played
    bool SecondHalfDealt = false;   // dealt after a played first half
    bool ThrownIn = false;          // the first half was thrown in
    bool EndedEarly = false;        // ended before its last trick was played
    bool Over = false;              // the deal has ended (early or after its last trick)
};

// Deals the first half from the already filled `Deck` (`side` as in DealFirstHalf), clears the
// trick and the scores and sets the first leader and the game (0 while it is still to be
// ordered).
void StartDeal(DealPlay& deal, int firstLeader, GameKind game, bool orderMode,
               DealSide side = DealSide::kDealer);

// Clears both unplayed first-half hands and deals the second half at once; play then starts
// with the first leader at trick 9.
void ThrowInFirstHalf(DealPlay& deal);

// Runs the announcements of `Game` and, when nobody holds the cards, the throw-in.
Announcements AnnounceAndThrowIn(DealPlay& deal);

// Player to play the next card.
inline int PlayerToMove(const DealPlay& deal) {
    return deal.State.TrickLen == 1 ? deal.State.Leader : OtherPlayer(deal.State.Leader);
}

struct TrickOutcome {
    bool Complete = false; // false: first card of the trick (or the card was refused)
    int Winner = 0;
    int Points = 0; // change of the winner's deal score
};

// Plays `slot` of the player to move when the rules allow it, re-sorts the hand and, when the
// trick is complete, decides it: the winner becomes `Leader` and takes the trick points.
// An illegal or impossible card changes nothing and returns Complete = false with Winner 0;
// `played` tells the two apart.
TrickOutcome PlayTrickCard(DealPlay& deal, int slot, bool* played = nullptr);

// After a complete trick: clears the table, moves on to the next trick and ends the deal
// (early or after its last trick) or deals the second half after the eighth trick of a played
// first half. Returns true when the deal is over.
bool GatherTrick(DealPlay& deal);

} // namespace zorvan
