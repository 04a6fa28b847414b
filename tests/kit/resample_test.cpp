/*
 * Tests the Spline36 kernel, the fixed-point weight tables built from it, and ResampleImage, which
 * resizes in a horizontal and a vertical pass. The golden values pin the exact rounding. Row and
 * Greys turn a list of greys into a one-pixel-high image and back, and Noise fills an opaque image
 * with seeded random pixels. The TFastDIB tests check its 24-bit row padding and byte order.
 */
#include "kit/resample.h"

#include <QImage>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zorvan {
namespace {

QImage Row(const std::vector<int>& greys) {
    QImage image(static_cast<int>(greys.size()), 1, QImage::Format_RGB32);
    // All three channels get the same grey, so Greys can read back red alone.
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, qRgb(greys[x], greys[x], greys[x]));
    return image;
}

std::vector<int> Greys(const QImage& image) {
    std::vector<int> out;
    for (int x = 0; x < image.width(); ++x)
        out.push_back(qRed(image.pixel(x, 0)));
    return out;
}

QImage Noise(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, gen() | 0xFF000000u);
    return image;
}

TEST(Spline36, KnotsAndSupport) {
    // The kernel is 1 at 0, zero at every other integer and beyond 3, and symmetric about 0.
    EXPECT_DOUBLE_EQ(Spline36(0), 1.0);
    for (double x : {1.0, -1.0, 2.0, -2.0, 3.0, -3.0, 3.5, -10.0})
        EXPECT_NEAR(Spline36(x), 0, 1e-12) << x;
    EXPECT_DOUBLE_EQ(Spline36(0.7), Spline36(-0.7));
}

// Worked out by hand with exact fractions: the weights pin the fixed-point rounding.
TEST(ResampleWeights, GoldenTables) {
    struct Case {
        int source, target, position, first;
        std::vector<int> weights;
    } cases[] = {
        {2, 4, 0, 0, {57633, -7496}},
        {2, 4, 1, 0, {57633, 17604}},
        {4, 2, 0, 0, {28817, 28817, 8802, -3748}},
        {4, 2, 1, 0, {-3748, 8802, 28817, 28817}},
        {3, 1, 0, 0, {17436, 21845, 17436}},
    };
    for (const Case& c : cases) {
        // The table has one entry per target pixel, each giving the first source pixel and its
        // integer weights.
        const auto table = ResampleWeights(c.source, c.target);
        ASSERT_EQ(static_cast<int>(table.size()), c.target);
        EXPECT_EQ(table[c.position].first, c.first) << c.source << "->" << c.target;
        EXPECT_EQ(table[c.position].weights, c.weights) << c.source << "->" << c.target;
    }
}

TEST(ResampleImage, GoldenRows) {
    struct Case {
        std::vector<int> in;
        int target;
        std::vector<int> out;
    } cases[] = {
        {{0, 255}, 4, {0, 60, 195, 255}},                            // lobes clamped at both ends
        {{10, 200, 30, 250}, 2, {86, 156}},                          // shrinking
        {{0, 100, 255}, 1, {117}},                                   // one pixel from three
        {{255, 0, 0, 255, 255}, 7, {255, 123, 0, 0, 192, 255, 251}}, // sharp edges
    };
    for (const Case& c : cases) {
        // Only the width changes, so just the horizontal pass affects the greys.
        const QImage out = ResampleImage(Row(c.in), c.target, 1);
        EXPECT_EQ(Greys(out), c.out) << c.in.size() << "->" << c.target;
    }
}

TEST(ResampleImage, GoldenPictureBothPasses) {
    QImage in(3, 2, QImage::Format_RGB32);
    const QRgb pixels[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x804020}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            in.setPixel(x, y, pixels[y][x] | 0xFF000000u);
    // Going from 3 x 2 to 2 x 3 shrinks one axis and grows the other, so both passes are tested
    // together.
    const QImage out = ResampleImage(in, 2, 3);
    const QRgb want[3][2] = {{0xA76300, 0x0071B7}, {0xA28652, 0x224256}, {0x9DA8B6, 0x4A1200}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(out.pixel(x, y) & 0xFFFFFF, want[y][x]) << x << "," << y;
}

TEST(ResampleImage, SameSizeIsUnchanged) {
    for (QSize size : {QSize(1, 1), QSize(7, 3), QSize(146, 198)}) {
        const QImage in = Noise(size.width(), size.height(), size.width());
        // When the size does not change, the output must equal the input exactly.
        EXPECT_EQ(ResampleImage(in, size.width(), size.height()), in) << size.width();
    }
}

// Weights are rounded to integers, so a single colour has to come back exactly, with no drift, for
// every pair of source and target sizes, including the 1 x 1 cases.
TEST(ResampleImage, OneColourStaysOneColourAtAnySize) {
    const QRgb colour = qRgb(201, 17, 99);
    for (QSize from : {QSize(1, 1), QSize(5, 3), QSize(69, 94)}) {
        QImage in(from, QImage::Format_RGB32);
        in.fill(colour);
        for (QSize to : {QSize(1, 1), QSize(2, 9), QSize(13, 7), QSize(146, 198), QSize(300, 1)}) {
            const QImage out = ResampleImage(in, to.width(), to.height());
            ASSERT_EQ(out.size(), to);
            for (int y = 0; y < to.height(); ++y)
                for (int x = 0; x < to.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), colour)
                        << from.width() << "x" << from.height() << " -> " << to.width() << "x"
                        << to.height() << " at " << x << "," << y;
        }
    }
}

// A null source, or a target width or height that is zero or negative, gives a null image.
TEST(ResampleImage, EmptySizesGiveNothing) {
    EXPECT_TRUE(ResampleImage(QImage(), 5, 5).isNull());
    EXPECT_TRUE(ResampleImage(Noise(4, 4, 1), 0, 5).isNull());
    EXPECT_TRUE(ResampleImage(Noise(4, 4, 1), 5, -1).isNull());
}

TEST(TFastDIB, RowsArePaddedToFourBytes) {
    TFastDIB dib;
    dib.SetSize(5, 2, 24);
    // 5 pixels x 3 bytes = 15 bytes, padded to 16, which leaves a gap of 1 byte per row.
    EXPECT_EQ(dib.Stride(), 16);
    EXPECT_EQ(dib.RowGap(), 1);
    // Only a depth of 24 is kept, so asking for 32 leaves the image empty.
    dib.SetSize(4, 2, 32); // only 24 bits are kept
    EXPECT_TRUE(dib.IsEmpty());
}

TEST(TFastDIB, KeepsBlueGreenRedOrder) {
    QImage in(1, 1, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(1, 2, 3));
    TFastDIB dib;
    dib.LoadFromHandle(in);
    // The pixel (1, 2, 3) is stored as blue first and red last, and ToImage restores the same
    // image.
    EXPECT_EQ(dib.Scanline(0)[0], 3);
    EXPECT_EQ(dib.Scanline(0)[2], 1);
    EXPECT_EQ(dib.ToImage(), in);
}

} // namespace
} // namespace zorvan
