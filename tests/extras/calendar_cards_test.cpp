/*
 * Checks how calendar cards are drawn and how the view that shows them behaves. FakePack hands
 * pictures to the code under test through a lookup closure. BuildCalendarDay describes a day, and
 * BuildCalendar paints its cards onto the base picture over the given menu backgrounds; the tests
 * then read single pixels or scan areas for a colour. ViewFixture puts a TCalendarView on a shown
 * menu widget with a clock the test controls, so tests call Tick directly rather than wait for the
 * timer, and change the date by assigning to today.
 */
#include "extras/calendar_cards.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace zorvan {
namespace {

// A pack of plain pictures: a white base with a transparent top edge, each other picture a
// solid colour of its own; names not listed are missing.
struct FakePack {
    // Keyed by picture name. Lookup answers with an empty QImage for any absent name, which is how
    // the tests present a holiday that has no picture.
    std::map<QString, QImage> pictures;
    FakePack() {
        QImage base(kCalendarCardWidth, kCalendarCardHeight, QImage::Format_ARGB32);
        base.fill(Qt::white);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < base.width(); ++x)
                base.setPixelColor(x, y, Qt::transparent);
        pictures["R_BASE"] = base;
        // The four transparent top rows let a pixel at y 1 show the background the card is drawn
        // over. This 26 by 26 picture, placed at (17, 65), covers x 17 to 42 and y 65 to 90, so
        // (30, 78) lies on it and (10, 78) on the white base.
        Add("R_02", QSize(26, 26), QColor(0, 0, 200));      // Taurus
        // Placed at (3, 27), this 54 by 70 picture covers x 3 to 56 and y 27 to 96, so (30, 60)
        // lies on it and (1, 60) on the base.
        Add("R_VOSHORS", QSize(54, 70), QColor(0, 150, 0)); // 2026
        Add("R_POPPY", QSize(54, 70), QColor(200, 0, 200)); // 11 November
    }
    void Add(const QString& name, QSize size, QColor colour) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(colour);
        pictures[name] = img;
    }
    CalendarPictures Lookup() const {
        // The closure keeps a pointer to the pack and reads the map at each call, so it sees later
        // changes and must not be called once the pack is gone.
        return [this](const QString& name) {
            const auto it = pictures.find(name);
            return it == pictures.end() ? QImage() : it->second;
        };
    }
};

QImage Background(QColor colour) {
    QImage img(kCalendarCardWidth, kCalendarCardHeight, QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

// Scans the rectangle inclusively, since QRect's right and bottom are left plus width minus one:
// QRect(15, 22, 30, 18) covers x 15 to 44 and y 22 to 39. Each channel may differ by up to 39, so
// smoothed text edges still match; alpha is ignored, and the first match ends the scan.
bool HasColour(const QImage& img, QRect area, QColor wanted) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - wanted.red()) < 40 &&
                std::abs(c.green() - wanted.green()) < 40 &&
                std::abs(c.blue() - wanted.blue()) < 40)
                return true;
        }
    return false;
}

TEST(CalendarCards, PicturesSitOnTheBaseOverTheMenuBackground) {
    const FakePack pack;
    const CalendarCards cards =
        BuildCalendar(BuildCalendarDay({2026, 5, 10}, 0), pack.Lookup(), Background(Qt::yellow),
                      Background(Qt::cyan), "Comic Sans MS");
    ASSERT_EQ(cards.images.size(), 3u); // date, year, Mother's Day
    EXPECT_EQ(cards.hints[0], "Taurus");
    EXPECT_EQ(cards.hints[1], "Year Of The Horse");
    EXPECT_EQ(cards.hints[2], "Mother's Day (Holiday United States)");
    const QImage& date = cards.images[0];
    EXPECT_EQ(date.pixelColor(30, 1), QColor(Qt::yellow)); // background through the base
    EXPECT_EQ(date.pixelColor(30, 78), QColor(0, 0, 200)); // the sign at (17, 65)
    EXPECT_EQ(date.pixelColor(10, 78), QColor(Qt::white));
    // 10 May 2026 is a Sunday: the day's number is red.
    EXPECT_TRUE(HasColour(date, QRect(15, 22, 30, 18), Qt::red));
    EXPECT_TRUE(HasColour(date, QRect(5, 42, 50, 12), Qt::black)); // the month name
    EXPECT_EQ(cards.images[1].pixelColor(30, 1), QColor(Qt::cyan));
    EXPECT_EQ(cards.images[1].pixelColor(30, 60), QColor(0, 150, 0)); // year at (3, 27)
    EXPECT_EQ(cards.images[1].pixelColor(1, 60), QColor(Qt::white));
    // The pack has no picture for this holiday: the bare base card, no failure.
    EXPECT_EQ(cards.images[2].pixelColor(30, 60), QColor(Qt::white));

    // Empty backgrounds are enough here, since only the colour of the day's number is checked: 11
    // May 2026 is a Monday, so its number is drawn black.
    const CalendarCards monday =
        BuildCalendar(BuildCalendarDay({2026, 5, 11}, 0), pack.Lookup(), {}, {}, "Comic Sans MS");
    EXPECT_FALSE(HasColour(monday.images[0], QRect(15, 22, 30, 18), Qt::red));
    EXPECT_TRUE(HasColour(monday.images[0], QRect(15, 22, 30, 18), Qt::black));
}

