/*
 * Checks the table layout arithmetic. It covers half-to-even rounding, the regions each window
 * mode places on screen, card sizes per mode and deck width, how a hand is spread across its
 * strip, the stock pile's back count and the width of the link dialog. Mode 1 is the unscaled base
 * table, and the other modes scale it; mode 2 scales to a measured client size.
 */
#include "kit/link_width.h"
#include "kit/table_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

// Ties go to the even neighbour on both sides of zero, and a negative denominator flips the sign
// like a negative numerator: 7/−2 is −3.5, which rounds to −4.
TEST(RoundHalfEven, HalvesGoToEvenOnBothSides) {
    struct Case {
        std::int64_t num, den;
        int want;
    };
    const Case cases[] = {{101, 2, 50}, {103, 2, 52}, {5, 2, 2},       {7, 2, 4}, {-5, 2, -2},
                          {-7, 2, -4},  {7, -2, -4},  {9230, 100, 92}, {1, 3, 0}, {2, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.num, c.den), c.want) << c.num << "/" << c.den;
}

// At mode 1 the scale is 1, so each region must equal its base rectangle.
TEST(TableLayout, ModeOneRegionsAreTheBaseRectangles) {
    const LayoutScale s = LayoutScale::ForMode(1);
    const TableLayout t = ComputeTableLayout(s, CardSizeFor(s, 1, true));
    EXPECT_EQ(t.Cards[1], (Rect{190, 10, 370, 96}));
    EXPECT_EQ(t.Cards[2], (Rect{125, 394, 500, 96}));
    EXPECT_EQ(t.Stol, (Rect{343, 148, 74, 204}));
    EXPECT_EQ(t.Koloda, (Rect{611, 155, 100, 170}));
    EXPECT_EQ(t.Tab[1], (Rect{23, 10, 155, 95}));
    EXPECT_EQ(t.Tab[2], (Rect{23, 285, 155, 95}));
    EXPECT_EQ(t.Say[1], (Rect{300, 115, 160, 20}));
    EXPECT_EQ(t.Say[2], (Rect{300, 370, 160, 20}));
    EXPECT_EQ(t.Kon, (Rect{45, 115, 110, 160}));
    EXPECT_EQ(t.Button7, (Rect{575, 310, 160, 30}));
    EXPECT_EQ(t.Button8, (Rect{575, 340, 160, 30}));
    EXPECT_EQ(t.BitBtn1, (Rect{695, 151, 35, 35}));
    EXPECT_EQ(t.Edit1.top, 159); // 150 + 1 + round(15 / 2), 7.5 going to 8
}

// Every window mode keeps the stretched centre of each region and fits the client area.
TEST(TableLayout, EveryModeKeepsRegionsInsideTheClientArea) {
    struct Case {
        int mode;
        ClientSize measured;
    };
    const Case cases[] = {{1, {}}, {2, {1600, 1150}}, {2, {700, 460}}, {3, {}}, {4, {}}, {5, {}}};
    for (const Case& c : cases) {
        // Mode 2 is checked at one size above the base table and one below it. The other modes
        // take their client size from the mode.
        const ClientSize client = c.mode == 2 ? c.measured : ClientSizeForMode(c.mode);
        const LayoutScale s = LayoutScale::ForMode(c.mode, c.measured);
        for (bool wide : {true, false}) {
            const CardGeometry g = CardSizeFor(s, c.mode, wide);
            const TableLayout t = ComputeTableLayout(s, g);
            const Rect all[] = {t.Cards[1], t.Cards[2], t.Tab[1], t.Tab[2], t.Say[1],  t.Say[2],
                                t.Koloda,   t.Stol,     t.Kon,    t.Memo,   t.Button7, t.Button8};
            for (const Rect& r : all) {
                SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rect " << r.left << ","
                                                << r.top << " " << r.width << "x" << r.height);
                EXPECT_GE(r.left, 0);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.Right(), client.width);
                EXPECT_LE(r.Bottom(), client.height);
            }
            // Both table cells must hold a whole card inside the trick area.
            EXPECT_LE(t.CellX[1] + g.CardWidth, t.Stol.width + s.Scaled(g.NarrowOffset) + 5);
            EXPECT_LE(t.CellY[2] + g.CardHeight, t.Stol.height + 2);
        }
    }
}

TEST(TableLayout, ModeThreeScalesAroundTheCentre) {
    const LayoutScale s = LayoutScale::ForMode(3);
    // Mode 3 scales by 1.3, so 155 × 1.3 = 201.5 is a tie and goes to 202.
    EXPECT_EQ(s.Scaled(155), 202);     // 201.5 goes to even
    EXPECT_EQ(s.PlaceX(343, 74), 446); // 445.9 and no growth
    const TableLayout t = ComputeTableLayout(s, CardSizeFor(s, 3, true));
    EXPECT_EQ(t.Button7, (Rect{748, 403, 208, 39})); // 747.5 goes to 748
    EXPECT_EQ(t.Cards[2], (Rect{162, 512, 650, 125}));
}

