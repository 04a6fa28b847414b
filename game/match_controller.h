#pragma once
// The match controller: drives a match deal by deal for every mode of play. It receives
// events (buttons, clicks, the timer, the peer's messages) and asks the view for every visible
// or audible effect, the opponent for the computer's decisions and the end handler for what
// follows a match. Single-threaded; blocking view calls may run nested event loops, so events
// that arrive meanwhile are ignored (input) or queued (the peer's messages).
#include "game/deal_record.h"
#include "game/match_opponent.h"
#include "game/match_state.h"
#include "game/match_view.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>

namespace zorvan {

class OrderingDialog;

// What the player's record brings into a match.
struct MatchPlayer {
    int MatchNo = 0;      // running number of this match in the player's history
    int RunningScore = 0; // total over earlier matches
    int Rating = 0;
};

class MatchController {
  public:
    // `opponent` plays player 1 against the computer; it may be null elsewhere (and against
    // the computer it then plays its lowest legal card). `seed` seeds the shuffle.
    MatchController(MatchView& view, MatchEndHandler& end, MatchOpponent* opponent,
                    std::uint64_t seed);

    const MatchState& State() const { return s_; }
    // The deal being played, as it has been played so far; whole once `DealEnded` is called.
    const RecordedDeal& DealRecord() const { return recorder_.Deal(); }
    std::string_view Button7Caption() const { return b7Caption_; }
    bool Button7Enabled() const { return b7Enabled_; }
    bool Button8Enabled() const { return b8Enabled_; }
    // A match is on the table (from its start until "Exit to menu" or leaving early).
    bool InMatch() const { return inMatch_; }

    // The next deal this side deals uses this deck instead of a shuffle (replays, tests).
    void SetNextDeck(const std::array<Card, kDeckSize + 1>& deck) {
        nextDeck_ = deck;
        hasNextDeck_ = true;
    }

    // From the menu, the welcome dialog or the online table. The duel guest and the online
    // seats then wait for the deal message.
    void StartMatch(MatchMode mode, const MatchRules& rules, const MatchPlayer& player);

    void Button7Click();
    void Button8Click(); // "Exit to menu"
    void TimerTick();
    void CardClick(int x, MouseButton button);         // over player 2's hand
    void OpponentHandClick(int x, MouseButton button); // over player 1's hand
    void TableClick(int position, MouseButton button); // over trick card 1 or 2
    bool CardPlayableAt(int x) const;                  // the hand pointer instead of the arrow
    // The keyboard's side of the own hand: bit k for each slot k that may be played now (0
    // outside the human's turn), and playing the card of a slot as a left click on it does.
    std::uint16_t PlayableSlots() const;
    void PlaySlot(int slot);
    void QuitMenu();       // leaving the match early
    void ScoreSheetMenu(); // `GenCount`
    void ForecastKey();    // F10 while `Button7` has the focus

    // The hint: `adviser` sits in the human's seat, hears every update the opponent hears and
    // answers for the human's hand. It is asked only against the computer, at the human's turn.
    void SetAdviser(MatchOpponent* adviser) { adviser_ = adviser; }
    bool HintAvailable() const;
    // The slot the adviser would play, or 0 when no hint may be given now. Nothing of the match
    // changes.
    int HintSlot();

    // One step message of the peer or the table server (its first five characters count).
    // Messages that do not fit the moment are ignored.
    void ReceiveStep(std::string_view text);
    // A deal message (duel guest, online seats); false when it is malformed or no deal can
    // start now. A new match at a table begins with StartMatch before its first deal.
    bool ReceiveDeal(std::string_view text);
    // Rejoining a running table match from a program started again: the table replays the deals,
    // the other seat's steps and (through this) the own seat's steps in the order it took them.
    // While replaying nothing is sent, the own player's buttons and cards do nothing and no
    // ordering dialog opens; at its end an order that is still the own player's to make is
    // asked for.
    void SetReplaying(bool replaying);
    void ReplayOwnStep(std::string_view text);
    // The connection broke, a move clock ran out or the table server ended the match ("e"):
    // the match is over, "Exit to menu" is enabled, and `State` becomes 6 when `toState6`.
    // A running ordering dialog closes at once with no game chosen.
    void BreakOff(bool toState6);
    // The duel peer's connection is gone, after every message it sent has been handled. True
    // when this interrupts the match; false when the match had ended or ends with the deal just
    // played out (which is then scored as usual, so that it can be recorded).
    bool PeerLost();
    // After the interruption has been told: straight back to the menu, with nothing recorded
    // and the player's club row kept. A running ordering dialog closes with no game chosen.
    void LeaveInterrupted();

  private:
    struct Pending {
        bool Deal = false;
        std::string Text;
        bool Own = false; // a replayed step of the own seat
    };

    // Deal flow.
    void StartDeal(const std::array<Card, kDeckSize + 1>* received);
    void HandleStep(std::string_view text);
    void Begin(bool local);
    bool Order(int player);
    bool BookOrder(int player, int choice, bool received);
    void AfterGameKnown();
    void ComputerMove();
    void PlayCardOf(int player, int slot, bool notify);
    void Gather(bool local);
    void ThrowIn(bool local);
    void DealSecondHalfShown();
    void EndTheDeal();
    void NextRound();
    void LeaveToMenu();

    // Helpers.
    void Send(std::string_view step);
    void SetButton7(std::string_view caption, bool visible, bool enabled);
    void SetButton8(bool visible, bool enabled);
    void StartTimer();
    void PassMoveClock();
    void ApplyBreakOff(bool toState6);
    void Drain();
    MatchSummary Summary() const;
    // Both the opponent and the adviser learn what happens in the deal.
    template <class Update> void Tell(const Update& update) {
        if (opponent_) update(*opponent_);
        if (adviser_) update(*adviser_);
    }

    MatchView& view_;
    MatchEndHandler& end_;
    MatchOpponent* opponent_;
    MatchOpponent* adviser_ = nullptr;
    std::mt19937_64 rng_;
    MatchState s_;
    MatchPlayer player_;

    std::array<Card, kDeckSize + 1> nextDeck_{};
    bool hasNextDeck_ = false;
    bool inMatch_ = false;
    bool waitingForDeal_ = false;
    std::string_view b7Caption_;
    bool b7Visible_ = false, b7Enabled_ = false, b8Visible_ = false, b8Enabled_ = false;
    bool timerRunning_ = false;
    bool replaying_ = false;

    int busy_ = 0;
    OrderingDialog* activeDialog_ = nullptr;
    bool breakPending_ = false, breakToState6_ = false, leavePending_ = false;
    std::deque<Pending> pending_;
    DealRecorder recorder_;
};

} // namespace zorvan
