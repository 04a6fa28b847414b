#pragma once
// The match rules as the player chose them in the options.
#include "game/games.h"
#include "storage/settings.h"

namespace zorvan {

MatchRules MatchRulesOf(const Settings& settings);

} // namespace zorvan
