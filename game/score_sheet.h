#pragma once
// What the score sheet shows during a match: the seven texts of `TCount`, worked out from the
// player's record as it stood when the match began and the points of the match so far.
#include <string>

namespace zorvan {

struct ScoreSheetInputs {
    int matchNo = 0;            // N, the running number of this match
    int points = 0;             // S, the player's points in this match so far
    int cycleScoreBefore = 0;   // B
    double ratingBefore = 0;    // R
    int gamesBefore = 0;        // G, the club row's games when the match began
    bool playingRating = false; // the account plays this match for the global rating
    long long accountCycleMatches = 0;
    double accountRating = 0;
    bool tournamentTable = false;
    int tournamentScore = 0;
    int tournamentRating = 0;
};

struct TCount {
    std::string Count_KonAll, Count_KonCur, Count_ScoBeg, Count_ScoCur, Count_ScoAll, Count_ReiBeg,
        Count_ReiCur;
};

TCount FillCount(const ScoreSheetInputs& in);

// A rating with two decimals and a decimal comma, right-aligned in six characters.
std::string FormatRating2(double value);

// The rating the player would have if the match ended now.
double CurrentRating(const ScoreSheetInputs& in);

} // namespace zorvan
