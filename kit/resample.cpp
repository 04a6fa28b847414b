/*
 * Resamples 24-bit bitmaps with a Spline36 filter in two separable passes. ResampleWeights builds
 * the table for one direction: for each target position, the first source index, integer weights
 * in 1/65536, and their sum. ResampleDIB applies the across table to every source row to fill a
 * bitmap that is target-wide and source-high, then applies the down table to that bitmap's rows.
 * All accumulation is integer, so the output depends only on the input. ResampleImage loads a
 * QImage into a source bitmap, sizes the target and converts the result back.
 */
#include "kit/resample.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorvan {
namespace {

// One in 16.16 fixed point.
constexpr double kOne = 65536.0;

// Round half to even, as every rounding of the program.
int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

std::uint8_t Clamp(std::int64_t v) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

// Adding half the sum before dividing rounds to nearest when acc is non-negative; Clamp then
// handles values pushed out of range by negative lobes.
std::int64_t Divide(std::int64_t acc, int sum) {
    return (acc + sum / 2) / sum;
}

} // namespace

// The piecewise cubic is 1 at 0 and 0 at ±1, ±2 and beyond ±3.
double Spline36(double x) {
    const double t = std::fabs(x);
    if (t < 1) return ((13.0 / 11.0 * t - 453.0 / 209.0) * t - 3.0 / 209.0) * t + 1.0;
    if (t < 2) {
        const double u = t - 1;
        return ((-6.0 / 11.0 * u + 270.0 / 209.0) * u - 156.0 / 209.0) * u;
    }
    if (t < 3) {
        const double u = t - 2;
        return ((1.0 / 11.0 * u - 45.0 / 209.0) * u + 26.0 / 209.0) * u;
    }
    return 0;
}

std::vector<ResampleTaps> ResampleWeights(int sourceLength, int targetLength) {
    std::vector<ResampleTaps> table;
    if (sourceLength < 1 || targetLength < 1) return table;
    const double scale = static_cast<double>(targetLength) / sourceLength;
    // When shrinking, the kernel is stretched by 1/scale and its weights multiplied by scale.
    // Example: 100 to 50 gives scale 0.5, radius 6 and 13 taps, while enlarging keeps radius 3 and
    // 7 taps.
    const double radius = scale >= 1 ? 3.0 : 3.0 / scale;
    const int taps = 2 * static_cast<int>(std::trunc(radius)) + 1;
    table.resize(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        // Maps the target pixel centre into source coordinates as (i + 0.5) / scale - 0.5. For
        // example, scale 2 and i 0 give -0.25.
        const double centre = i / scale - (1 - 1 / scale) * 0.5;
        const int first =
            taps >= 2 ? static_cast<int>(std::ceil(centre - radius)) : RoundEven(centre);
        // Taps outside the source weigh 0, so only the ones inside are kept.
        const int lo = std::max(first, 0);
        const int hi = std::min(first + taps - 1, sourceLength - 1);
        ResampleTaps& entry = table[i];
        entry.first = lo;
        int sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const int w = scale >= 1 ? RoundEven(Spline36(centre - j) * kOne)
                                     : RoundEven(scale * Spline36(scale * (centre - j)) * kOne);
            entry.weights.push_back(w);
            sum += w;
        }
        // At the edges the clipped taps leave a smaller sum; dividing by it renormalises the
        // weights. The floor of 1 prevents division by zero.
        entry.sum = sum < 1 ? 1 : sum;
    }
    return table;
}

void ResampleDIB(const TFastDIB& source, TFastDIB& target, int /*kernel*/) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    const int sw = source.Width(), sh = source.Height();
    const int tw = target.Width(), th = target.Height();

    // Pass 1: rows, into a bitmap as wide as the target and as high as the source.
    TFastDIB middle;
    // The intermediate bitmap is sized tw by sh, so the second pass only changes height.
    middle.SetSize(tw, sh);
    const std::vector<ResampleTaps> across = ResampleWeights(sw, tw);
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* in = source.Scanline(y);
        std::uint8_t* out = middle.Scanline(y);
        for (int x = 0; x < tw; ++x) {
            const ResampleTaps& taps = across[x];
            std::int64_t b = 0, g = 0, r = 0;
            // Three bytes per pixel in blue, green, red order, starting at the first kept tap.
            const std::uint8_t* p = in + taps.first * 3;
            for (int w : taps.weights) {
                b += p[0] * w;
                g += p[1] * w;
                r += p[2] * w;
                p += 3;
            }
            out[x * 3] = Clamp(Divide(b, taps.sum));
            out[x * 3 + 1] = Clamp(Divide(g, taps.sum));
            out[x * 3 + 2] = Clamp(Divide(r, taps.sum));
        }
    }

    // Pass 2: columns, accumulated a whole row at a time so the inner loop runs along memory.
    const std::vector<ResampleTaps> down = ResampleWeights(sh, th);
    const int rowBytes = tw * 3;
    // One 64-bit accumulator per byte of a target row, cleared for each output row.
    std::vector<std::int64_t> acc(rowBytes);
    for (int y = 0; y < th; ++y) {
        const ResampleTaps& taps = down[y];
        std::fill(acc.begin(), acc.end(), 0);
        int row = taps.first;
        for (int w : taps.weights) {
            const std::uint8_t* in = middle.Scanline(row++);
            for (int k = 0; k < rowBytes; ++k)
                acc[k] += in[k] * w;
        }
        std::uint8_t* out = target.Scanline(y);
        for (int k = 0; k < rowBytes; ++k)
            out[k] = Clamp(Divide(acc[k], taps.sum));
    }
}

QImage ResampleImage(const QImage& picture, int width, int height) {
    TFastDIB source, target;
    source.LoadFromHandle(picture);
    target.SetSize(width, height);
    // An empty source or a zero target size returns a null picture.
    if (source.IsEmpty() || target.IsEmpty()) return {};
    ResampleDIB(source, target, kSpline36Kernel);
    return target.ToImage();
}

} // namespace zorvan
