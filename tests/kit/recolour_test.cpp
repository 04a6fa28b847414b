/*
 * Tests the recolouring of colours, button pictures and caption PNGs by colour family and
 * lightening percentage, plus the fixed gradient rows for each height. Expected values are worked
 * out with round-half-to-even, and alpha is checked to pass through unchanged.
 */
#include "kit/recolour.h"
#include "kit/vel_cards_button.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TEST(RecolourColour, FamiliesTurnRedIntoTheirColour) {
    struct Case {
        TColorSB family;
        QRgb in, out;
    } cases[] = {
        {DRed, 0xEE1020, 0xEE1020},   {DGreen, 0xEE1020, 0x10EE20},  {DBlue, 0xEE1020, 0x20EEEE},
        {DNavy, 0xEE1020, 0x2010EE},  {DYellow, 0xEE1020, 0xEEEE20}, {DViolet, 0xEE1020, 0xEE10EE},
        {DOrang, 0xEE0000, 0xEE5F00}, // G' = round(0.4 x 238) = 95
        {DOrang, 0x2040EE, 0x2040EE}, // red does not lead: unchanged
        {DCards, 0xEE0000, 0xA700EE}, // R' = round(0.7 x 238) = round(166.6)
        {DCards, 0x050000, 0x040005}, // round(3.5) = 4, the even neighbour
    };
    // A lightening of 0 isolates the family mapping, and alpha is masked off before the
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(RecolourColour(QColor::fromRgb(c.in), c.family, 0).rgb() & 0xFFFFFF, c.out)
            << c.family << " " << std::hex << c.in;
}

TEST(RecolourColour, LighteningRoundsHalvesToEven) {
    // round(128 + 127 x 0.5) = round(191.5) = 192, round(255 x 0.5) = round(127.5) = 128.
    EXPECT_EQ(RecolourColour(QColor(0x80, 0, 0), DRed, 50).rgb() & 0xFFFFFF, 0xC08080u);
    // At 100 percent every channel reaches 255, so the colour turns white whatever its family.
    EXPECT_EQ(RecolourColour(QColor(0x80, 0, 0), DNavy, 100).rgb() & 0xFFFFFF, 0xFFFFFFu);
    // Navy moves the red value 238 into blue, and 238 + 17 x 0.5 = 246.5 rounds to 246 (0xF6); the
    // zero channels become 128.
    EXPECT_EQ(RecolourColour(QColor(0xEE, 0, 0), DNavy, 50).rgb() & 0xFFFFFF, 0x8080F6u);
}

TEST(RecolourButtonPicture, SecondStyleChangesOnlyPixelsNearRed) {
    QImage picture(3, 1, QImage::Format_ARGB32);
    // Only this pixel is close enough to red to be recoloured, and its alpha of 200 has to
    // survive.
    picture.setPixel(0, 0, qRgba(240, 16, 16, 200));   // near pure red
    picture.setPixel(1, 0, qRgba(128, 128, 128, 255)); // 221 away from red
    picture.setPixel(2, 0, qRgba(255, 0, 0, 0));
    QImage cards = picture;
    RecolourButtonPicture(cards, DCards, true, 0);
    EXPECT_EQ(cards.pixel(0, 0), qRgba(144, 11, 240, 200));
    EXPECT_EQ(cards.pixel(1, 0), picture.pixel(1, 0));
    // A fully transparent pixel stays transparent even though its colour is pure red.
    EXPECT_EQ(qAlpha(cards.pixel(2, 0)), 0);

    QImage light = picture;
    RecolourButtonPicture(light, DRed, true, 50);
    // With 50 percent lightening, 240 + 15 x 0.5 = 247.5 gives 248 and 16 + 239 x 0.5 = 135.5
    // gives 136.
    EXPECT_EQ(light.pixel(0, 0), qRgba(248, 136, 136, 200));
    EXPECT_EQ(light.pixel(1, 0), picture.pixel(1, 0)); // grey is not lightened in this style

    QImage regular = picture;
    RecolourButtonPicture(regular, DRed, false, 50);
    // The regular style lightens grey too: 128 + 127 x 0.5 = 191.5 rounds to 192.
    EXPECT_EQ(regular.pixel(1, 0), qRgba(192, 192, 192, 255));
}

TEST(RecolourPng, CaptionColoursKeepAlpha) {
    struct Case {
        int value;
        QRgb out;
    } cases[] = {
        {1, qRgba(200, 50, 100, 77)},  {2, qRgba(200, 101, 35, 77)}, // B' from min(B, G)
        {3, qRgba(200, 200, 100, 77)}, {4, qRgba(50, 200, 100, 77)}, {5, qRgba(100, 200, 200, 77)},
        {6, qRgba(100, 50, 200, 77)},  {7, qRgba(200, 50, 200, 77)}, {9, qRgba(200, 50, 100, 77)},
    };
    for (const Case& c : cases) {
        QImage picture(1, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(200, 50, 100, 77));
        // Each caption value maps the same pixel; values 1 and 9 leave it as it is, and alpha 77
        // is kept every time.
        RecolourPng(picture, c.value);
        EXPECT_EQ(picture.pixel(0, 0), c.out) << c.value;
    }
}

TEST(GradientRows, FixedLinesAndLengths) {
    struct Case {
        THeightSB height;
        std::size_t rows;
        QRgb dark;
        std::size_t darkRow;
    } cases[] = {{D30, 29, 0x982424, 15}, {D45, 44, 0x992222, 23}, {D60, 59, 0x962121, 30}};
    for (const Case& c : cases) {
        // Each height has one fixed table with 29, 44 or 59 rows, starting and ending on 0x800000;
        // darkRow counts from 1.
        const auto& rows = GradientRows(c.height);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), 0x800000u);
        EXPECT_EQ(rows.back(), 0x800000u);
        EXPECT_EQ(rows[c.darkRow - 1], c.dark);
    }
    EXPECT_EQ(GradientRows(D45)[3], 0xEFB4B4u);
    EXPECT_EQ(GradientRows(D45)[42], 0xF40000u);
    EXPECT_EQ(GradientRows(D60)[57], 0xF60000u);
}

} // namespace
} // namespace zorvan