TEST(CalendarCards, LongMonthNamesStayOnTheCard) {
    const FakePack pack;
    // Every language index from 0 to 9 and every month's first day are tried. The first card drawn
    // past an edge stops the test and names its language and month.
    for (int language = 0; language < 10; ++language)
        for (int month = 1; month <= 12; ++month) {
            const CalendarCards cards = BuildCalendar(BuildCalendarDay({2026, month, 1}, language),
                                                      pack.Lookup(), {}, {}, "Comic Sans MS");
            const QImage& card = cards.images[0];
            // Nothing drawn in the outermost columns of the month's line.
            for (int y = 42; y < 56; ++y)
                for (int x : {0, 1, kCalendarCardWidth - 2, kCalendarCardWidth - 1})
                    ASSERT_EQ(card.pixelColor(x, y), QColor(Qt::white))
                        << "language " << language << " month " << month;
        }
}

const QPoint kLeft(150, 95), kRight(550, 95);

struct ViewFixture {
    QWidget menu;
    TCalendarView view{&menu};
    FakePack pack;
    Date today{2026, 11, 11};
    QImage background{800, 600, QImage::Format_ARGB32};
    ViewFixture() {
        menu.resize(800, 600);
        background.fill(Qt::darkGreen);
        // The view asks this clock for the date, and the clock reads today at each call, so a test
        // changes the day by assigning to f.today before the next Tick.
        view.Today = [this] { return today; };
        menu.show();
    }
};

TEST(CalendarView, PlacesCardsAndTurnsTheRightOneEveryTenSeconds) {
    ViewFixture f;
    f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, f.pack.Lookup());
    EXPECT_EQ(f.view.Left()->pos(), kLeft);
    EXPECT_EQ(f.view.Right()->pos(), kRight);
    EXPECT_TRUE(f.view.Left()->isVisible());
    EXPECT_EQ(f.view.Left()->toolTip(), "Scorpio");
    EXPECT_EQ(f.view.Timer()->interval(), 10000);
    EXPECT_TRUE(f.view.Timer()->isActive());
    // Year, then the three holidays of the day, then the year again.
    const char* expected[] = {"Year Of The Horse", "Remembrance Day (Holiday UK)",
                              "Armistice Day (108-th anniversary, French holiday)",
                              "Veterans Day (Holiday United States)", "Year Of The Horse"};
    // Tick is called by hand instead of waiting ten seconds. Five hints with four ticks between
    // them show the right card wrapping back to the year after the last holiday.
    for (const char* hint : expected) {
        EXPECT_EQ(f.view.Right()->toolTip(), hint);
        f.view.Tick();
    }
    f.view.SetMenuShown(false);
    EXPECT_FALSE(f.view.Right()->isVisible());
    EXPECT_FALSE(f.view.Timer()->isActive());
    f.view.SetMenuShown(true);
    EXPECT_TRUE(f.view.Right()->isVisible());
}

TEST(CalendarView, AnOrdinaryDayKeepsTheYearCard) {
    ViewFixture f;
    f.today = {2026, 8, 5};
    f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, f.pack.Lookup());
    // On 5 August 2026 there are no holiday cards to cycle through, so each tick leaves ShownCard
    // at 2 and the year's hint in place.
    for (int i = 0; i < 3; ++i) {
        f.view.Tick();
        EXPECT_EQ(f.view.ShownCard(), 2);
        EXPECT_EQ(f.view.Right()->toolTip(), "Year Of The Horse");
    }
}

TEST(CalendarView, HiddenWithoutThePack) {
    ViewFixture f;
    f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, {});
    EXPECT_FALSE(f.view.Left()->isVisible());
    EXPECT_FALSE(f.view.Right()->isVisible());
    EXPECT_FALSE(f.view.Timer()->isActive());
    f.view.SetMenuShown(true); // still nothing to show
    EXPECT_FALSE(f.view.Left()->isVisible());
    // A pack without its base picture counts as no pack.
    FakePack broken;
    broken.pictures.erase("R_BASE");
    f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, broken.Lookup());
    EXPECT_FALSE(f.view.Right()->isVisible());
}

TEST(CalendarView, ANewDayRebuildsTheCards) {
    ViewFixture f;
    f.today = {2025, 12, 31};
    int rebuilt = 0;
    // The view only reports the new day; this handler does the rebuilding by calling ShowCalendar
    // with the fixture's current date.
    f.view.OnNewDay = [&] {
        ++rebuilt;
        f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, f.pack.Lookup());
    };
    f.view.ShowCalendar(kLeft, kRight, f.background, f.today, 0, f.pack.Lookup());
    f.view.Tick();
    EXPECT_EQ(rebuilt, 0);
    f.today = {2026, 1, 1};
    // The date has moved from 31 December 2025 to 1 January 2026, so this tick calls OnNewDay
    // once. The rebuilt cards show the year first and hold three hints: the sign, the year (now
    // the Horse, after the Snake) and New Year.
    f.view.Tick();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(f.view.Right()->toolTip(), "Year Of The Horse");
    ASSERT_EQ(f.view.Cards().hints.size(), 3u);
    EXPECT_EQ(f.view.Cards().hints[2], "New Year");
}

} // namespace
} // namespace zorvan
