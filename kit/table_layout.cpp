/*
 * Scales the base table layout to a window mode. LayoutScale keeps an x ratio, a y ratio and
 * cardScale_, the smaller of the two. Sizes use cardScale_; positions use the axis ratio plus half
 * the difference between axis and card growth, so a box sized by the card scale stays centred
 * where the axis scale puts it. CardSizeFor picks the card size from card-scale thresholds,
 * ComputeTableLayout places every region, and SpreadHand and StockBacks lay out cards. Every value
 * goes through integer ratios and RoundHalfEven.
 */
#include "kit/table_layout.h"

#include "storage/file_io.h"

#include <algorithm>

namespace zorvan {

int RoundHalfEven(std::int64_t num, std::int64_t den) {
    return static_cast<int>(DivRoundHalfEven(num, den));
}

// Modes 3 to 5 have fixed client sizes; every other mode uses the base size.
ClientSize ClientSizeForMode(int windowMode) {
    switch (windowMode) {
    case 3:
        return {990, 650};
    case 4:
        return {1290, 850};
    case 5:
        return {1520, 1000};
    default:
        return {kBaseWidth, kBaseHeight};
    }
}

// Ties keep x. For x 13/10 and y 6/5, 13·5=65 exceeds 6·10=60, so y (1.2) is chosen.
LayoutScale::LayoutScale(Ratio x, Ratio y) : scaleX_(x), scaleY_(y) {
    // The smaller of the two: compare cross products of positive ratios.
    cardScale_ = (x.num * y.den <= y.num * x.den) ? x : y;
}

// Mode 2 scales by the measured client size against the base, falling back to 1:1 when a side is
// not positive.
LayoutScale LayoutScale::ForMode(int windowMode, ClientSize measured) {
    switch (windowMode) {
    case 2:
        if (measured.width > 0 && measured.height > 0)
            return LayoutScale({measured.width, kBaseWidth}, {measured.height, kBaseHeight});
        return LayoutScale({1, 1}, {1, 1});
    case 3:
        return LayoutScale({13, 10}, {13, 10});
    case 4:
        return LayoutScale({17, 10}, {17, 10});
    case 5:
        return LayoutScale({2, 1}, {2, 1});
    default:
        return LayoutScale({1, 1}, {1, 1});
    }
}

// 13/10 at 13 tenths: 130 ≥ 130, so a scale of exactly 1.3 counts.
bool LayoutScale::CardScaleAtLeast(int tenths) const {
    return cardScale_.num * 10 >= static_cast<std::int64_t>(tenths) * cardScale_.den;
}

int LayoutScale::Scaled(int v) const {
    return RoundHalfEven(cardScale_.num * v, cardScale_.den);
}
int LayoutScale::RoundX(int a) const {
    return RoundHalfEven(scaleX_.num * a, scaleX_.den);
}
int LayoutScale::RoundY(int b) const {
    return RoundHalfEven(scaleY_.num * b, scaleY_.den);
}

namespace {

// round((s - c) x w / 2) for two ratios s and c.
int HalfGrowth(Ratio s, Ratio c, int w) {
    // x 17/10, card 13/10, w 100: (170−130)·100 = 4000 over 200 gives 20.
    const std::int64_t num = (s.num * c.den - c.num * s.den) * w;
    return RoundHalfEven(num, 2 * s.den * c.den);
}

} // namespace

int LayoutScale::PlaceX(int a, int w) const {
    return RoundX(a) + HalfGrowth(scaleX_, cardScale_, w);
}
int LayoutScale::PlaceY(int b, int h) const {
    return RoundY(b) + HalfGrowth(scaleY_, cardScale_, h);
}

// Below 1.3 the cards are 71×96 (class 1), from 1.3 up to under 2 they are scaled (class 0), and
// from 2 on they are fixed large ones (class 2). NarrowOffset is 5 for narrow cards outside mode
// 1.
CardGeometry CardSizeFor(const LayoutScale& scale, int windowMode, bool wideCards) {
    CardGeometry g;
    if (!scale.CardScaleAtLeast(13)) {
        g.CardWidth = 71;
        g.CardHeight = 96;
        g.Class = 1;
    } else if (!scale.CardScaleAtLeast(20)) {
        g.CardWidth = scale.Scaled(wideCards ? 71 : 61);
        g.CardHeight = scale.Scaled(96);
        g.Class = 0;
    } else {
        g.CardWidth = wideCards ? 146 : 126;
        g.CardHeight = 198;
        g.Class = 2;
    }
    g.NarrowOffset = (!wideCards && windowMode != 1) ? 5 : 0;
    return g;
}

TableLayout ComputeTableLayout(const LayoutScale& s, const CardGeometry& cards) {
    const auto region = [&s](int a, int b, int w, int h) {
        return Rect{s.PlaceX(a, w), s.PlaceY(b, h), s.Scaled(w), s.Scaled(h)};
    };
    TableLayout t;
    // Index 0 of these arrays and of the per-player fields is unused; players are 1 and 2.
    const int stripLeft[3] = {0, 190, 125};
    const int stripTop[3] = {0, 10, 394};
    const int stripWidth[3] = {0, 370, 500};
    const int tabTop[3] = {0, 10, 285};
    const int sayTop[3] = {0, 115, 370};
    for (int p = 1; p <= 2; ++p) {
        // The strip's height is the chosen card height rather than a scaled 96.
        t.Cards[p] = {s.PlaceX(stripLeft[p], stripWidth[p]), s.PlaceY(stripTop[p], 96),
                      s.Scaled(stripWidth[p]), cards.CardHeight};
        t.CardsBaseWidth[p] = stripWidth[p];
        t.Tab[p] = region(23, tabTop[p], 155, 95);
        t.Say[p] = region(300, sayTop[p], 160, 20);
        const Rect& plate = t.Say[p];
        // A square as high as the say plate, 10 scaled pixels to its right.
        t.Timer[p] = {plate.Right() + s.Scaled(10), plate.top, plate.height, plate.height};
    }
    t.Koloda = region(611, 155, 100, 170);
    t.Stol = region(343, 148, 74, 204);
    t.Kon = region(45, 115, 110, 160);
    t.Memo = region(600, 60, 130, 90);
    t.Cue = region(425, 230, 178, 44);
    // Edit1 sits under the memo, moved down by half of the scaled gap between 35 and 20, so it is
    // centred on the 35-high BitBtn1 beside it.
    t.Edit1 = {t.Memo.left,
               t.Memo.Bottom() + s.Scaled(1) + RoundHalfEven(s.Scaled(35) - s.Scaled(20), 2),
               t.Memo.width - s.Scaled(36), s.Scaled(20)};
    t.BitBtn1 = {t.Memo.Right() - s.Scaled(35), t.Memo.Bottom() + s.Scaled(1), s.Scaled(35),
                 s.Scaled(35)};
    // These widths follow the x ratio; their heights follow the card scale.
    t.Button7 = {s.RoundX(575), s.RoundY(310), s.RoundX(160), s.Scaled(30)};
    t.Button8 = {s.RoundX(575), s.RoundY(340), s.RoundX(160), s.Scaled(30)};
    t.CellX = {0, s.Scaled(0 + cards.NarrowOffset), s.Scaled(0 + cards.NarrowOffset)};
    t.CellY = {0, s.Scaled(1), s.Scaled(102)};
    return t;
}

// Positions are 1-based and count is clamped to kMaxCells. With room: left 0, right 400, three
// cards 71 wide (step 74) give 89, 163, 237. Without room: right 200 and four cards give d = 126/3
// = 42, so 0, 42, 84, 126, and the last card ends at 200.
HandPositions SpreadHand(int left, int right, int count, int cardWidth) {
    HandPositions x{};
    const int n = std::clamp(count, 0, kMaxCells);
    if (n == 0) return x;
    const std::int64_t step = cardWidth + 3;
    const std::int64_t room = right - left;
    if (room >= n * step) {
        // Centred with 3 pixels between the cards.
        const std::int64_t mid = left + RoundHalfEven(room, 2);
        for (int i = 1; i <= n; ++i)
            x[i] = RoundHalfEven(2 * mid - n * step + 2 * (i - 1) * step, 2);
    } else if (n == 1) {
        // A strip narrower than one card: the overlap formula would divide by zero.
        x[1] = left;
    } else {
        // Even overlap; W/n - (s - W/n)/(n - 1) simplifies to (W - s)/(n - 1), truncated.
        const std::int64_t d = (room - step) / (n - 1);
        for (int i = 1; i <= n; ++i)
            x[i] = static_cast<int>(left + (i - 1) * d);
    }
    return x;
}

// 1–2 cards show 1 back, 3–5 show 2, 6–8 show 3, 9–11 show 4, 12–14 show 5, and 15 or more show 6.
int StockBacks(int count) {
    if (count <= 0) return 0;
    if (count <= 2) return 1;
    if (count >= 15) return 6;
    return (count - 3) / 3 + 2;
}

} // namespace zorvan
