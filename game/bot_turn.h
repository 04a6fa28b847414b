#pragma once
// The presses of a player without a window: the tool's duel and table bots, and the tests that
// play whole matches, all decide the same way what is due next.
#include "game/match_controller.h"

#include <functional>
#include <optional>

namespace zorvan {

// Presses what is due for player 2, through a RecordingView's hand layout: "Exit to menu" once
// the match is over, a card while the hand waits for one, else the enabled main button.
// `ready` (may be empty) is asked just before a card or the button and may hold it back;
// `chooseSlot` names the card's slot, 0 for none (the button is tried instead). Returns the card
// played, if one was.
std::optional<Card> PressNext(MatchController& controller, const std::function<bool()>& ready,
                              const std::function<int(const MatchState&)>& chooseSlot);

} // namespace zorvan
