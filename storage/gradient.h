#pragma once
// The colours of a vertical gradient, one per row; the window code draws each row as a line.
#include <cstdint>
#include <vector>

namespace zorvan {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows y1 .. y2 - 1 running from colour1 (row y1) to colour2 (row y2 - 1), each channel rounded
// half to even; one row takes colour1, no rows (y2 <= y1) give nothing.
std::vector<Rgb> VerticalGradient(int y1, int y2, Rgb colour1, Rgb colour2);

} // namespace zorvan
