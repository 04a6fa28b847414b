#pragma once
// A deck written as text: the 32 cards in deck order as UTF-8 codes separated by commas
// ("Кч,7б,..."), the form the tools print and replay.
#include "game/deal_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

using DeckNumbers = std::array<int, kDeckSize + 1>; // card numbers by deck position 1..32

// The card numbers of exactly 32 different cards, or nothing with a reason in `error`.
std::optional<DeckNumbers> ParseDeckText(std::string_view text, std::string* error = nullptr);

std::string DeckText(const DealState& state);

} // namespace zorvan
