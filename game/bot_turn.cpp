/*
 * Performs at most one press per call, reading the controller's state first, so callers call it
 * again until it returns nothing and nothing more is enabled. Either the exit, one card or the
 * main button is clicked.
 */
#include "game/bot_turn.h"

#include "game/match_recorder.h"

namespace zorvan {

std::optional<Card> PressNext(MatchController& controller, const std::function<bool()>& ready,
                              const std::function<int(const MatchState&)>& chooseSlot) {
    const MatchState& s = controller.State();
    if (s.MatchOver) {
        if (controller.Button8Enabled()) controller.Button8Click();
        return std::nullopt;
    }
    if (HandWaitsForCard(s)) {
        if (ready && !ready()) return std::nullopt;
        // A slot of 0 falls through to the main button below, so `ready` may be asked twice in one
        // call.
        if (const int slot = chooseSlot(s)) {
            const Card card = s.Deal.Hands[2][slot];
            controller.CardClick(RecordingView::XOfSlot(slot), MouseButton::kLeft);
            return card;
        }
    }
    if (controller.Button7Enabled() && (!ready || ready())) controller.Button7Click();
    return std::nullopt;
}

} // namespace zorvan
