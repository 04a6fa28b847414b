#pragma once
// Smooth two-pass resampling of true-colour pictures with the Spline36 kernel and 16.16
// fixed-point weights: the same input always gives the same pixels.
#include <vector>

#include "kit/fast_dib.h"

class QImage;

namespace zorvan {

// The only filter the program asks for; any other number is treated the same way.
inline constexpr int kSpline36Kernel = 12;

// Spline36, support radius 3.
double Spline36(double x);

// The taps of one target position along one direction: source positions first .. first +
// weights.size() - 1, weights in 1/65536 (0 for taps outside the source), their sum at least 1.
struct ResampleTaps {
    int first = 0;
    std::vector<int> weights;
    int sum = 1;
};

// The weight table of one pass from a source length to a target length (both at least 1).
std::vector<ResampleTaps> ResampleWeights(int sourceLength, int targetLength);

// Resamples `source` into `target`, whose size must be set beforehand: horizontally into an
// intermediate bitmap, then vertically. Empty bitmaps leave the target untouched.
void ResampleDIB(const TFastDIB& source, TFastDIB& target, int kernel = kSpline36Kernel);

// Convenience for painters: the colour channels of `picture` resampled to width x height, as an
// opaque RGB32 picture (a null picture for empty sizes).
QImage ResampleImage(const QImage& picture, int width, int height);

} // namespace zorvan
