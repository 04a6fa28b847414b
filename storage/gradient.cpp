/*
 * Computes each row's colour of a vertical gradient by linear interpolation in exact integer
 * arithmetic.
 */
#include "storage/gradient.h"

#include "storage/file_io.h"

namespace zorvan {

std::vector<Rgb> VerticalGradient(int y1, int y2, Rgb colour1, Rgb colour2) {
    // 64-bit n keeps c1*(n-1) from overflowing when the span is near the full int range.
    const long long n = static_cast<long long>(y2) - y1;
    if (n <= 0) return {};
    std::vector<Rgb> rows(static_cast<std::size_t>(n), colour1);
    if (n == 1) return rows;
    // c1 - (c1 - c2) * i / (n - 1), kept in integers so that halves round exactly.
    const auto channel = [n](int c1, int c2, long long i) {
        return static_cast<std::uint8_t>(DivRoundHalfEven(c1 * (n - 1) - (c1 - c2) * i, n - 1));
    };
    for (long long i = 0; i < n; ++i)
        rows[static_cast<std::size_t>(i)] = {channel(colour1.r, colour2.r, i),
                                             channel(colour1.g, colour2.g, i),
                                             channel(colour1.b, colour2.b, i)};
    return rows;
}

} // namespace zorvan
