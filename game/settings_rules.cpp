/*
 * Copies the three match-rule switches from the player's settings.
 */
#include "game/settings_rules.h"

namespace zorvan {

MatchRules MatchRulesOf(const Settings& settings) {
    return {.OrderMode = settings.OrderMode,
            .AllGames = settings.AllGames,
            .LongMatch = settings.LongMatch};
}

} // namespace zorvan
