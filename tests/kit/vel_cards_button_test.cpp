/*
 * Tests how TVelCardsButton paints itself and how it behaves as a widget. RenderVelButton, which
 * draws over a background colour, and PaintButtonFace, which draws the face alone with alpha, are
 * checked pixel by pixel. Both take a VelButtonLook from Look, whose bold font has antialiasing
 * off so caption pixels keep their exact colour. The widget tests go through grab() and sent
 * events to check defaults, height classes, pressed and hover painting, focus marks, double clicks
 * and the OnDrawButton hook.
 */
#include "kit/vel_cards_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zorvan {
namespace {

// A colour that no face or caption uses, so any pixel equal to it was left unpainted.
const QColor kBackground(0x12, 0x34, 0x56);

// Masks off alpha so that pixels compare directly with 0xRRGGBB constants.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// Adds the 0 or 1 of each comparison, giving the number of pixels that match the colour exactly.
int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == colour;
    return n;
}

// Fills only size, colour family and font; each test sets the remaining flags on the result.
VelButtonLook Look(int width, int height, TColorSB family) {
    VelButtonLook look;
    look.width = width;
    look.height = height;
    look.colorSB = family;
    look.font.setPixelSize(18);
    look.font.setBold(true);
    look.font.setStyleStrategy(QFont::NoAntialias); // exact caption pixels
    return look;
}

// Each case names one painted row of the gradient table for a height and family, with kLightSB 50
// shown lifting the border colour.
TEST(VelButtonFace, GradientRowsAtExactHeights) {
    struct Case {
        const char* name;
        int height;
        TColorSB family;
        int light;
        int row; // 0-based pixel row
        QRgb colour;
    } cases[] = {
        {"navy brightest row", 30, DNavy, 0, 27, 0x0000EE},
        {"red brightest row", 30, DRed, 0, 27, 0xEE0000},
        {"lightened border", 30, DRed, 50, 0, 0xC08080},
        {"green light band", 30, DGreen, 0, 3, 0xADE8AD},
        {"45 dark line", 45, DRed, 0, 22, 0x992222},
        {"60 ramp end", 60, DRed, 0, 57, 0xF60000},
    };
    for (const Case& c : cases) {
        VelButtonLook look = Look(120, c.height, c.family);
        look.kLightSB = c.light;
        const QImage image = RenderVelButton(look, kBackground);
        // The lines run from the end width to two pixels before the other end.
        const int w0 = c.height == 30 ? 8 : c.height == 45 ? 13 : 17;
        for (int x : {w0, 60, 120 - w0 - 2})
            EXPECT_EQ(At(image, x, c.row), c.colour) << c.name << " x " << x;
        // The last pixel row is never painted.
        EXPECT_EQ(At(image, 60, c.height - 1), kBackground.rgb() & 0xFFFFFF) << c.name;
    }
}

// Each case leaves out the gradient in a different way: the card family, the second style (nata),
// or a height of 38, which is not 30, 45 or 60.
TEST(VelButtonFace, NoGradientInSecondStyleOrCardsOrOddHeights) {
    for (auto [height, family, nata] :
         {std::tuple{30, DCards, false}, std::tuple{30, DRed, true}, std::tuple{38, DRed, false}}) {
        VelButtonLook look = Look(100, height, family);
        look.nata = nata;
        const QImage face = PaintButtonFace(look);
        // The middle comes from the stretched slice, never from the red gradient table.
        EXPECT_NE(face.pixel(50, 27) & 0xFFFFFF, 0xEE0000u) << height << " " << family;
    }
}

// Each row is checked across columns 12 to 87 against column 11, which shows the middle is one
// column stretched sideways. Both smooth settings must give the same layout.
TEST(VelButtonFace, OddHeightStretchesTheMiddleSlice) {
    // 38 pixels: the 44-pixel pictures with end width round(13 x 38 / 45) = 11.
    for (bool smooth : {true, false}) {
        VelButtonLook look = Look(100, 38, DGreen);
        look.smooth = smooth;
        const QImage face = PaintButtonFace(look);
        EXPECT_EQ(qAlpha(face.pixel(5, 18)), 255) << smooth;  // inside the left end
        EXPECT_EQ(qAlpha(face.pixel(94, 18)), 255) << smooth; // inside the right end
        for (int y = 0; y < 37; ++y)
            for (int x = 12; x < 100 - 12; ++x)
                ASSERT_EQ(face.pixel(x, y), face.pixel(11, y)) << x << "," << y;
        // Row 37 and column 99 are the unpainted last row and column, so they stay fully
        // transparent.
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(qAlpha(face.pixel(x, 37)), 0) << x;
        for (int y = 0; y < 38; ++y)
            EXPECT_EQ(qAlpha(face.pixel(99, y)), 0) << y;
    }
}

