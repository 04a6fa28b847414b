/*
 * Resizes a true-colour QImage in place by bilinear interpolation. Samples precomputes, for each
 * target column and row, the two neighbouring source indices and the weight of the upper one.
 * ResizePng blends those four neighbours for each pixel and replaces the picture with the result.
 * Formats without true colour are refused, and the kTrueColourOnly text is reported through error.
 */
#include "kit/resize_png.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvan {
namespace {

// The listed formats are palette, 1-bit or single-channel; every other format counts as true
// colour.
bool IsTrueColour(const QImage& picture) {
    switch (picture.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Alpha8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return false;
    default:
        return true;
    }
}

struct Sample {
    int lo, hi;
    double t; // weight of hi
};

std::vector<Sample> Samples(int from, int to) {
    std::vector<Sample> out(to);
    for (int i = 0; i < to; ++i) {
        // Pixel centres are mapped between sizes and clamped to the source. Example, 4 to 2: i 0
        // gives s 0.5 (lo 0, hi 1, t 0.5). Example, 2 to 4: i 0 gives -0.25, which clamps to lo 0
        // with t 0. At the last index, hi equals lo.
        double s = (i + 0.5) * from / to - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(from - 1));
        const int lo = static_cast<int>(s);
        out[i] = {lo, std::min(lo + 1, from - 1), s - lo};
    }
    return out;
}

} // namespace

bool ResizePng(QImage& picture, int width, int height, QString* error) {
    if (!IsTrueColour(picture)) {
        if (error) *error = QString::fromLatin1(kTrueColourOnly);
        return false;
    }
    // A width or height of 1 or less, or an unchanged size, returns true and leaves the picture
    // untouched.
    if (width <= 1 || height <= 1 || picture.size() == QSize(width, height)) return true;
    // Premultiplied, so that the colour of transparent pixels never bleeds into the edges.
    const bool alpha = picture.hasAlphaChannel();
    const QImage in =
        picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The output keeps the converted format, so a picture with alpha comes back premultiplied.
    QImage out(width, height, in.format());
    const std::vector<Sample> xs = Samples(in.width(), width);
    const std::vector<Sample> ys = Samples(in.height(), height);
    for (int y = 0; y < height; ++y) {
        const auto* top = reinterpret_cast<const QRgb*>(in.constScanLine(ys[y].lo));
        const auto* bottom = reinterpret_cast<const QRgb*>(in.constScanLine(ys[y].hi));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double ty = ys[y].t;
        for (int x = 0; x < width; ++x) {
            const Sample& sx = xs[x];
            const QRgb p[4] = {top[sx.lo], top[sx.hi], bottom[sx.lo], bottom[sx.hi]};
            const double w[4] = {(1 - sx.t) * (1 - ty), sx.t * (1 - ty), (1 - sx.t) * ty,
                                 sx.t * ty};
            double c[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                c[0] += qRed(p[k]) * w[k];
                c[1] += qGreen(p[k]) * w[k];
                c[2] += qBlue(p[k]) * w[k];
                c[3] += qAlpha(p[k]) * w[k];
            }
            auto ch = [](double v) {
                return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
            };
            // Without alpha every result pixel is opaque. ch rounds with nearbyint and clamps each
            // blended channel to 0..255.
            row[x] = qRgba(ch(c[0]), ch(c[1]), ch(c[2]), alpha ? ch(c[3]) : 255);
        }
    }
    picture = out;
    return true;
}

} // namespace zorvan
