#pragma once
// Shared pieces of the match tests: a simple opponent that also records what it is told, an
// end handler that keeps the summaries, fixed decks and a driver that plays a match through.
#include "game/bot_turn.h"
#include "game/match_controller.h"
#include "game/match_recorder.h"
#include "game/ordering_dialog.h"
#include "game/rules.h"
#include "game/scoring.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zorvan::test {

inline Card C(std::string_view utf8) {
    const auto card = Card::FromUtf8(utf8);
    EXPECT_TRUE(card.has_value()) << utf8;
    return card.value_or(Card::Empty());
}

// Plays its lowest legal card and orders the first open game; writes down every update.
class LowestOpponent final : public MatchOpponent {
  public:
    std::vector<std::string> Heard;

    void NewDeal() override { Heard.push_back("new deal"); }
    CardDecision ChooseCard(const MatchState& s, const ProgressFn& progress) override {
        if (progress) progress(100);
        if (const int slot = LowestLegalSlot(s, 1)) return {slot, " forecast"};
        return {0, {}};
    }
    int ChooseGame(const MatchState& s, const ProgressFn&) override {
        for (int k = 1; k <= 6; ++k)
            if (!s.GamesUsed[1].test(k)) return k;
        return 7;
    }
    void CardPlayed(const MatchState&, int player, Card card, Card led) override {
        Heard.push_back("card " + std::to_string(player) + " " + card.Utf8() + " " + led.Utf8());
    }
    void FirstHalfPlayed(const MatchState&) override { Heard.push_back("first half played"); }
    void Announced(const MatchState&, int player, bool holds) override {
        Heard.push_back("announced " + std::to_string(player) + (holds ? " holds" : " none"));
    }
    void ThrownIn(const MatchState& s) override {
        Heard.push_back("thrown in " + std::to_string(s.Deal.HandCount[1]) + " " +
                        std::to_string(s.Deal.HandCount[2]));
    }
    void SecondHalfAfterThrowIn(const MatchState& s) override {
        Heard.push_back("second half after throw-in " + std::to_string(s.Deal.HandCount[1]));
    }
};

class RecordingEnd final : public MatchEndHandler {
  public:
    std::vector<MatchSummary> Finished, Abandoned;
    void FinishMatch(const MatchSummary& s) override { Finished.push_back(s); }
    void AbandonMatch(const MatchSummary& s) override { Abandoned.push_back(s); }
};

// A deck dealt as the local program deals: `upper` to player 1, `lower` to player 2, then the
// stock in the given order, the remaining cards after it in card-number order.
inline std::array<Card, kDeckSize + 1> DeckOf(std::initializer_list<const char*> upper,
                                              std::initializer_list<const char*> lower,
                                              std::initializer_list<const char*> stock = {}) {
    std::array<Card, kDeckSize + 1> deck{};
    unsigned used = 0;
    int pos = 1;
    for (auto list : {upper, lower, stock})
        for (const char* code : list) {
            deck[pos++] = C(code);
            used |= 1u << (deck[pos - 1].Number() - 1);
        }
    for (int n = 1; n <= kDeckSize; ++n)
        if (!(used & (1u << (n - 1)))) deck[pos++] = Card::FromNumber(n);
    EXPECT_EQ(pos, kDeckSize + 1);
    return deck;
}

// One step of a local player who always answers at once: plays the lowest legal card when it
// is his turn, else presses the main button when it is enabled, else lets the timer tick.
inline void Step(MatchController& c) {
    const MatchState& s = c.State();
    if (HandWaitsForCard(s)) {
        c.CardClick(RecordingView::XOfSlot(LowestLegalSlot(s, 2)), MouseButton::kLeft);
    } else if (c.Button7Enabled()) {
        c.Button7Click();
    } else {
        c.TimerTick();
    }
}

// Plays until the match is over; returns false when it does not end in a sane number of steps.
inline bool PlayToEnd(MatchController& c, int maxSteps = 20000) {
    for (int i = 0; i < maxSteps; ++i) {
        if (c.State().MatchOver) return true;
        Step(c);
    }
    return false;
}

} // namespace zorvan::test
