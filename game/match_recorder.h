#pragma once
// A view without a window: every call is written down as one line of text and every blocking
// effect returns at once. Tests read the lines; the command-line tool runs matches through it.
// Decisions a person would make in a dialog come from the hooks.
#include "game/match_view.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvan {

class RecordingView : public MatchView {
  public:
    // The state the hand layout is taken from (the controller's); set before the first click.
    const MatchState* Source = nullptr;
    bool Record = true;
    bool AnimationOn = true;
    // The ordering dialog's answer; by default the first enabled button is pressed.
    std::function<void(OrderingDialog&)> OnOrder;
    bool LeaveAnswer = true;
    std::function<void(std::string_view)> OnSend;
    // Runs inside every pause, as events arrive during a real window's nested event loop.
    std::function<void(int ms)> OnPause;

    std::vector<std::string> Log;
    std::vector<std::string> Sent;

    // Geometry of the fixed layout: slot i of a hand starts at kFirstLeft + (i-1) * kStep.
    static constexpr int kFirstLeft = 100;
    static constexpr int kStep = 30;
    static constexpr int kCardWidth = 71;
    // A position inside slot `slot`.
    static int XOfSlot(int slot) { return kFirstLeft + (slot - 1) * kStep + 1; }

    // Lines that start with `prefix`, in order.
    std::vector<std::string> Lines(std::string_view prefix) const;
    bool Has(std::string_view line) const;
    void Clear() { Log.clear(); }

    void ShowTable() override;
    void ShowMenu() override;
    void DrawHand(int player, bool faceUp) override;
    void DrawTable() override;
    void DrawStock() override;
    void DrawDealPanel() override;
    void DrawScores() override;
    void DrawNames() override;
    void Say(int player, std::string_view entry) override;
    void FlyToTable(int player, int slot, Card card) override;
    void FlyTrickTo(int winner) override;
    void FlyToSide(int player, int slot, Card card, bool faceUp) override;
    void FlyFromStock(int player, int slot, Card card) override;
    bool Animated() const override { return AnimationOn; }
    void Pause(int ms) override;
    void PlaySound(std::string_view name) override;
    void SpeakCard(Card card) override;
    void SetButton7(std::string_view caption, bool visible, bool enabled) override;
    void SetButton8(std::string_view caption, bool visible, bool enabled) override;
    void SetTimer(int intervalMs, bool running) override;
    void SetCaptionSuffix(std::string_view suffixUtf8) override;
    void SetMatchMenuItems(bool enabled) override;
    void ShowProgress(int percent) override;
    int RunOrderingDialog(OrderingDialog& dialog) override;
    void CloseOrderingDialog() override;
    bool AskLeave() override;
    void OpenScoreSheet(const ScoreSheetInfo& info) override;
    void SendToPeer(std::string_view cp1251) override;
    void MoveClockTo(int player) override;
    HandLayout LayoutOfHand(int player) const override;
    void DealEnded() override;

  private:
    void Write(std::string line);
};

} // namespace zorvan
