/*
 * A MatchView that draws nothing: each call becomes a readable line in Log while Record is set,
 * and Lines and Has let tests and tools check the order of effects the controller asked for.
 * OnPause, OnOrder and OnSend let the caller act at those moments, and every send is also kept raw
 * in Sent. Without OnOrder the ordering dialog is answered by pressing its buttons in turn. Hand
 * layouts use fixed geometry, with hand counts from Source when it is set.
 */
#include "game/match_recorder.h"

#include "game/ordering_dialog.h"
#include "storage/cp1251.h"

namespace zorvan {
namespace {

std::string OnOff(bool on, const char* yes, const char* no) {
    return on ? yes : no;
}

} // namespace

// Keeps Log order; Lines("fly ") returns table, trick, side and stock flights together.
std::vector<std::string> RecordingView::Lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : Log)
        if (std::string_view(line).starts_with(prefix)) out.push_back(line);
    return out;
}

// Whole-line equality, not a prefix test.
bool RecordingView::Has(std::string_view line) const {
    for (const auto& l : Log)
        if (l == line) return true;
    return false;
}

// With Record off the hooks still run and Sent still grows; only Log stays unchanged.
void RecordingView::Write(std::string line) {
    if (Record) Log.push_back(std::move(line));
}

void RecordingView::ShowTable() {
    Write("table shown");
}
void RecordingView::ShowMenu() {
    Write("menu shown");
}
void RecordingView::DealEnded() {
    Write("deal ended");
}
void RecordingView::DrawHand(int player, bool faceUp) {
    Write("hand " + std::to_string(player) + OnOff(faceUp, " up", " down"));
}
void RecordingView::DrawTable() {
    Write("draw table");
}
void RecordingView::DrawStock() {
    Write("draw stock");
}
void RecordingView::DrawDealPanel() {
    Write("draw deal panel");
}
void RecordingView::DrawScores() {
    // With no Source the line is always "draw scores".
    Write(Source && Source->MatchOver ? "draw scores final" : "draw scores");
}
void RecordingView::DrawNames() {
    Write("draw names");
}
void RecordingView::Say(int player, std::string_view entry) {
    Write("say " + std::to_string(player) + " " + std::string(entry));
}
void RecordingView::FlyToTable(int player, int slot, Card card) {
    Write("fly table " + std::to_string(player) + " " + std::to_string(slot) + " " + card.Utf8());
}
void RecordingView::FlyTrickTo(int winner) {
    Write("fly trick " + std::to_string(winner));
}
void RecordingView::FlyToSide(int player, int slot, Card card, bool faceUp) {
    // For example "fly side 1 3 <card> down".
    Write("fly side " + std::to_string(player) + " " + std::to_string(slot) + " " + card.Utf8() +
          OnOff(faceUp, " up", " down"));
}
void RecordingView::FlyFromStock(int player, int slot, Card card) {
    Write("fly stock " + std::to_string(player) + " " + std::to_string(slot) + " " + card.Utf8());
}
void RecordingView::Pause(int ms) {
    Write("pause " + std::to_string(ms));
    if (OnPause) OnPause(ms);
}
void RecordingView::PlaySound(std::string_view name) {
    Write("sound " + std::string(name));
}
void RecordingView::SpeakCard(Card card) {
    Write("speak " + card.Utf8());
}
void RecordingView::SetButton7(std::string_view caption, bool visible, bool enabled) {
    // Visibility shows only when false: SetButton7("Go", true, false) logs "button7 Go disabled".
    Write("button7 " + std::string(caption) + OnOff(visible, "", " hidden") +
          OnOff(enabled, " enabled", " disabled"));
}
void RecordingView::SetButton8(std::string_view caption, bool visible, bool enabled) {
    Write("button8 " + std::string(caption) + OnOff(visible, "", " hidden") +
          OnOff(enabled, " enabled", " disabled"));
}
void RecordingView::SetTimer(int intervalMs, bool running) {
    Write("timer " + std::to_string(intervalMs) + OnOff(running, " on", " off"));
}
void RecordingView::SetCaptionSuffix(std::string_view suffixUtf8) {
    // No space is added, so an empty suffix logs just "caption".
    Write("caption" + std::string(suffixUtf8));
}
void RecordingView::SetMatchMenuItems(bool enabled) {
    Write(OnOff(enabled, "menu items on", "menu items off"));
}
// Only negative values, the switch-off, leave a line; percentages are not logged.
void RecordingView::ShowProgress(int percent) {
    if (percent < 0) Write("progress off");
}
int RecordingView::RunOrderingDialog(OrderingDialog& dialog) {
    Write("ordering dialog");
    if (OnOrder) {
        OnOrder(dialog);
    } else {
        // Buttons are pressed from 1 upward until the dialog reports an answer, so the first one
        // it accepts is the choice.
        for (int k = 1; k <= OrderingDialog::kButtons && !dialog.Answered(); ++k)
            dialog.Press(k);
    }
    // The result is Chosen() whether OnOrder or the default loop answered, or nothing did.
    return dialog.Chosen();
}
void RecordingView::CloseOrderingDialog() {
    Write("ordering dialog closed");
}
bool RecordingView::AskLeave() {
    Write("ask leave");
    // The answer is whatever LeaveAnswer was set to beforehand.
    return LeaveAnswer;
}
void RecordingView::OpenScoreSheet(const ScoreSheetInfo& info) {
    Write("score sheet " + std::to_string(info.MatchNo) + " " + std::to_string(info.RunningScore) +
          " " + std::to_string(info.Rating) + OnOff(info.OnlineTable, " online", ""));
}
void RecordingView::SendToPeer(std::string_view cp1251) {
    // Sent keeps the CP1251 bytes unchanged; only the log line is converted to UTF-8.
    Sent.emplace_back(cp1251);
    Write("send " + Cp1251ToUtf8(cp1251));
    if (OnSend) OnSend(cp1251);
}
void RecordingView::MoveClockTo(int player) {
    Write("clock " + std::to_string(player));
}

HandLayout RecordingView::LayoutOfHand(int player) const {
    HandLayout layout;
    layout.CardWidth = kCardWidth;
    // Without Source every hand counts as full.
    layout.Count = Source ? Source->Deal.HandCount[player] : kHandSlots;
    // Every slot gets a position whatever Count is: slot i starts at kFirstLeft + (i-1)*kStep, so
    // slot 3 sits two steps right of slot 1.
    for (int i = 1; i <= kHandSlots; ++i)
        layout.Left[i] = kFirstLeft + (i - 1) * kStep;
    return layout;
}

} // namespace zorvan