// On a screen of twice the pixels the face holds them all: the ends and the middle meet without
// a seam on every row, and the unpainted last column and row stay clear.
TEST(VelButtonFace, OnSmallerPixelsTheFaceHasNoSeam) {
    for (int height : {30, 38, 45}) {
        for (bool nata : {false, true}) {
            VelButtonLook look = Look(100, height, DRed);
            look.nata = nata;
            // Ratio 2 doubles the pixel size of the face to 200 by 2h, while devicePixelRatio
            // keeps its logical size at 100 by h.
            look.ratio = 2;
            const QImage face = PaintButtonFace(look);
            ASSERT_EQ(face.size(), QSize(200, 2 * height)) << height;
            EXPECT_EQ(face.devicePixelRatio(), 2);
            // Across both joints of ends and middle, in the middle third of the rows.
            for (int y = 2 * height / 3; y < 4 * height / 3; ++y)
                for (int x = 2 * 6; x < 2 * 94; ++x)
                    ASSERT_EQ(qAlpha(face.pixel(x, y)), 255)
                        << height << " " << nata << " at " << x << "," << y;
            // Column 199 and row 2h - 1 are the last device pixels of the unpainted logical column
            // and row.
            for (int y = 0; y < 2 * height; ++y)
                EXPECT_EQ(qAlpha(face.pixel(2 * 99 + 1, y)), 0) << height << " " << y;
            for (int x = 0; x < 200; ++x)
                EXPECT_EQ(qAlpha(face.pixel(x, 2 * height - 1)), 0) << height << " " << x;
        }
    }
}

// Greying needs both disabled and grayDis. The mouse colour needs both mouseIn and lightFont. A
// disabled grey caption wins over hover.
TEST(VelButtonCaption, ColourByStateAndFlags) {
    struct Case {
        const char* name;
        bool disabled, grayDis, lightFont, mouseIn;
        QRgb expected;
    } cases[] = {
        {"normal", false, false, false, false, 0x0000FF},
        {"disabled keeps font colour", true, false, false, false, 0x0000FF},
        {"disabled grey", true, true, false, false, 0xC0C0C0},
        {"mouse over, light font", false, false, true, true, 0xFFFF00},
        {"mouse over without light font", false, false, false, true, 0x0000FF},
        {"disabled beats mouse over", true, true, true, true, 0xC0C0C0},
    };
    for (const Case& c : cases) {
        VelButtonLook look = Look(160, 30, DRed);
        look.caption = QStringLiteral("MMMM");
        look.fontColor = QColor(0, 0, 0xFF);
        look.colorMouse = QColor(0xFF, 0xFF, 0);
        look.disabled = c.disabled;
        look.grayDis = c.grayDis;
        look.lightFont = c.lightFont;
        look.mouseIn = c.mouseIn;
        const QImage image = RenderVelButton(look, kBackground);
        // More than 20 pixels of the expected colour show that the caption was drawn in it. The
        // loop below checks that neither of the other two colours appears at all.
        EXPECT_GT(CountColour(image, c.expected), 20) << c.name;
        for (QRgb other : {0x0000FFu, 0xC0C0C0u, 0xFFFF00u})
            if (other != c.expected) {
                EXPECT_EQ(CountColour(image, other), 0) << c.name;
            }
    }
}

TEST(VelButtonPaint, PressedShiftsFaceAndCaptionOnePixel) {
    for (bool nata : {false, true}) {
        VelButtonLook look = Look(110, 30, DBlue);
        look.caption = QStringLiteral("Ok");
        look.nata = nata;
        const QImage up = RenderVelButton(look, kBackground);
        look.pressed = true;
        const QImage down = RenderVelButton(look, kBackground);
        // The loop stops one short of each edge because those pixels move outside the image. The
        // top row of the pressed image is left as background.
        for (int y = 0; y + 1 < 30; ++y)
            for (int x = 0; x + 1 < 110; ++x)
                ASSERT_EQ(At(down, x + 1, y + 1), At(up, x, y))
                    << x << "," << y << " nata " << nata;
        EXPECT_EQ(At(down, 50, 0), kBackground.rgb() & 0xFFFFFF);
    }
}

