#pragma once
// Points of a trick, the early end of a deal, the end of a deal and the length of a match.
#include "game/card.h"
#include "game/games.h"

#include <array>
#include <string_view>

namespace zorvan {

// The winner's new deal score after a trick. Pure: the computer's search calls it too.
// `winnerHandCount` is the winner's hand count after the trick (0 marks the last trick of a
// half); `dealScore` the winner's score before it.
int TrickPoints(int winnerHandCount, GameKind game, Card first, Card second, bool orderMode,
                int dealScore);

// True when the deal ends at once after a gathered trick: every penalised card taken in
// games 2..5 (sum -16), or every rewarded card in games 9..12 outside ordered mode (+16).
bool DealEndsEarly(int dealScore1, int dealScore2, GameKind game, bool orderMode);

// Deals in a match: 12 or 14 in fixed order, 8 or 16 in ordered mode. IsLastDeal is also
// true past the end, so that a miscounted match still ends.
int MatchLength(const MatchRules& rules);
bool IsLastDeal(int dealNo, const MatchRules& rules);

struct DealEnd {
    bool MatchOver = false;
    std::string_view Sound; // "WKoGutX"/"WKoBadX" after a deal, "WKoGood"/"WKoBads" at the end
};

// Adds the deal scores (index 1..2) to the match scores and decides whether the match is over
// and which sound marks it.
DealEnd EndDeal(std::array<int, 3>& matchScore, const std::array<int, 3>& dealScore, int dealNo,
                const MatchRules& rules);

} // namespace zorvan
