#pragma once
// The decisions of player 1 when the computer sits there, and what it learns during a deal.
// The computer player implements this; the rules library does not depend on it.
#include "game/card.h"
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

    // Knowledge updates at the moments the rules name; `state` is the state at that moment.
    // A card went to the table; `led` is the first card of the trick when this one answers it,
    // the empty card when it leads.
    virtual void CardPlayed(const MatchState& state, int player, Card card, Card led) = 0;
    // The announcements left the first half to be played.
    virtual void FirstHalfPlayed(const MatchState& state) = 0;
    virtual void Announced(const MatchState& state, int player, bool holds) = 0;
    // The first half is about to be thrown in: both hands are still in `state`.
    virtual void ThrownIn(const MatchState& state) = 0;
    // The second half has been dealt after a throw-in.
    virtual void SecondHalfAfterThrowIn(const MatchState& state) = 0;
};

// An opponent that plays the lower seat: every call sees the state from the other side, so a
// second computer can stand in for the human (self-play, tools, tests).
class MirroredOpponent final : public MatchOpponent {
  public:
    explicit MirroredOpponent(MatchOpponent& inner) : inner_(inner) {}

    void NewDeal() override { inner_.NewDeal(); }
    CardDecision ChooseCard(const MatchState& s, const ProgressFn& p) override {
        return inner_.ChooseCard(Mirrored(s), p);
    }
    int ChooseGame(const MatchState& s, const ProgressFn& p) override {
        return inner_.ChooseGame(Mirrored(s), p);
    }
    void CardPlayed(const MatchState& s, int player, Card card, Card led) override {
        inner_.CardPlayed(Mirrored(s), OtherPlayer(player), card, led);
    }
    void FirstHalfPlayed(const MatchState& s) override { inner_.FirstHalfPlayed(Mirrored(s)); }
    void Announced(const MatchState& s, int player, bool holds) override {
        inner_.Announced(Mirrored(s), OtherPlayer(player), holds);
    }
    void ThrownIn(const MatchState& s) override { inner_.ThrownIn(Mirrored(s)); }
    void SecondHalfAfterThrowIn(const MatchState& s) override {
        inner_.SecondHalfAfterThrowIn(Mirrored(s));
    }

  private:
    MatchOpponent& inner_;
};

// Player 1's decisions come from `upper`; every knowledge update also reaches `lower`, which
// keeps its own view of the deal (a mirrored computer standing in for the human).
class SeatPairOpponent final : public MatchOpponent {
  public:
    SeatPairOpponent(MatchOpponent& upper, MatchOpponent& lower) : upper_(upper), lower_(lower) {}

    void NewDeal() override {
        upper_.NewDeal();
        lower_.NewDeal();
    }
    CardDecision ChooseCard(const MatchState& s, const ProgressFn& p) override {
        return upper_.ChooseCard(s, p);
    }
    int ChooseGame(const MatchState& s, const ProgressFn& p) override {
        return upper_.ChooseGame(s, p);
    }
    void CardPlayed(const MatchState& s, int player, Card card, Card led) override {
        upper_.CardPlayed(s, player, card, led);
        lower_.CardPlayed(s, player, card, led);
    }
    void FirstHalfPlayed(const MatchState& s) override {
        upper_.FirstHalfPlayed(s);
        lower_.FirstHalfPlayed(s);
    }
    void Announced(const MatchState& s, int player, bool holds) override {
        upper_.Announced(s, player, holds);
        lower_.Announced(s, player, holds);
    }
    void ThrownIn(const MatchState& s) override {
        upper_.ThrownIn(s);
        lower_.ThrownIn(s);
    }
    void SecondHalfAfterThrowIn(const MatchState& s) override {
        upper_.SecondHalfAfterThrowIn(s);
        lower_.SecondHalfAfterThrowIn(s);
    }

  private:
    MatchOpponent& upper_;
    MatchOpponent& lower_;
};

} // namespace zorvan
