#pragma once
// The decisions of player 1 when the computer sits there, and what it learns during a deal.
// The computer player implements this; the rules library does not depend on it.
#include "game/card.h"
#include "game/deal_state.h"
#include "game/match_state.h"

#include <functional>
#include <string>

namespace zorvan {

// Called with 0..100 while an evaluation runs.
using ProgressFn = std::function<void(int percent)>;

struct CardDecision {
    int Slot = 1;         // slot 1..8 of player 1's hand
    std::string Forecast; // caption suffix shown while `ShowForecast` is set (UTF-8)
};

class MatchOpponent {
  public:
    virtual ~MatchOpponent() = default;

    // Knowledge of player 2's hand starts empty.
    virtual void NewDeal() = 0;
    // Player 1 is to play (`State` 1): the slot of the card it plays.
    virtual CardDecision ChooseCard(const MatchState& state, const ProgressFn& progress) = 0;
    // Player 1 orders the game of the deal: 1..7 (7 is "Take tricks").
    virtual int ChooseGame(const MatchState& state, const ProgressFn& progress) = 0;

    // Knowledge updates at the moments the rules name.
    // A card went to the table as trick card `position` (1 led, 2 followed) of suit `suitLed`.
    virtual void CardPlayed(int player, Card card, int position, std::uint8_t suitLed) = 0;
    // The announcements left the first half to be played; `hand1` is player 1's hand.
    virtual void FirstHalfPlayed(const Hand& hand1) = 0;
    virtual void Announced(int player, bool holds, GameKind game) = 0;
    // The first half is thrown in: both hands as they were before they were cleared away.
    virtual void ThrownIn(const Hand& hand1, const Hand& hand2) = 0;
    // The second half was dealt after a throw-in; `hand1` is player 1's new hand.
    virtual void SecondHalfAfterThrowIn(const Hand& hand1, GameKind game) = 0;
};

} // namespace zorvan
