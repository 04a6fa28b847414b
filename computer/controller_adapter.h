/*
 * Translates the match state into the position ComputerPlayer reads, taking player 1's hand as the
 * computer's own and player 2's as the opponent's. NewDeal clears the knowledge lists, and the
 * event methods then feed them the cards, announcements and halves of the deal, so ChooseCard and
 * ChooseGame decide on what has been seen so far. One Random, seeded once at construction, serves
 * both choices.
 */
#pragma once
// The computer player in the upper seat of a match: the controller's opponent interface over
// ComputerPlayer and its knowledge lists. Header-only so that the computer library's build
// does not change for it.
#include "computer/player.h"
#include "game/match_opponent.h"

#include <cstdint>

namespace zorvan {

class ComputerOpponent final : public MatchOpponent {
  public:
    explicit ComputerOpponent(std::uint64_t seed, PlayerOptions options = {})
        : player_(options), rng_(seed) {}

    ComputerPlayer& Player() { return player_; }

    void NewDeal() override { player_.Knowledge().Reset(); }

    CardDecision ChooseCard(const MatchState& s, const ProgressFn& progress) override {
        CardPosition pos;
        pos.Game = s.Game;
        pos.OrderMode = s.Rules.OrderMode;
        pos.TrickNo = s.TrickNo;
        pos.SecondHalfDealt = s.SecondHalfDealt;
        pos.Own = s.Deal.Hands[1];
        pos.Opponent = s.Deal.Hands[2];
        pos.OpponentCount = s.Deal.HandCount[2];
        // A table card is passed only when TrickLen is 2, and then it is TrickCards[1]; otherwise
        // the position has an empty table and the computer leads.
        pos.Table = s.Deal.TrickLen == 2 ? s.Deal.TrickCards[1] : Card::Empty();
        pos.Score1 = s.DealScore[1];
        pos.Score2 = s.DealScore[2];
        const CardChoice choice = player_.ChooseCard(pos, rng_, progress);
        // Only the slot and the forecast of the choice reach the controller.
        return {choice.Slot, choice.Forecast};
    }

    int ChooseGame(const MatchState& s, const ProgressFn& progress) override {
        // The options already used by player 1 are passed, so the choice falls among the rest.
        return player_.ChooseGame(s.Deal.Hands[1], s.GamesUsed[1], rng_, progress).Option;
    }

    void CardPlayed(const MatchState& s, int player, Card card, Card led) override {
        player_.Knowledge().CardPlayed(player, card, led, s.Game);
    }
    void FirstHalfPlayed(const MatchState& s) override {
        player_.Knowledge().FirstHalfPlayed(s.Deal.Hands[1]);
    }
    void Announced(const MatchState& s, int player, bool holds) override {
        // Only player 2's announcements go into the knowledge lists; player 1's are the computer's
        // own.
        if (player == 2) player_.Knowledge().HeardAnnouncement(s.Game, holds);
    }
    void ThrownIn(const MatchState& s) override {
        player_.Knowledge().FirstHalfThrownIn(s.Deal.Hands[1], s.Deal.Hands[2]);
    }
    void SecondHalfAfterThrowIn(const MatchState& s) override {
        player_.Knowledge().SecondHalfDealtAfterThrowIn(s.Deal.Hands[1], s.Game);
    }

  private:
    ComputerPlayer player_;
    Random rng_;
};

} // namespace zorvan
