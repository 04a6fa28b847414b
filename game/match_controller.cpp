/*
 * Drives a two-player match by reacting to clicks, menu keys, timer ticks and step or deal
 * messages from the peer, and advances MatchState through dealing, ordering, announcements, tricks
 * and scoring while drawing through MatchView. Each entry point refuses to run while busy_ is
 * nonzero and wraps its work in a Busy scope, because view calls can run nested event loops. It
 * then calls Drain, which replays messages queued in pending_ and applies break-off or leave
 * requests that arrived meanwhile. Local actions go to the peer through Send as step messages.
 * Received or replayed steps run the same routines with local set to false.
 */
#include "game/match_controller.h"

#include "game/match_messages.h"
#include "game/ordering_dialog.h"
#include "game/rules.h"
#include "game/scoring.h"

#include <algorithm>

namespace zorvan {
namespace {

constexpr std::string_view kBeginCaption = "To Begin of Round";
constexpr std::string_view kOkCaption = "OK";
constexpr std::string_view kNextRoundCaption = "Next Round";
constexpr std::string_view kExitCaption = "Exit to menu";
constexpr std::string_view kForecastSuffix = " Прогноз";

constexpr int kDealTimerMs = 200;
constexpr int kMenuTimerMs = 20;
constexpr int kAfterGatherMs = 700;
constexpr int kAfterOrderMs = 1000;
constexpr int kAfterAnnouncementsMs = 1500;
constexpr int kNetworkMatchEndMs = 2500;

// Blocking view calls may run nested event loops; while one runs, the controller is busy.
class Busy {
  public:
    // busy_ counts nesting depth rather than a flag, so a nested entry still sees the controller
    // busy. The destructor restores it on every exit from the scope.
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    int& depth_;
};

PlayMode LeaderMode(MatchMode m) {
    return IsDuel(m) ? PlayMode::kDuel : IsOnline(m) ? PlayMode::kOnline : PlayMode::kComputer;
}

// Which deck cards land in the own hand: the guest and seat 1 hold deck 1..8 themselves.
DealSide SideOf(MatchMode m) {
    return m == MatchMode::kDuelGuest || m == MatchMode::kOnlineSeat1 ? DealSide::kGuest
                                                                      : DealSide::kDealer;
}

// Returns -1 for a missing or non-digit character, which every caller's range check then rejects.
int DigitAt(std::string_view text, std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1;
}

} // namespace

// Each card owns the strip from its left edge to one pixel before the next card's edge, and the
// last card owns its full width. For example, with Left[1]=10, Left[2]=30, CardWidth 70 and Count
// 2, x 10..29 gives slot 1, x 30..99 gives slot 2, and anything else gives 0.
int SlotAtX(const HandLayout& layout, int x) {
    const int count = std::min(layout.Count, kHandSlots);
    for (int i = 1; i <= count; ++i) {
        const int right =
            i < count ? layout.Left[i + 1] - 1 : layout.Left[i] + layout.CardWidth - 1;
        if (x >= layout.Left[i] && x <= right) return i;
    }
    return 0;
}

MatchController::MatchController(MatchView& view, MatchEndHandler& end, MatchOpponent* opponent,
                                 std::uint64_t seed)
    : view_(view), end_(end), opponent_(opponent), rng_(seed) {}

// ---- Events ------------------------------------------------------------------------------

void MatchController::StartMatch(MatchMode mode, const MatchRules& rules,
                                 const MatchPlayer& player) {
    if (busy_) return;
    {
        Busy busy(busy_);
        const bool forecast = s_.ShowForecast; // a window setting, kept across matches
        s_ = MatchState{};
        s_.ShowForecast = forecast;
        s_.Mode = mode;
        s_.Rules = rules;
        s_.MatchNo = player.MatchNo;
        player_ = player;
        pending_.clear();
        breakPending_ = false;
        leavePending_ = false;
        inMatch_ = true;
        view_.SetMatchMenuItems(true);
        // Only a pacing, non-online side shuffles and deals at once. Every other side shows a
        // disabled begin button and waits for ReceiveDeal.
        if (Paces(mode) && !IsOnline(mode)) {
            waitingForDeal_ = false;
            StartDeal(nullptr);
        } else {
            // The deal comes from the host or the table server; the deal counter waits for it.
            waitingForDeal_ = true;
            view_.ShowTable();
            SetButton7(kBeginCaption, true, false);
            SetButton8(true, false);
            view_.SetTimer(kDealTimerMs, false);
            // With timerRunning_ false, TimerTick ignores ticks until StartTimer runs.
            timerRunning_ = false;
        }
    }
    // Drain runs after the Busy scope has closed, so messages queued during the start are handled
    // now.
    Drain();
}

void MatchController::Button7Click() {
    if (busy_ || replaying_ || !b7Enabled_ || !inMatch_) return;
    {
        Busy busy(busy_);
        // ButtonMode 1 means the deal waits for "To Begin of Round". Otherwise the state selects
        // gather, throw-in or next deal.
        if (s_.ButtonMode == 1)
            Begin(true);
        else if (s_.State == kTrickComplete)
            Gather(true);
        else if (s_.State == kThrownInOrMatchOver && !s_.MatchOver)
            ThrowIn(true);
        else if (s_.State == kDealScored && !s_.MatchOver)
            NextRound();
    }
    Drain();
}

void MatchController::Button8Click() {
    if (busy_ || !b8Enabled_ || !s_.MatchOver || !inMatch_) return;
    {
        Busy busy(busy_);
        // Seat 1 sends its final match score before the match is recorded and left.
        if (s_.Mode == MatchMode::kOnlineSeat1) Send(FinalScoreStep(s_.MatchScore[2]));
        if (IsOnline(s_.Mode)) view_.MoveClockTo(0);
        if (s_.ShowForecast) view_.SetCaptionSuffix(kForecastSuffix);
        end_.FinishMatch(Summary());
        LeaveToMenu();
    }
    Drain();
}

void MatchController::TimerTick() {
    if (busy_ || !s_.GameOn || !timerRunning_) return;
    {
        Busy busy(busy_);
        // The computer plays on timer ticks, and only after the begin step (ButtonMode 2) and once
        // the game is known. A deal in kDealOver is scored on the tick after Gather set it.
        if (s_.State == kPlayer1ToPlay && s_.Mode == MatchMode::kComputer && s_.ButtonMode == 2 &&
            s_.Game != kGameNotOrdered)
            ComputerMove();
        else if (s_.State == kDealOver)
            EndTheDeal();
    }
    Drain();
}

void MatchController::CardClick(int x, MouseButton button) {
    if (busy_ || !s_.GameOn) return;
    const int slot = SlotAtX(view_.LayoutOfHand(2), x);
    if (slot < 1 || slot > s_.Deal.HandCount[2]) return;
    const Card card = s_.Deal.Hands[2][slot];
    if (card.IsEmpty()) return;
    if (button == MouseButton::kRight) {
        view_.SpeakCard(card);
        return;
    }
    PlaySlot(slot);
}

void MatchController::PlaySlot(int slot) {
    if (busy_ || replaying_ || !HandWaitsForCard(s_) || slot < 1 || slot > s_.Deal.HandCount[2] ||
        s_.Deal.Hands[2][slot].IsEmpty())
        return;
    {
        Busy busy(busy_);
        // An illegal card only sounds a warning, and the state is left as it was.
        if (CardLegality(s_.Deal, 2, slot, s_.Game) != kLegal) {
            view_.PlaySound("WWrongs");
        } else {
            view_.LegalCardChosen();
            PlayCardOf(2, slot, true);
            // When our card completes the trick, OK becomes enabled only for the pacing side,
            // which decides when to gather.
            if (s_.State == kTrickComplete) SetButton7(kOkCaption, true, Paces(s_.Mode));
            PassMoveClock();
        }
    }
    Drain();
}

void MatchController::OpponentHandClick(int x, MouseButton button) {
    // The opponent's hand can be spoken only after the deal is scored, when EndTheDeal has drawn
    // both hands face up.
    if (button != MouseButton::kRight || s_.State != kDealScored || !s_.GameOn) return;
    const int slot = SlotAtX(view_.LayoutOfHand(1), x);
    if (slot >= 1 && slot <= s_.Deal.HandCount[1]) view_.SpeakCard(s_.Deal.Hands[1][slot]);
}

void MatchController::TableClick(int position, MouseButton button) {
    if (button != MouseButton::kRight || position < 1 || position > 2 || !s_.GameOn) return;
    const Card card = s_.Deal.TrickCards[position];
    if (!card.IsEmpty()) view_.SpeakCard(card);
}

bool MatchController::CardPlayableAt(int x) const {
    const int slot = SlotAtX(view_.LayoutOfHand(2), x);
    return slot >= 1 && (PlayableSlots() >> slot & 1u) != 0;
}

std::uint16_t MatchController::PlayableSlots() const {
    return HandWaitsForCard(s_) ? LegalSlotMask(s_.Deal, 2, s_.Game) : 0;
}

void MatchController::QuitMenu() {
    if (busy_ || !inMatch_) return;
    // A finished match only waits for its exit: leaving it records it, never abandons it.
    if (s_.MatchOver && b8Enabled_) {
        Button8Click();
        return;
    }
    {
        Busy busy(busy_);
        view_.PlaySound("WOpenFo");
        if (view_.AskLeave() && inMatch_) {
            // Abandoning reports the summary so far: the scores and deals played up to now.
            end_.AbandonMatch(Summary());
            if (s_.ShowForecast) view_.SetCaptionSuffix(kForecastSuffix);
            if (IsOnline(s_.Mode)) view_.MoveClockTo(0);
            LeaveToMenu();
        }
    }
    Drain();
}

void MatchController::ScoreSheetMenu() {
    if (busy_ || !inMatch_) return;
    Busy busy(busy_);
    view_.PlaySound("WOpenFo");
    // The running score shown includes this match's score so far.
    view_.OpenScoreSheet({.MatchNo = s_.MatchNo,
                          .RunningScore = player_.RunningScore + s_.MatchScore[2],
                          .Rating = player_.Rating,
                          .OnlineTable = IsOnline(s_.Mode)});
}

void MatchController::ForecastKey() {
    // In a duel match the forecast cannot be toggled.
    if (IsDuel(s_.Mode) && inMatch_) return;
    s_.ShowForecast = !s_.ShowForecast;
    view_.SetCaptionSuffix(s_.ShowForecast ? kForecastSuffix : std::string_view{});
}

// Fair play: a hint against a person would be help from outside the game.
bool MatchController::HintAvailable() const {
    return adviser_ && !busy_ && inMatch_ && s_.Mode == MatchMode::kComputer && !s_.MatchOver &&
           PlayableSlots() != 0;
}

int MatchController::HintSlot() {
    if (!HintAvailable()) return 0;
    Busy busy(busy_);
    const CardDecision decision =
        adviser_->ChooseCard(s_, [this](int p) { view_.ShowProgress(p); });
    view_.ShowProgress(-1);
    const int slot = decision.Slot;
    // A slot from the adviser that is out of range or not playable falls back to the lowest legal
    // slot.
    return slot >= 1 && slot <= kHandSlots && (PlayableSlots() >> slot & 1u) != 0
               ? slot
               : LowestLegalSlot(s_, 2);
}

void MatchController::ReceiveStep(std::string_view text) {
    if (busy_) {
        // While busy the message is queued and handled later by Drain, in arrival order.
        pending_.push_back({false, std::string(text)});
        return;
    }
    if (!inMatch_ || !s_.GameOn || s_.MatchOver || text.size() < kStepMessageSize || text[0] != 'h')
        return;
    {
        Busy busy(busy_);
        HandleStep(text);
    }
    Drain();
}

void MatchController::SetReplaying(bool replaying) {
    replaying_ = replaying;
    if (replaying || busy_ || !inMatch_ || s_.MatchOver) return;
    // The replay stopped where the own leader had still to order.
    if (s_.Rules.OrderMode && s_.Game == kGameNotOrdered && s_.State == kPlayer2ToPlay &&
        s_.ButtonMode == 2) {
        {
            Busy busy(busy_);
            if (Order(2)) AfterGameKnown();
        }
        Drain();
    }
}

void MatchController::ReplayOwnStep(std::string_view text) {
    if (busy_) {
        pending_.push_back({false, std::string(text), true});
        return;
    }
    if (!inMatch_ || !s_.GameOn || s_.MatchOver || text.size() < kStepMessageSize) return;
    {
        Busy busy(busy_);
        // A deal waiting to be scored is scored first, so that a replayed next-deal step finds
        // kDealScored.
        if (s_.State == kDealOver) EndTheDeal();
        const auto starts = [text](std::string_view head) {
            return text.substr(0, head.size()) == head;
        };
        if (starts(NextDealStep())) {
            if (s_.State == kDealScored) NextRound();
        } else if (starts(BeginStep())) {
            if (s_.ButtonMode == 1) Begin(true);
        } else if (starts("hz")) {
            // A missing or bad digit gives -1, which books nothing. Send does nothing while
            // replaying, so the order is not sent again.
            if (s_.Game == kGameNotOrdered && BookOrder(2, DigitAt(text, 2), false))
                AfterGameKnown();
        } else if (starts("hh")) {
            const int slot = DigitAt(text, 2);
            if (HandWaitsForCard(s_) && slot >= 1 && slot <= s_.Deal.HandCount[2]) {
                PlayCardOf(2, slot, false);
                if (s_.State == kTrickComplete) SetButton7(kOkCaption, true, Paces(s_.Mode));
                PassMoveClock();
            }
        } else if (starts(ThrowInStep())) {
            if (s_.State == kThrownInOrMatchOver) ThrowIn(true);
        } else if (starts(GatherStep())) {
            if (s_.State == kTrickComplete) Gather(true);
        }
    }
    Drain();
}

void MatchController::HandleStep(std::string_view text) {
    // text[1] is the step kind, and text[2] carries the slot or the choice digit.
    const char kind = text[1];
    // Begin, throw-in and gather are accepted from the peer only by the follower, because the
    // pacing side triggers them itself.
    const bool follower = !Paces(s_.Mode);
    bool acted = true;
    // Sets ButtonMode 2, starts the timer and shows OK while keeping button 7's current enabled
    // state.
    auto running = [&] { // what every step message does first
        s_.ButtonMode = 2;
        StartTimer();
        SetButton7(kOkCaption, true, b7Enabled_);
    };
    if (kind == 'b') {
        if (follower && s_.ButtonMode == 1)
            Begin(false);
        else
            acted = false;
    } else if (kind == 'z') {
        const int choice = DigitAt(text, 2);
        // Only the remote leader orders, once per deal, in ordered mode.
        if (s_.Rules.OrderMode && s_.Game == kGameNotOrdered && s_.State == kPlayer1ToPlay &&
            s_.Deal.TrickLen == 1 && s_.TrickNo == 1 && choice >= 1 && choice <= 8) {
            running();
            // The third argument marks the order as received, so it is not sent back and sounds
            // "WDing_1".
            if (BookOrder(1, choice, true)) AfterGameKnown();
        } else {
            acted = false;
        }
    } else if (kind == 'h') {
        const int slot = DigitAt(text, 2);
        if (s_.State == kPlayer1ToPlay && s_.Game != kGameNotOrdered && slot >= 1 &&
            slot <= s_.Deal.HandCount[1] && !s_.Deal.Hands[1][slot].IsEmpty()) {
            running();
            PlayCardOf(1, slot, false);
            if (s_.State == kTrickComplete) SetButton7(kOkCaption, true, Paces(s_.Mode));
        } else {
            acted = false;
        }
    } else if (kind == 's' && text.substr(2, 2) == "ns") {
        if (follower && s_.State == kThrownInOrMatchOver) {
            running();
            ThrowIn(false);
        } else {
            acted = false;
        }
    } else if (kind == 's') {
        if (follower && s_.State == kTrickComplete) {
            running();
            Gather(false);
        } else {
            acted = false;
        }
    } else {
        acted = false;
    }
    // The online clock moves only when the step actually changed the game.
    if (acted) PassMoveClock();
}

bool MatchController::ReceiveDeal(std::string_view text) {
    if (busy_) {
        pending_.push_back({true, std::string(text)});
        return true;
    }
    // Only the duel guest and the online seats take deals from outside.
    const bool receives = s_.Mode == MatchMode::kDuelGuest || IsOnline(s_.Mode);
    if (!inMatch_ || !receives || s_.MatchOver) return false;
    // Without its option letters a cut duel deal would leave the guest on its own rules.
    if (IsDuel(s_.Mode) && text.size() != kDuelDealMessageSize) return false;
    // A deal is accepted only while waiting for the first deal or after the previous deal has
    // ended or been scored.
    const bool canStart = waitingForDeal_ || s_.State == kDealOver || s_.State == kDealScored;
    const auto deal = ParseDealMessage(text);
    if (!canStart || !deal) return false;
    {
        Busy busy(busy_);
        // The host may deal again before our own timer has scored the last deal.
        if (s_.State == kDealOver) EndTheDeal();
        if (!s_.MatchOver) {
            // A duel deal may carry the host's rules, and they replace the guest's own for the
            // rest of the match.
            if (deal->Rules && IsDuel(s_.Mode)) s_.Rules = *deal->Rules;
            waitingForDeal_ = false;
            StartDeal(&deal->Deck);
        }
    }
    Drain();
    // Returns false when scoring the previous deal ended the match, because the new deal was then
    // not started.
    return !s_.MatchOver;
}

void MatchController::BreakOff(bool toState6) {
    if (!inMatch_) return;
    // Closing the ordering dialog ends its nested loop. Order then sees breakPending_ and books
    // nothing.
    if (activeDialog_) {
        activeDialog_->ForceClose();
        view_.CloseOrderingDialog();
    }
    if (busy_) {
        breakPending_ = true;
        // Several break requests while busy merge into one, and toState6 holds if any of them
        // asked for it.
        breakToState6_ = breakToState6_ || toState6;
        return;
    }
    ApplyBreakOff(toState6);
}

bool MatchController::PeerLost() {
    if (!inMatch_ || s_.MatchOver) return false;
    // Returns false when the peer's loss does not cut the match short, that is when the last
    // unscored deal completes the match. The check runs on a copy of the scores so that the state
    // is untouched unless EndTheDeal runs.
    if (s_.State == kDealOver && !waitingForDeal_) {
        // The last trick was down before the peer left; only our timer had not scored it yet.
        std::array<int, 3> scores = s_.MatchScore;
        if (EndDeal(scores, s_.DealScore, s_.DealNo, s_.Rules).MatchOver) {
            if (!busy_) {
                {
                    Busy busy(busy_);
                    EndTheDeal();
                }
                Drain();
            }
            return false;
        }
    }
    return true;
}

void MatchController::LeaveInterrupted() {
    if (!inMatch_) return;
    if (activeDialog_) {
        activeDialog_->ForceClose();
        view_.CloseOrderingDialog();
    }
    if (busy_) {
        leavePending_ = true;
        return;
    }
    {
        Busy busy(busy_);
        if (s_.ShowForecast) view_.SetCaptionSuffix(kForecastSuffix);
        LeaveToMenu();
    }
}

// ---- Deal flow ---------------------------------------------------------------------------

void MatchController::StartDeal(const std::array<Card, kDeckSize + 1>* received) {
    // 1. The table, and the deal counter.
    view_.ShowTable();
    // DealNo is incremented before FirstLeader, FixedOrderGame and the start rules read it.
    ++s_.DealNo;

    // 2. Shuffle and deal, or take the deal that came.
    if (received) {
        s_.Deal.Deck = *received;
    } else if (hasNextDeck_) {
        s_.Deal.Deck = nextDeck_;
        hasNextDeck_ = false;
    } else {
        Shuffle(s_.Deal, rng_);
    }
    // SideOf decides which half of the deck 1..8 lands in the own hand.
    DealFirstHalf(s_.Deal, SideOf(s_.Mode));
    // The duel host sends the dealt deck together with the rules before anything is shown.
    if (s_.Mode == MatchMode::kDuelHost) view_.SendToPeer(DuelDealMessage(s_.Deal, s_.Rules));

    // 3. A clean table and scores.
    ClearTrick(s_.Deal);
    s_.DealScore = {};
    s_.SecondHalfDealt = false;
    s_.MatchOver = false;

    // 4. The first leader leads and, in ordered mode, orders.
    s_.Deal.Leader = FirstLeader(LeaderMode(s_.Mode), s_.MatchNo, s_.DealNo, OwnRole(s_.Mode));
    // The leader's number doubles as the to-play state.
    s_.State = s_.Deal.Leader;
    s_.TrickNo = 1;
    recorder_.Start(s_.DealNo, s_.Rules.OrderMode);
    recorder_.HalfBegins(1, s_.Deal);

    // 5. The game.
    if (s_.Rules.OrderMode) {
        s_.Game = kGameNotOrdered;
        // The start-of-deal rules run at every ordered deal, so they apply again once deal 7 or 8
        // is reached.
        ApplyDealStartRules(s_.GamesUsed, s_.DealNo, s_.Rules.LongMatch);
    } else {
        s_.Game = FixedOrderGame(s_.DealNo, s_.Rules.AllGames);
    }

    // 6. Show it.
    s_.GameOn = true;
    Tell([](MatchOpponent& o) { o.NewDeal(); });
    view_.Say(1, {});
    view_.Say(2, {});
    view_.DrawHand(1, false);
    view_.DrawHand(2, true);
    view_.DrawTable();
    view_.DrawDealPanel();
    view_.DrawStock();
    view_.DrawNames();
    view_.DrawScores();
    view_.PlaySound("WTasoKo");

    // 7. Wait for "To Begin of Round".
    SetButton7(kBeginCaption, true, Paces(s_.Mode));
    SetButton8(true, false);
    s_.ButtonMode = 1;
    view_.SetTimer(kDealTimerMs, false);
    timerRunning_ = false;
    view_.DealShown();
    // Online, the clock shows whose turn it is to confirm the deal.
    if (IsOnline(s_.Mode)) PassMoveClock();
}

void MatchController::Begin(bool local) {
    s_.ButtonMode = 2;
    // Button 7 stays disabled until a trick completes or a throw-in waits.
    SetButton7(kOkCaption, true, false);
    if (local) Send(BeginStep());
    if (IsOnline(s_.Mode)) PassMoveClock();

    // Against the computer both leaders order here; elsewhere only our own player does, and
    // the other side's order arrives as a message.
    if (s_.Rules.OrderMode && s_.Game == kGameNotOrdered &&
        (s_.Mode == MatchMode::kComputer || s_.State == kPlayer2ToPlay)) {
        // When the order fails (dialog cancelled, replay, break or match end), the timer still
        // runs, but ComputerMove waits for a known game.
        if (!Order(s_.State)) {
            StartTimer();
            return;
        }
    }
    StartTimer();
    // A remote order is still to come when the game is not known yet.
    if (s_.Game != kGameNotOrdered) AfterGameKnown();
}

bool MatchController::Order(int player) {
    // The own order of a replayed deal comes as its own step.
    if (player == 2 && replaying_) return false;
    view_.Say(player, kThinkingText);
    int choice = 0;
    if (player == 2) {
        OrderingDialog dialog(s_.GamesUsed[2]);
        activeDialog_ = &dialog;
        choice = view_.RunOrderingDialog(dialog);
        activeDialog_ = nullptr;
        // The choice counts only when the dialog itself confirms the same answer. A forced close
        // gives 0.
        if (!dialog.Answered() || dialog.Chosen() != choice) choice = 0;
    } else {
        if (opponent_) choice = opponent_->ChooseGame(s_, [this](int p) { view_.ShowProgress(p); });
        view_.ShowProgress(-1);
        // Never stall on a choice that is not open: take the first open one instead.
        const auto open = [&](int k) {
            return k >= 1 && k <= 6 ? !s_.GamesUsed[1].test(k)
                   : k == 7         ? !(s_.GamesUsed[1].test(7) && s_.GamesUsed[1].test(8))
                                    : false;
        };
        if (!open(choice)) {
            choice = 0;
            for (int k = 1; k <= 7 && !choice; ++k)
                if (open(k)) choice = k;
        }
    }
    // This is checked after the choice, because the dialog or the computer's search may have let a
    // break-off or the match end arrive.
    if (choice == 0 || breakPending_ || s_.MatchOver) return false;
    return BookOrder(player, choice, false);
}

bool MatchController::BookOrder(int player, int choice, bool received) {
    // The set as it was before booking goes to the recorder.
    const GamesUsedSet before = s_.GamesUsed[player];
    const GameKind game = zorvan::BookOrder(s_.GamesUsed[player], choice, s_.Rules.LongMatch);
    if (game == kGameNotOrdered) return false;
    recorder_.Ordered(player, before);
    s_.Game = game;
    view_.Say(player, GameName(game));
    view_.DrawDealPanel();
    view_.PlaySound(OrderSound(game, received));
    // Received orders pause only when announcements follow. Own orders are sent to a network peer
    // and then pause.
    if (received) {
        if (HasAnnouncements(game)) view_.Pause(kAfterAnnouncementsMs);
    } else {
        if (IsNetwork(s_.Mode)) Send(OrderStep(choice));
        view_.Pause(kAfterOrderMs);
    }
    return true;
}

// The announcements of the game; they decide whether the first half is played.
void MatchController::AfterGameKnown() {
    // For games without announcements, Count is 0 and FirstHalfPlayed stays true, so play simply
    // goes on.
    const Announcements a = Announce(s_.Deal, s_.Game);
    for (int i = 0; i < a.Count; ++i) {
        const Announcement& item = a.Items[i];
        view_.SayAnnouncement(item.Player, item.Text, item.Holds);
        view_.PlaySound(item.Sound);
        Tell([&](MatchOpponent& o) { o.Announced(s_, item.Player, item.Holds); });
    }
    if (a.Count) view_.Pause(kAfterAnnouncementsMs);
    if (a.FirstHalfPlayed) {
        Tell([this](MatchOpponent& o) { o.FirstHalfPlayed(s_); });
        return;
    }
    // Nobody holds the announced kind, so the first half waits for OK, which calls ThrowIn.
    s_.State = kThrownInOrMatchOver;
    SetButton7(kOkCaption, true, Paces(s_.Mode));
}

void MatchController::ComputerMove() {
    CardDecision decision;
    if (opponent_) {
        decision = opponent_->ChooseCard(s_, [this](int p) { view_.ShowProgress(p); });
        view_.ShowProgress(-1);
        if (s_.ShowForecast && !decision.Forecast.empty())
            view_.SetCaptionSuffix(decision.Forecast);
    }
    int slot = decision.Slot;
    // A missing opponent, a slot out of range or an illegal choice all fall back to the lowest
    // legal slot.
    if (!opponent_ || slot < 1 || slot > kHandSlots ||
        CardLegality(s_.Deal, 1, slot, s_.Game) != kLegal)
        slot = LowestLegalSlot(s_, 1);
    // Slot 0 means no legal card is left, so nothing is played.
    if (slot == 0) return;
    PlayCardOf(1, slot, true);
    if (s_.State == kTrickComplete) SetButton7(kOkCaption, true, true);
}

void MatchController::PlayCardOf(int player, int slot, bool notify) {
    // TrickLen is the position this card takes: 1 leads and 2 follows. After both cards it is 3.
    const int position = s_.Deal.TrickLen;
    if (slot < 1 || slot > kHandSlots || position > 2 || s_.Deal.Hands[player][slot].IsEmpty())
        return;

    // 1. The peer hears of it before the table changes.
    if (notify) Send(CardStep(slot, IsDuel(s_.Mode)));

    // 2.-3. The card goes on the table.
    const Card card = PlayCard(s_.Deal, player, slot);
    recorder_.Played(card);

    // 4.-5. Show and sound it.
    SortHand(s_.Deal, player);
    view_.Say(player, {});
    view_.FlyToTable(player, slot, card);
    view_.DrawHand(player, player == 2);
    view_.PlaySound(card.IsZorvan() ? "WSays40" : "WHodsDo");

    // 6. Whose turn.
    s_.State = position == 1 ? OtherPlayer(player) : kTrickComplete;

    // 7. What the computer learns.
    const Card led = position == 2 ? s_.Deal.TrickCards[1] : Card::Empty();
    Tell([&](MatchOpponent& o) { o.CardPlayed(s_, player, card, led); });

    // 8. A complete trick is decided at once.
    if (s_.Deal.TrickLen == 3) {
        const int winner = TrickWinner(s_.Deal);
        s_.Deal.Leader = winner;
        // The trick's points are added to the winner's deal score using its remaining hand size,
        // both cards, the game and the order mode.
        s_.DealScore[winner] =
            TrickPoints(s_.Deal.HandCount[winner], s_.Game, s_.Deal.TrickCards[1],
                        s_.Deal.TrickCards[2], s_.Rules.OrderMode, s_.DealScore[winner]);
        view_.DrawScores();
    }
}

void MatchController::Gather(bool local) {
    SetButton7(kOkCaption, true, false);
    if (local) Send(GatherStep());

    // Leader already holds the trick winner, set in PlayCardOf.
    view_.FlyTrickTo(s_.Deal.Leader);
    if (view_.Animated()) view_.Pause(kAfterGatherMs);
    ClearTrick(s_.Deal);
    view_.DrawTable();
    s_.State = s_.Deal.Leader;
    ++s_.TrickNo;

    const bool handsEmpty = s_.Deal.HandCount[1] == 0 && s_.Deal.HandCount[2] == 0;
    // The deal ends on an early decision or when both hands run out after the second half. Hands
    // that empty during the first half only bring the second half.
    if (DealEndsEarly(s_.DealScore[1], s_.DealScore[2], s_.Game, s_.Rules.OrderMode) ||
        (handsEmpty && s_.Deal.DeckPos != kDeckPosFirstHalfDealt)) {
        s_.State = kDealOver;
    } else if (handsEmpty) {
        s_.SecondHalfDealt = true;
        DealSecondHalfShown();
    }
    if (IsOnline(s_.Mode)) PassMoveClock();
}

void MatchController::ThrowIn(bool local) {
    SetButton7(kOkCaption, true, false);
    if (local) Send(ThrowInStep());
    Tell([this](MatchOpponent& o) { o.ThrownIn(s_); });
    recorder_.ThrownIn();

    // The cards leave from where they lie, last slot first, without re-sorting.
    for (int player = 1; player <= 2; ++player) {
        // Cards leave last slot first, so the hand is never re-sorted while emptying.
        for (int slot = kHandSlots; slot >= 1; --slot) {
            Card& card = s_.Deal.Hands[player][slot];
            if (card.IsEmpty()) continue;
            const Card gone = card;
            card = Card::Empty();
            view_.FlyToSide(player, slot, gone, player == 2);
        }
        s_.Deal.HandCount[player] = 0;
        view_.DrawHand(player, player == 2);
    }

    // A throw-in deals the second half at once, and the same leader leads it.
    DealSecondHalfShown();
    Tell([this](MatchOpponent& o) { o.SecondHalfAfterThrowIn(s_); });
    s_.State = s_.Deal.Leader;
}

void MatchController::DealSecondHalfShown() {
    // Runs once per deal: after dealing, DeckPos no longer equals kDeckPosFirstHalfDealt.
    if (s_.Deal.DeckPos != kDeckPosFirstHalfDealt) return;
    DealSecondHalf(s_.Deal);
    recorder_.HalfBegins(2, s_.Deal);
    // The leader takes every odd stock card, the other player every even one.
    const int leader = s_.Deal.Leader;
    for (int i = 0; i < kHandSlots; ++i) {
        // The stock alternates between the players: for i = 0, deck card kDeckPosFirstHalfDealt
        // goes to the leader's slot 1 and the next card to the other player's slot 1; for i = 1,
        // the cards at +2 and +3 fill slot 2.
        view_.FlyFromStock(leader, i + 1, s_.Deal.Deck[kDeckPosFirstHalfDealt + 2 * i]);
        view_.FlyFromStock(OtherPlayer(leader), i + 1,
                           s_.Deal.Deck[kDeckPosFirstHalfDealt + 2 * i + 1]);
    }
    view_.DrawStock();
    view_.DrawHand(1, false);
    view_.DrawHand(2, true);
}

void MatchController::EndTheDeal() {
    // EndDeal adds the deal score into MatchScore and reports whether the match is over and which
    // sound to play.
    const DealEnd end = EndDeal(s_.MatchScore, s_.DealScore, s_.DealNo, s_.Rules);
    recorder_.Ended(s_.Game);
    view_.DrawScores();
    view_.DrawHand(1, true);
    view_.DrawHand(2, true);
    if (!end.MatchOver) {
        SetButton7(kNextRoundCaption, true, Paces(s_.Mode));
        SetButton8(true, false);
        view_.PlaySound(end.Sound);
        s_.State = kDealScored;
        view_.DealEnded();
        return;
    }
    s_.MatchOver = true;
    view_.DrawScores(); // the totals are final now, and drawn so
    SetButton7(kNextRoundCaption, true, false);
    view_.PlaySound(end.Sound);
    if (IsOnline(s_.Mode)) view_.MoveClockTo(0);
    if (IsNetwork(s_.Mode)) view_.Pause(kNetworkMatchEndMs);
    // The exit button is enabled on every side except online seat 2.
    SetButton8(true, s_.Mode != MatchMode::kOnlineSeat2);
    s_.State = kThrownInOrMatchOver;
    view_.DealEnded();
}

void MatchController::NextRound() {
    // Seat 1 asks for the next deal instead of dealing. The deal arrives through ReceiveDeal.
    if (s_.Mode == MatchMode::kOnlineSeat1) {
        SetButton7(kNextRoundCaption, true, false);
        Send(NextDealStep());
        return;
    }
    StartDeal(nullptr);
}

void MatchController::LeaveToMenu() {
    view_.ShowMenu();
    s_.GameOn = false;
    inMatch_ = false;
    waitingForDeal_ = false;
    pending_.clear();
    // Keeps the last caption but hides and disables both buttons.
    SetButton7(b7Caption_, false, false);
    SetButton8(false, false);
    view_.SetTimer(kMenuTimerMs, true);
    timerRunning_ = false;
    view_.SetMatchMenuItems(false);
}

// ---- Helpers -----------------------------------------------------------------------------

void MatchController::Send(std::string_view step) {
    if (replaying_) return; // the table has it already
    if (IsNetwork(s_.Mode)) view_.SendToPeer(WireMessage(s_.Mode, step));
}

void MatchController::SetButton7(std::string_view caption, bool visible, bool enabled) {
    b7Caption_ = caption;
    b7Visible_ = visible;
    // A hidden button is never enabled.
    b7Enabled_ = visible && enabled;
    view_.SetButton7(caption, visible, b7Enabled_);
}

void MatchController::SetButton8(bool visible, bool enabled) {
    b8Visible_ = visible;
    b8Enabled_ = visible && enabled;
    view_.SetButton8(kExitCaption, visible, b8Enabled_);
}

void MatchController::StartTimer() {
    if (timerRunning_) return;
    timerRunning_ = true;
    view_.SetTimer(kDealTimerMs, true);
}

// Online the clock follows the player on move; a waiting confirmation is seat 1's.
void MatchController::PassMoveClock() {
    if (!IsOnline(s_.Mode)) return;
    // This is seat 1's player number on this side: 2 when we are seat 1, 1 otherwise. During play
    // the clock follows the player to move, and any other time it goes to seat 1.
    const int seat1Player = s_.Mode == MatchMode::kOnlineSeat1 ? 2 : 1;
    const bool toMove =
        s_.ButtonMode == 2 && (s_.State == kPlayer1ToPlay || s_.State == kPlayer2ToPlay);
    view_.MoveClockTo(toMove ? s_.State : seat1Player);
}

void MatchController::ApplyBreakOff(bool toState6) {
    s_.MatchOver = true;
    // toState6 puts the match into kDealScored.
    if (toState6) s_.State = kDealScored;
    pending_.clear();
    // Keeps the caption on show, or shows the begin caption when none was set. Button 7 is
    // disabled and exit is enabled.
    SetButton7(b7Caption_.empty() ? kBeginCaption : b7Caption_, true, false);
    SetButton8(true, true);
    if (IsOnline(s_.Mode)) view_.MoveClockTo(0);
}

void MatchController::Drain() {
    // The loop stops as soon as a handler becomes busy again, or once the match has been left.
    while (!busy_ && inMatch_) {
        if (leavePending_) {
            leavePending_ = false;
            // Leaving takes precedence over everything still queued and ends the drain.
            LeaveInterrupted();
            return;
        }
        if (breakPending_) {
            breakPending_ = false;
            const bool toState6 = breakToState6_;
            breakToState6_ = false;
            // ApplyBreakOff clears the queue, so the next pass returns unless another request
            // arrived.
            ApplyBreakOff(toState6);
            continue;
        }
        if (pending_.empty()) return;
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (next.Deal)
            ReceiveDeal(next.Text);
        else if (next.Own)
            ReplayOwnStep(next.Text);
        else
            ReceiveStep(next.Text);
    }
}

MatchSummary MatchController::Summary() const {
    // DealsPlayed counts every deal started, including one that was cut short.
    return {.Mode = s_.Mode,
            .Rules = s_.Rules,
            .MatchScore = s_.MatchScore,
            .DealsPlayed = s_.DealNo,
            .MatchNo = s_.MatchNo};
}

} // namespace zorvan