// The regular style draws an outline in the family's colour; the second style draws a pair of
// dots. Turning kontur off must remove either mark.
TEST(VelButtonPaint, FocusMarks) {
    struct Case {
        const char* name;
        int height;
        TColorSB family;
        bool nata;
        QPoint pixel;
        QRgb colour;
    } cases[] = {
        // Regular style: the outline's left edge at inset 7 (30 px), 9 (45 px).
        {"red outline", 30, DRed, false, QPoint(7, 15), 0xFFC8C8},
        {"orange outline", 45, DOrang, false, QPoint(9, 22), 0xFF8040},
        {"navy outline right edge", 30, DNavy, false, QPoint(100 - 7 - 1, 15), 0xC8FFC8},
        // Second style: dots of diameter 4 at x 10 and W - 10 - 4, y round(13).
        {"red dots", 30, DRed, true, QPoint(11, 14), 0xFFFF00},
        {"navy dots", 30, DNavy, true, QPoint(100 - 14 + 1, 14), 0x00FF00},
        {"cards dots", 60, DCards, true, QPoint(17, 29), 0xDCB4FF},
    };
    for (const Case& c : cases) {
        VelButtonLook look = Look(100, c.height, c.family);
        look.nata = c.nata;
        look.focused = true;
        EXPECT_EQ(At(RenderVelButton(look, kBackground), c.pixel.x(), c.pixel.y()), c.colour)
            << c.name;
        look.kontur = false;
        EXPECT_NE(At(RenderVelButton(look, kBackground), c.pixel.x(), c.pixel.y()), c.colour)
            << c.name;
    }
}

TEST(TVelCardsButton, DefaultsAndHeightClasses) {
    TVelCardsButton button;
    EXPECT_EQ(button.size(), QSize(100, 30));
    EXPECT_EQ(button.ColorSB(), DRed);
    EXPECT_EQ(button.HeightSB(), D30);
    EXPECT_EQ(button.KLightSB(), 0);
    EXPECT_TRUE(button.Kontur());
    EXPECT_TRUE(button.Smooth());
    EXPECT_FALSE(button.Nata());
    EXPECT_FALSE(button.LightFont());
    EXPECT_FALSE(button.GrayDis());
    EXPECT_EQ(button.ColorMouse(), QColor(Qt::black));
    button.SetHeightSB(D60);
    EXPECT_EQ(button.height(), 60);
    button.SetHeightSB(D45);
    EXPECT_EQ(button.height(), 45);
    EXPECT_EQ(button.sizeHint(), QSize(100, 45));
    // Values above 100 are clamped, so 400 reads back as 100.
    button.SetKLightSB(400);
    EXPECT_EQ(button.KLightSB(), 100);
}

TEST(TVelCardsButton, WidgetPaintsPressedAndHover) {
    QWidget parent;
    parent.resize(200, 100);
    TVelCardsButton button(QStringLiteral("Go"), &parent);
    button.SetColorSB(DNavy);
    const QImage up = button.grab().toImage();
    // The navy brightest row is row 27, and setDown moves it one pixel right and down, to (51,
    // 28).
    EXPECT_EQ(At(up, 50, 27), 0x0000EEu);
    button.setDown(true);
    const QImage down = button.grab().toImage();
    EXPECT_EQ(At(down, 51, 28), 0x0000EEu);

    int entered = 0, left = 0;
    // The callbacks add 1 only if MouseInPos already reads true on enter and false on leave.
    button.OnMouseEnter = [&](TVelCardsButton& b) { entered += b.MouseInPos(); };
    button.OnMouseLeave = [&](TVelCardsButton& b) { left += !b.MouseInPos(); };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST(TVelCardsButton, FocusedButtonShowsItsMark) {
    QWidget window;
    window.resize(240, 60);
    TVelCardsButton first(QString(), &window), second(QString(), &window);
    second.move(120, 0);
    // Keyboard focus, and with it the mark, needs a shown and active window.
    window.show();
    QApplication::setActiveWindow(&window);
    second.setFocus();
    ASSERT_TRUE(second.hasFocus());
    EXPECT_TRUE(second.IsFocused());
    EXPECT_FALSE(first.IsFocused());
    const QRgb outline = 0xFFC8C8; // the red family's outline, 7 pixels in at 30 pixels
    EXPECT_EQ(At(second.grab().toImage(), 7, 15), outline);
    EXPECT_NE(At(first.grab().toImage(), 7, 15), outline);
    second.SetKontur(false);
    EXPECT_NE(At(second.grab().toImage(), 7, 15), outline);
}

TEST(TVelCardsButton, DoubleClickCountsAsSecondClick) {
    // The platform's order for two quick clicks: press, release, double click, release.
    TVelCardsButton button;
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    const QPointF at(10, 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    // The double-click event is treated as a second press, so the four events give two clicks.
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TVelCardsButton, OnDrawButtonRunsAfterCaption) {
    TVelCardsButton button(QStringLiteral("X"));
    QRect seen;
    // The hook receives the button's whole 100 by 30 rectangle. The square it fills must survive
    // in the grab, which shows the hook paints after the caption.
    button.OnDrawButton = [&](TVelCardsButton&, QPainter& p, QRect r) {
        seen = r;
        p.fillRect(QRect(40, 10, 4, 4), QColor(0x11, 0x22, 0x33));
    };
    const QImage image = button.grab().toImage();
    EXPECT_EQ(seen, QRect(0, 0, 100, 30));
    EXPECT_EQ(At(image, 41, 11), 0x112233u);
}

} // namespace
} // namespace zorvan
