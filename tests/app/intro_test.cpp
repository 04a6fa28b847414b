#include "app/intro_screen.h"
#include "storage/words.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TEST(IntroLayout, SpecialLettersMoveTheirNeighbours) {
    struct Case {
        const char16_t* title;
        std::vector<int> x;
    };
    const Case cases[] = {
        // "-" at 7: the start moves 6 right, letter 7 three more, letters 8..10 ten left.
        {u"ZORVAN-DUO", {257, 283, 309, 335, 361, 387, 416, 429, 455, 481}},
        // Plain letters stand 26 apart with their left edges centred on 368.
        {u"A", {368}},
        {u"ABCD", {329, 355, 381, 407}},
        {u"ABCDEFGHJK", {251, 277, 303, 329, 355, 381, 407, 433, 459, 485}},
        // "W" pushes the rest 8 right and the start 5 left; "I" pulls 12 left, itself 3 right.
        {u"AWB", {337, 363, 397}},
        {u"AIB", {348, 377, 388}},
        {u"QZ", {351, 383}},
        {u"\u041C\u0418", {350, 384}},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf16(c.title);
        EXPECT_EQ(IntroLetterX(title), c.x) << title.toStdString();
    }
}

TEST(IntroLayout, OnlyTenLettersAreLaidOut) {
    EXPECT_EQ(IntroLetterX(QStringLiteral("ABCDEFGHJKLM")).size(), 10u);
    EXPECT_TRUE(IntroLetterX(QString()).empty());
}

TEST(IntroTravel, PicturesGoClockwiseRoundTheRectangle) {
    struct Case {
        QPoint from, to;
    };
    const Case cases[] = {
        {{155, 68}, {156, 68}},   {{300, 68}, {301, 68}},   {{549, 68}, {550, 69}},
        {{550, 68}, {550, 69}},   {{550, 200}, {550, 201}}, {{550, 361}, {549, 362}},
        {{550, 362}, {549, 362}}, {{300, 362}, {299, 362}}, {{156, 362}, {155, 361}},
        {{155, 362}, {155, 361}}, {{155, 100}, {155, 99}},  {{155, 69}, {155, 68}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntroTravelStep(c.from), c.to) << c.from.x() << "," << c.from.y();
    // A whole lap of the 395 x 294 rectangle ends where it began.
    QPoint p(155, 68);
    int steps = 0;
    do {
        p = IntroTravelStep(p);
        ++steps;
    } while (p != QPoint(155, 68) && steps < 5000);
    EXPECT_LT(steps, 2 * (395 + 294));
    EXPECT_EQ(p, QPoint(155, 68));
}

TEST(IntroScreen, ColoursMoveOneLetterOnTheEleventhTickAndAClickEndsIt) {
    SetLanguage(kEnglish);
    TIntroScreen intro(nullptr);
    int ended = 0;
    intro.OnEnd = [&ended] { ++ended; };
    intro.BuildIntro(); // draws the first step
    const auto first = intro.LetterColours();
    EXPECT_EQ(first[0], QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(first[9], QColor(0x00, 0xFF, 0x00));
    for (int i = 2; i <= 10; ++i)
        intro.StepIntro();
    EXPECT_EQ(intro.LetterColours(), first);
    intro.StepIntro(); // the 11th
    EXPECT_EQ(intro.LetterColours()[0], first[9]);
    EXPECT_EQ(intro.LetterColours()[1], first[0]);
    EXPECT_EQ(intro.LetterColours()[9], first[8]);
    // The panels: silver inside, black outside, the travelling pictures at their corners.
    const QImage& pic = intro.Picture();
    EXPECT_EQ(pic.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(pic.pixel(140, 240), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pic.pixel(130, 50), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(pic.pixel(630, 450), qRgb(0, 0, 0));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&intro, &release);
    QApplication::sendEvent(&intro, &release);
    EXPECT_EQ(ended, 1);
}

// The credit line keeps the height of the other lines in every language and stays clear of
// the logos: a longer credit would be drawn smaller or cut.
TEST(IntroScreen, CreditFitsBetweenTheLogosAtFullHeight) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        const FittedText credit = TIntroScreen::CreditFit();
        EXPECT_EQ(credit.font.pixelSize(), TIntroScreen::LineFont().pixelSize())
            << credit.text.toStdString();
        EXPECT_FALSE(credit.elided) << credit.text.toStdString();
    }
    SetLanguage(kEnglish);
}

} // namespace
} // namespace zorvan
