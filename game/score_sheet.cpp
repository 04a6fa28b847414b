/*
 * Works out the score-sheet texts: FillCount takes one of three paths (tournament table, play for
 * the account rating, or club play), and the club path shows ratings through FormatRating2 and
 * CurrentRating.
 */
#include "game/score_sheet.h"

#include "storage/club.h"

#include <cmath>
#include <cstdlib>

namespace zorvan {

std::string FormatRating2(double value) {
    // nearbyint rounds halves to even in the default rounding mode.
    const long long v = std::llround(std::nearbyint(value * 100));
    std::string text;
    if (v == 0) {
        text = "0,00";
    } else {
        const std::string d = std::to_string(std::llabs(v));
        if (d.size() == 1)
            text = "0,0" + d;
        else if (d.size() == 2)
            text = "0," + d;
        else
            text = d.substr(0, d.size() - 2) + "," + d.substr(d.size() - 2);
        // The sign comes from value, not v, so -0.001 rounds to v = 0 and is shown by the zero
        // branch as "0,00".
        if (value < 0) text = "-" + text;
    }
    // Left-pads to six characters: "-12,34" fills the width, and "0,05" gets two spaces.
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    return text;
}

double CurrentRating(const ScoreSheetInputs& in) {
    // The club's rating rule with this match counted as played.
    return NewRating(in.gamesBefore, in.ratingBefore, in.points, in.matchNo);
}

TCount FillCount(const ScoreSheetInputs& in) {
    TCount c;
    const auto n = [](long long v) { return std::to_string(v); };
    c.Count_KonAll = n(in.matchNo);
    c.Count_ScoCur = n(in.points);
    // A tournament table shows the table's score and rating; the match-in-cycle count is "-" and
    // the current rating "?".
    if (in.tournamentTable) {
        c.Count_KonCur = "-";
        c.Count_ScoBeg = n(in.tournamentScore);
        c.Count_ScoAll = n(static_cast<long long>(in.tournamentScore) + in.points);
        c.Count_ReiBeg = n(in.tournamentRating);
        c.Count_ReiCur = "?";
        return c;
    }
    // Position in a 20-match cycle: match 40 shows 20, match 41 shows 1.
    const int inCycle = in.matchNo % 20;
    c.Count_KonCur =
        n(in.playingRating ? in.accountCycleMatches + 1 : (inCycle == 0 ? 20 : inCycle));
    c.Count_ScoBeg = n(in.cycleScoreBefore);
    c.Count_ScoAll = n(static_cast<long long>(in.cycleScoreBefore) + in.points);
    if (in.playingRating) {
        // Rating play shows the account rating rounded to a whole number, and its outcome stays
        // "?".
        c.Count_ReiBeg = n(std::llround(std::nearbyint(in.accountRating)));
        c.Count_ReiCur = "?";
    } else {
        c.Count_ReiBeg = FormatRating2(in.ratingBefore);
        c.Count_ReiCur = FormatRating2(CurrentRating(in));
    }
    return c;
}

} // namespace zorvan
