#pragma once
// The hint: the computer player's search sitting in the human's seat (player 2). It learns only
// what the human has seen (his own cards, the cards played, the announcements), never the
// computer's hidden hand, so its answer is one the human could have worked out himself.
#include "computer/player.h"
#include "game/match_opponent.h"

#include <cstdint>

namespace zorvan {

class HintAdviser final : public MatchOpponent {
  public:
    explicit HintAdviser(std::uint64_t seed = 1) : seed_(seed) {}

    // The hint searches as the computer of the chosen level would.
    void SetLevel(ComputerLevel level) { player_.SetLevel(level); }

    // What the human knows of the computer's hand (the computer is "player 2" of these lists).
    const Knowledge& Known() const { return player_.Knowledge(); }

    // The slot of player 2's hand the search would play. The same position always gives the
    // same answer.
    CardDecision ChooseCard(const MatchState& s, const ProgressFn& progress) override;
    int ChooseGame(const MatchState& s, const ProgressFn& progress) override;

    void NewDeal() override;
    void CardPlayed(const MatchState& s, int player, Card card, Card led) override;
    void FirstHalfPlayed(const MatchState& s) override;
    void Announced(const MatchState& s, int player, bool holds) override;
    void ThrownIn(const MatchState& s) override;
    void SecondHalfAfterThrowIn(const MatchState& s) override;

  private:
    // The position as the human sees it; the computer's cards only by their number.
    CardPosition HumanView(const MatchState& s) const;
    // A generator seeded from what the human sees, so repeated questions agree.
    Random RandomFor(const CardPosition& pos) const;

    ComputerPlayer player_;
    std::uint64_t seed_;
    CardMask played_ = 0; // every card played in this deal
};

} // namespace zorvan
