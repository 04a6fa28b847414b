#pragma once
// Where every region of the table lies at every window size. Pure arithmetic: positions are
// given for the 760 x 500 base table and stretched by exact ratios, so that halves round to
// even the same way on every machine.
#include <array>
#include <cstdint>

namespace zorvan {

// Rounds num / den to the nearest integer, halves to the even neighbour. den may be negative.
int RoundHalfEven(std::int64_t num, std::int64_t den);

struct Ratio {
    std::int64_t num = 1;
    std::int64_t den = 1;
};

inline constexpr int kBaseWidth = 760;
inline constexpr int kBaseHeight = 500;
inline constexpr int kMinWindowMode = 1;
inline constexpr int kMaxWindowMode = 5;

struct ClientSize {
    int width = kBaseWidth;
    int height = kBaseHeight;
};

// The fixed client size of a window mode; mode 2 (maximised) answers the base size, its real
// size is measured once the window is maximised.
ClientSize ClientSizeForMode(int windowMode);

// `ScaleX`, `ScaleY` and `CardScale` of one window size and the three conversions built on them.
class LayoutScale {
  public:
    LayoutScale() = default;
    // Modes 1, 3, 4 and 5 have fixed factors; mode 2 derives them from the measured client size.
    // Modes outside 1..5 are treated as mode 1.
    static LayoutScale ForMode(int windowMode, ClientSize measured = {});

    Ratio ScaleX() const { return scaleX_; }
    Ratio ScaleY() const { return scaleY_; }
    Ratio CardScale() const { return cardScale_; }
    // CardScale compared with tenths: CardScaleAtLeast(13) is CardScale >= 1.3.
    bool CardScaleAtLeast(int tenths) const;

    int Scaled(int v) const;
    int PlaceX(int a, int w) const;
    int PlaceY(int b, int h) const;
    int RoundX(int a) const; // round(ScaleX x a)
    int RoundY(int b) const; // round(ScaleY x b)

  private:
    LayoutScale(Ratio x, Ratio y);
    Ratio scaleX_{}, scaleY_{}, cardScale_{};
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct CardGeometry {
    int CardWidth = 71;
    int CardHeight = 96;
    int Class = 1;        // 1 small built-in bitmaps, 0 large scaled, 2 large at full size
    int NarrowOffset = 0; // base units added to x of the cards on the table and in the stock
};

CardGeometry CardSizeFor(const LayoutScale& scale, int windowMode, bool wideCards);

// Players are 1 (upper) and 2 (lower); index 0 is unused.
struct TableLayout {
    std::array<Rect, 3> Cards{};         // hand strips ImageCards1, ImageCards2
    std::array<Rect, 3> Tab{};           // score boards ImageTab1, ImageTab2
    std::array<Rect, 3> Say{};           // name plates ImageSay1, ImageSay2
    std::array<Rect, 3> Timer{};         // ImTimer1, ImTimer2 (online tables only)
    std::array<int, 3> CardsBaseWidth{}; // base width of each strip, for SpreadHand
    Rect Koloda, Stol, Kon, Memo, Edit1, BitBtn1, Button7, Button8;
    Rect Cue; // the turn cue at duel and online tables, between the trick area and the stock
    // The two cells of the trick area relative to it (already scaled).
    std::array<int, 3> CellX{}, CellY{};
};

TableLayout ComputeTableLayout(const LayoutScale& scale, const CardGeometry& cards);

inline constexpr int kMaxCells = 36;
using HandPositions = std::array<int, kMaxCells + 1>; // 1-based

// x positions 1..count of the cards of one hand inside a strip from left to right.
HandPositions SpreadHand(int left, int right, int count, int cardWidth);

// The picture count of the stock's pile of backs for a number of cards left.
int StockBacks(int count);

} // namespace zorvan
