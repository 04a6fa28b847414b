/*
 * Checks the score-sheet text. FormatRating2 renders a rating with two decimals and a decimal
 * comma in a field six wide, and FillCount turns one match's inputs into the text columns of a
 * TCount row. Each expected column is compared on its own, so a failure names the column that
 * differs.
 */
#include "game/score_sheet.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// Values wider than the field, such as 1234,50, run past six characters instead of being cut.
// 0.125 is exact in binary, so its row really tests the tie rule.
TEST(ScoreSheet, FormatRating2) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-0.004, "  0,00"}, // rounds to nothing: no sign
        {0.07, "  0,07"},   {5.5, "  5,50"},    {-12.5, "-12,50"},
        {-0.07, " -0,07"},  {0.125, "  0,12"}, // half to even
        {99.99, " 99,99"},  {-99.99, "-99,99"}, {1234.5, "1234,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRating2(c.value), c.text) << c.value;
}

// The expected ratings fit a running average of points over 20, held at 99,99. For example, (1.5 ×
// 39 + 14/20) / 40 = 1.48, and (−2.25 × 40 − 8/20) / 41 ≈ −2.2049, shown as −2,20. A first match
// of 100 points gives 5.00, while 2000 points would give 100 and is held at the limit. In every
// row the total column is the opening score plus the match's points.
TEST(ScoreSheet, RoundInCycleAndCurrentRating) {
    const struct {
        const char* name;
        ScoreSheetInputs in;
        // When the match is played for the global rating, the rating columns show that rating as a
        // whole number, with "?" for the new value. A tournament table also shows "-" for the
        // match count and starts from the tournament score.
        TCount want;
    } cases[] = {
        {"40th match closes its cycle",
         {.matchNo = 40,
          .points = 14,
          .cycleScoreBefore = 300,
          .ratingBefore = 1.5,
          .gamesBefore = 39},
         {"40", "20", "300", "14", "314", "  1,50", "  1,48"}},
        {"41st match opens the next",
         {.matchNo = 41,
          .points = -8,
          .cycleScoreBefore = 0,
          .ratingBefore = -2.25,
          .gamesBefore = 40},
         {"41", "1", "0", "-8", "-8", " -2,25", " -2,20"}},
        {"first match, 100 points",
         {.matchNo = 1, .points = 100},
         {"1", "1", "0", "100", "100", "  0,00", "  5,00"}},
        {"first match, 2000 points is held at the limit",
         {.matchNo = 1, .points = 2000},
         {"1", "1", "0", "2000", "2000", "  0,00", " 99,99"}},
        {"playing for the global rating",
         {.matchNo = 7,
          .points = 5,
          .cycleScoreBefore = 40,
          .ratingBefore = 1,
          .gamesBefore = 6,
          .playingRating = true,
          .accountCycleMatches = 11,
          .accountRating = 1713.6},
         {"7", "12", "40", "5", "45", "1714", "?"}},
        {"tournament table",
         {.matchNo = 3,
          .points = 9,
          .cycleScoreBefore = 40,
          .tournamentTable = true,
          .tournamentScore = 120,
          .tournamentRating = 1500},
         {"3", "-", "120", "9", "129", "1500", "?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCount got = FillCount(c.in);
        EXPECT_EQ(got.Count_KonAll, c.want.Count_KonAll);
        EXPECT_EQ(got.Count_KonCur, c.want.Count_KonCur);
        EXPECT_EQ(got.Count_ScoBeg, c.want.Count_ScoBeg);
        EXPECT_EQ(got.Count_ScoCur, c.want.Count_ScoCur);
        EXPECT_EQ(got.Count_ScoAll, c.want.Count_ScoAll);
        EXPECT_EQ(got.Count_ReiBeg, c.want.Count_ReiBeg);
        EXPECT_EQ(got.Count_ReiCur, c.want.Count_ReiCur);
    }
}

} // namespace
} // namespace zorvan
