#pragma once
// What the match controller asks of the presentation and of the rest of the program. The main
// window implements MatchView; the tests and the command-line tool record or ignore the calls.
// Blocking effects (flights, pauses, the ordering dialog, questions) block in the window and
// return at once elsewhere. Texts are word-table entry names (English) or UTF-8; wire text is
// CP1251.
#include "game/card.h"
#include "game/match_state.h"

#include <array>
#include <string_view>

namespace zorvan {

class OrderingDialog;

// Where the cards of a hand lie, in window pixels: the left edge of slot 1..count and the
// card width. The cards overlap, so each slot answers up to the next card's left edge.
struct HandLayout {
    std::array<int, kHandSlots + 1> Left{};
    int Count = 0;
    int CardWidth = 0;
};

// Slot 1..count under a horizontal position, or 0.
int SlotAtX(const HandLayout& layout, int x);

enum class MouseButton : std::uint8_t { kLeft, kRight };

struct ScoreSheetInfo {
    int MatchNo = 0;
    int RunningScore = 0; // the player's total over earlier matches plus this match so far
    int Rating = 0;
    bool OnlineTable = false; // the table's figures are shown instead
};

class MatchView {
  public:
    virtual ~MatchView() = default;

    // Screens: the table with hands, stock, panels and names; or the menu.
    virtual void ShowTable() = 0;
    virtual void ShowMenu() = 0;

    // Redraws from the controller's state.
    virtual void DrawHand(int player, bool faceUp) = 0;
    virtual void DrawTable() = 0;
    virtual void DrawStock() = 0;
    virtual void DrawDealPanel() = 0; // "Round:" + deal number, the game's title, the hint
    virtual void DrawScores() = 0;
    virtual void DrawNames() = 0;
    // The player's speech panel: a word-table entry (empty clears it).
    virtual void Say(int player, std::string_view entry) = 0;
    // An announcement; whether the player holds the announced cards sets its colour.
    virtual void SayAnnouncement(int player, std::string_view entry, bool holds) {
        (void)holds;
        Say(player, entry);
    }

    // Card movements. `slot` is where the card lay before it left.
    virtual void FlyToTable(int player, int slot, Card card) = 0;
    virtual void FlyTrickTo(int winner) = 0;
    virtual void FlyToSide(int player, int slot, Card card, bool faceUp) = 0; // throw-in
    virtual void FlyFromStock(int player, int slot, Card card) = 0;           // second half
    virtual bool Animated() const = 0;

    virtual void Pause(int ms) = 0;
    virtual void PlaySound(std::string_view name) = 0; // "WHodsDo", "WWrongs", ...
    virtual void SpeakCard(Card card) = 0;             // the voice library's name of a card

    // `Button7` (main) and `Button8` ("Exit to menu").
    virtual void SetButton7(std::string_view caption, bool visible, bool enabled) = 0;
    virtual void SetButton8(std::string_view caption, bool visible, bool enabled) = 0;
    // `Timer1`: 200 ms during a deal, 20 ms outside it.
    virtual void SetTimer(int intervalMs, bool running) = 0;
    // Window caption: the title followed by this suffix (empty: the plain title).
    virtual void SetCaptionSuffix(std::string_view suffixUtf8) = 0;
    // The pop-up items `Quit`, `GenCount` and `ChangeName`.
    virtual void SetMatchMenuItems(bool enabled) = 0;
    // The computer's progress on the deal panel, 0..100; -1 removes it.
    virtual void ShowProgress(int percent) = 0;

    // Runs `TFormZorvan` modally over `dialog` and returns its chosen number (0 after a forced
    // close). The widget forwards presses and close requests to the dialog.
    virtual int RunOrderingDialog(OrderingDialog& dialog) = 0;
    // Closes a running ordering dialog at once (the connection broke).
    virtual void CloseOrderingDialog() = 0;
    // "You want to leave in the main menu?" / "All datas for want of it will be lost!"
    virtual bool AskLeave() = 0;
    virtual void OpenScoreSheet(const ScoreSheetInfo& info) = 0;

    // Network: one whole message to the duel peer or the table server.
    virtual void SendToPeer(std::string_view cp1251) = 0;
    // Online move clocks: the clock of `player` (local numbering) starts at 26 seconds;
    // 0 stops both.
    virtual void MoveClockTo(int player) = 0;

    virtual HandLayout LayoutOfHand(int player) const = 0;

    // The human chose a legal card with the mouse; it is played next.
    virtual void LegalCardChosen() {}

    // A new deal's opening is on the table: hands, panels, names, scores and buttons drawn.
    virtual void DealShown() {}
    // The deal is scored and its end is on the table: hands, scores and buttons drawn.
    virtual void DealEnded() {}
};

// What a match hands on when it ends or is abandoned: results, history, club, ratings and the
// end-of-game dialog live behind this.
struct MatchSummary {
    MatchMode Mode = MatchMode::kComputer;
    MatchRules Rules;
    std::array<int, 3> MatchScore{}; // [player 1..2]; the human's result is MatchScore[2]
    int DealsPlayed = 0;
    int MatchNo = 0;
};

class MatchEndHandler {
  public:
    virtual ~MatchEndHandler() = default;
    // "Exit to menu" after the last deal: record the result (club, history, ratings), show the
    // end-of-game dialog every 20th match or sound the result, close the duel sockets.
    virtual void FinishMatch(const MatchSummary& summary) = 0;
    // The player left before the end: outside online play his club row is removed; the
    // connection is closed. Nothing is scored.
    virtual void AbandonMatch(const MatchSummary& summary) = 0;
};

} // namespace zorvan