TEST(TableLayout, ModeTwoTakesTheSmallerFactorForCards) {
    // The factors imply a base table of 760 × 500. Scaled takes the smaller factor, 1.2, for
    // sizes, while RoundX uses the horizontal factor, 2.0.
    const LayoutScale s = LayoutScale::ForMode(2, {1520, 600}); // ScaleX 2.0, ScaleY 1.2
    EXPECT_EQ(s.Scaled(100), 120);
    EXPECT_EQ(s.RoundX(100), 200);
    // The region keeps its centre: round(2.0 x 611) + round(0.8 x 100 / 2).
    EXPECT_EQ(s.PlaceX(611, 100), 1262);
    // Here the vertical factor is the smaller one, so no centring shift is added: round(1.2 × 155)
    // = 186.
    EXPECT_EQ(s.PlaceY(155, 170), 186);
}

// Wide and narrow decks share the height in every mode. From mode 3 up the narrow deck gets a
// narrower card and an offset of 5, while mode 1 keeps 71 × 96 for both. In mode 3 the height is
// 96 × 1.3 = 124.8, rounded to 125.
TEST(CardSize, ClassesAndSizesByScaleAndDeck) {
    struct Case {
        int mode;
        bool wide;
        int width, height, cls, narrow;
    };
    const Case cases[] = {
        {1, true, 71, 96, 1, 0},   {1, false, 71, 96, 1, 0},   {3, true, 92, 125, 0, 0},
        {3, false, 79, 125, 0, 5}, {4, true, 121, 163, 0, 0},  {4, false, 104, 163, 0, 5},
        {5, true, 146, 198, 2, 0}, {5, false, 126, 198, 2, 5},
    };
    for (const Case& c : cases) {
        const CardGeometry g = CardSizeFor(LayoutScale::ForMode(c.mode), c.mode, c.wide);
        EXPECT_EQ(g.CardWidth, c.width) << c.mode << c.wide;
        EXPECT_EQ(g.CardHeight, c.height) << c.mode << c.wide;
        EXPECT_EQ(g.Class, c.cls) << c.mode << c.wide;
        EXPECT_EQ(g.NarrowOffset, c.narrow) << c.mode << c.wide;
    }
    // A maximised window smaller than the base table still gets the small cards.
    EXPECT_EQ(CardSizeFor(LayoutScale::ForMode(2, {700, 460}), 2, true).Class, 1);
}

// SpreadHand returns positions starting at index 1. Crowded hands overlap: sixteen cards 92 wide
// in a 650 strip step by (650 − 92) / 15 = 37.2, taken as 37. Small hands are centred.
TEST(SpreadHand, OverlapsOrCentres) {
    struct Case {
        const char* name;
        int left, right, count, width;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"eight in the upper strip", 0, 370, 8, 71, {0, 42, 84, 126, 168, 210, 252, 294}},
        {"eight in the lower strip", 0, 500, 8, 71, {0, 60, 120, 180, 240, 300, 360, 420}},
        {"two centred", 0, 370, 2, 71, {111, 185}},
        {"one centred", 0, 500, 1, 71, {213}},
        {"three centred, odd total", 0, 370, 3, 70, {76, 148, 222}},
        {"offset strip", 100, 470, 2, 71, {211, 285}},
        {"one in a strip narrower than a card", 0, 50, 1, 71, {0}},
        {"sixteen in a mode 3 strip",
         0,
         650,
         16,
         92,
         {0, 37, 74, 111, 148, 185, 222, 259, 296, 333, 370, 407, 444, 481, 518, 555}},
    };
    for (const Case& c : cases) {
        const HandPositions x = SpreadHand(c.left, c.right, c.count, c.width);
        std::vector<int> got(x.begin() + 1, x.begin() + 1 + c.count);
        EXPECT_EQ(got, c.want) << c.name;
        if (c.count > 1) {
            // The last card must end inside the strip. A single card wider than its strip is
            // pinned at the left edge instead.
            EXPECT_LE(got.back() + c.width, c.right) << c.name;
        }
    }
    // An empty hand leaves position 1 at 0.
    EXPECT_EQ(SpreadHand(0, 370, 0, 71)[1], 0);
}

// The expected counts fit n / 3 + 1 for any pile that is not empty and 0 for none, so 2 cards show
// one back and 3 show two.
TEST(StockBacks, PileGrowsOneBackPerThreeCards) {
    const int want[17] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6};
    for (int n = 0; n <= 16; ++n)
        EXPECT_EQ(StockBacks(n), want[n]) << n;
}

// The expected widths fit a client of the widest deciding line plus 109, at least 400, with the
// button 10 narrower. A 500 line gives 609, and 291 gives exactly 400.
TEST(LinkDialogWidth, WidestDecidingLineSetsTheWidth) {
    struct Case {
        const char* name;
        int line1, line2, link, client, button;
    };
    const Case cases[] = {
        {"one short line", 200, 0, 0, 400, 390},
        {"long second line", 200, 500, 0, 609, 599},
        {"long link", 200, 100, 320, 429, 419},
        {"line 2 ties line 1: line 1 decides", 400, 400, 0, 509, 499},
        {"just under the threshold", 290, 0, 0, 400, 390},
        {"exactly at the threshold", 291, 0, 0, 400, 390},
        {"long first line", 600, 10, 10, 709, 699},
    };
    for (const Case& c : cases) {
        const LinkDialogWidths w = LinkDialogWidth(c.line1, c.line2, c.link);
        EXPECT_EQ(w.client, c.client) << c.name;
        EXPECT_EQ(w.button, c.button) << c.name;
    }
}

} // namespace
} // namespace zorvan
