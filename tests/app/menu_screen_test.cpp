#include "app/menu_indicators.h"
#include "app/menu_screen.h"
#include "app/statistics_board.h"
#include "app/wall_clock.h"
#include "extras/calendar_cards.h"
#include "extras/radio.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/idle_work.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "storage/club.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/window_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TextWidth PerChar(int px) {
    return [px](const QString& s) { return static_cast<int>(s.size()) * px; };
}

TEST(MemberCaption, ShortensWideCaptionsAndMarksCutNames) {
    const std::string alice = MemberRow("Alice", 1.5, 3, 120, "pw");
    const std::string long20 = MemberRow("Alexander Longfellow", -2.25, 25, -40, "");
    const std::string free = FreeMemberRow();
    struct Case {
        std::string row;
        int mode, px;
        QString caption;
    };
    const Case cases[] = {
        // 37 characters at 10 px are 370 wide: one character goes.
        {alice, 1, 10, QStringLiteral("Alice              ") + "      3       120"},
        {long20, 1, 10, QStringLiteral("Alexander Longfe...") + "      5       -40"},
        {free, 1, 10, QString(19, u'#') + "    ###    ######"},
        // Narrow enough: nothing is cut.
        {long20, 1, 9, QStringLiteral("Alexander Longfellow") + "      5       -40"},
        // Never below position 5 of the name.
        {long20, 1, 20, QStringLiteral("A...") + "      5       -40"},
        // Rating layout: games and the rating with two decimals.
        {alice, 2, 9, QStringLiteral("Alice               ") + "        3    1,50"},
        {long20, 2, 9, QStringLiteral("Alexander Longfellow") + "       25   -2,25"},
        {free, 2, 9, QString(20, u'#') + "  #######  ######"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemberCaption(c.row, c.mode, PerChar(c.px)), c.caption)
            << c.row << " mode " << c.mode << " at " << c.px;
}

TEST(MenuAnimation, EveryFlameCellRunsThroughAllSixFrames) {
    EXPECT_EQ(FlamePhaseFrames(0), (std::array<int, 6>{0, 1, 2, 2, 0, 3}));
    EXPECT_EQ(FlamePhaseFrames(5), (std::array<int, 6>{5, 0, 1, 3, 3, 2}));
    EXPECT_EQ(FlamePhaseFrames(6), FlamePhaseFrames(0));
    for (int cell = 0; cell < 6; ++cell) {
        std::array<bool, 6> seen{};
        for (int phase = 0; phase < 6; ++phase)
            seen[FlamePhaseFrames(phase)[cell]] = true;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 6) << "cell " << cell;
    }
}

TEST(MenuLayout, BaseSizeAndHolidayCandles) {
    const MenuLayout m = ComputeMenuLayout(LayoutScale::ForMode(1), 1, QSize(760, 500));
    EXPECT_EQ(m.buttonHeight, 30);
    EXPECT_EQ(m.title, QRect(230, 85, 300, 90));
    EXPECT_EQ(m.members[0], QRect(180, 265, 400, 30));
    EXPECT_EQ(m.members[4], QRect(180, 385, 400, 30));
    EXPECT_EQ(m.members[5], QRect(280, 425, 200, 30));
    EXPECT_EQ(m.panel4, QRect(180, 225, 400, 30));
    EXPECT_EQ(m.exit, QRect(330, 465, 100, 30));
    EXPECT_EQ(m.gif1.topLeft(), QPoint(7, 290));
    EXPECT_EQ(m.gif2.topLeft(), QPoint(592, 290));
    EXPECT_EQ(m.candleLeft.topLeft(), QPoint(60, 30));
    EXPECT_EQ(m.candleRight.topLeft(), QPoint(600, 30));
    EXPECT_FALSE(m.clocks);
    const MenuLayout h = ComputeMenuLayout(LayoutScale::ForMode(1), 1, QSize(760, 500), true);
    EXPECT_EQ(h.candleLeft.topLeft(), QPoint(40, 30));
    EXPECT_EQ(h.candleRight.topLeft(), QPoint(620, 30));

    const MenuLayout big = ComputeMenuLayout(LayoutScale::ForMode(4), 4, QSize(1290, 850));
    EXPECT_TRUE(big.clocks);
    // Under the candle (left 137, foot 321), 36 above the middle of the gap to "Top Ten" (382).
    EXPECT_EQ(big.candleLeft.topLeft(), QPoint(137, 121));
    EXPECT_EQ(big.topTen.top(), 382);
    EXPECT_EQ(big.clock1, QRect(130, 315, 115, 64));
}

TEST(WallClock, ShownOnlyInTheLargeSizes) {
    struct Case {
        int mode, w, h;
        bool scale16, shown;
    };
    const Case cases[] = {{1, 760, 500, false, false}, {3, 990, 650, false, false},
                          {4, 1290, 850, true, true},  {5, 1520, 1000, true, true},
                          {2, 1291, 851, true, true},  {2, 1290, 851, true, false},
                          {2, 1600, 850, true, false}, {4, 1290, 850, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ClocksShown(c.mode, c.w, c.h, c.scale16), c.shown) << c.mode << " " << c.w;
}

QImage Region(const QImage& image, QRect r) {
    return image.copy(r);
}

TEST(WallClock, ColonBlinksAndHoursHaveNoLeadingZero) {
    const QImage before = DrawWallClock(QTime(9, 5, 0, 300));
    const QImage after = DrawWallClock(QTime(9, 5, 0, 700));
    ASSERT_EQ(before.size(), QSize(115, 64));
    const QRect colon(55, 24, 3, 27);
    EXPECT_NE(Region(before, colon), Region(after, colon));
    // Outside the colon nothing changes.
    QImage a = after, b = before;
    QPainter(&a).fillRect(colon, Qt::black);
    QPainter(&b).fillRect(colon, Qt::black);
    EXPECT_EQ(a, b);
    // The first hour digit stays empty at 9 o'clock and shows "1" at 10.
    QImage panel(115, 64, QImage::Format_ARGB32_Premultiplied);
    panel.fill(Qt::black);
    QPainter(&panel).drawImage(0, 0, BuiltinPicture(QStringLiteral("GClockBG")));
    const QRect first(14, 15, 18, 40);
    EXPECT_EQ(Region(before, first), Region(panel, first));
    EXPECT_NE(Region(DrawWallClock(QTime(10, 0)), first), Region(panel, first));
}

TEST(MenuScreen, FreshClubShowsFiveFreeRowsAndTheMenuButtons) {
    SetLanguage(kEnglish);
    Settings s;
    QWidget window;
    window.resize(760, 500);
    CardGraphics pictures(s);
    TMenuScreen menu(s, pictures, &window);
    ClubLines club = NewClubFile();
    menu.DrawMenuScreen(LayoutScale::ForMode(1), club);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(menu.Button[i]->text().startsWith(u'#')) << i;
    EXPECT_EQ(menu.Button[5]->text(), QStringLiteral("New Player"));
    EXPECT_EQ(menu.Button9->text(), QStringLiteral("Top Ten"));
    EXPECT_EQ(menu.Button11->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(menu.BHistory->isEnabled()) << "nothing opens the history";
    menu.OnHistory = [] {};
    menu.DrawMenuScreen(LayoutScale::ForMode(1), club);
    EXPECT_TRUE(menu.BHistory->isEnabled());
    EXPECT_EQ(menu.Panel4->text().trimmed(),
              QString::fromStdString(std::string(Word(W::ClubHeadingScore))).trimmed());
    int chosen = 0;
    menu.OnMember = [&chosen](int slot) { chosen = slot; };
    menu.Button[5]->click();
    EXPECT_EQ(chosen, 6);

    club[0] = MemberRow("Alice", 0.1, 1, 37, "abc");
    menu.DrawMenuScreen(LayoutScale::ForMode(1), club);
    EXPECT_TRUE(menu.Button[0]->text().startsWith(QStringLiteral("Alice")));
    EXPECT_TRUE(menu.Button[0]->text().endsWith(QStringLiteral("37")));
    // A click on the caption advances its colour 1 -> 2 -> ... -> 7 -> 1.
    const QPoint caption = menu.Layout().caption.center();
    for (int expected : {2, 3, 4, 5, 6, 7, 1}) {
        QMouseEvent click(QEvent::MouseButtonRelease, caption, caption, Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&menu, &click);
        EXPECT_EQ(s.CaptionColour, expected);
    }
}

// Pointing at "Top Ten" and at most side pictures opens a balloon instead of the ordinary hint;
// the world list and statistics pictures keep their hints.
TEST(MenuScreen, BalloonsInPlaceOfHints) {
    SetLanguage(kEnglish);
    Settings s;
    QWidget window;
    window.resize(760, 500);
    CardGraphics pictures(s);
    TMenuScreen menu(s, pictures, &window);
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    window.show();
    const auto balloons = [] {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<QLabel*>(w);
                l && l->isVisible() && l->windowType() == Qt::ToolTip)
                texts << l->text();
        return texts;
    };
    const auto point = [](QWidget* w) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
    };
    EXPECT_TRUE(menu.Button9->toolTip().isEmpty());
    point(menu.Button9);
    ASSERT_EQ(balloons().size(), 1);
    EXPECT_TRUE(balloons()[0].contains(QStringLiteral("Games in cycle:")));
    EXPECT_TRUE(balloons()[0].contains(QStringLiteral("20")));
    point(menu.Button9); // still open: no second one
    EXPECT_EQ(balloons().size(), 1);
    auto* help = menu.findChild<QLabel*>(QStringLiteral("GHelp48"));
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->toolTip().isEmpty());
    point(help);
    EXPECT_EQ(balloons().size(), 2);
    auto* earth = menu.findChild<QLabel*>(QStringLiteral("Earth48"));
    ASSERT_TRUE(earth);
    EXPECT_FALSE(earth->toolTip().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip) w->close();
}

TEST(MenuCalendar, CardPositionsAtEveryWindowSize) {
    const struct {
        LayoutScale scale;
        QPoint left, right;
    } cases[] = {
        {LayoutScale::ForMode(1), {150, 95}, {550, 95}},
        {LayoutScale::ForMode(3), {204, 139}, {724, 139}}, // 123.5 rounds to the even 124
        {LayoutScale::ForMode(4), {276, 197}, {956, 197}},
        {LayoutScale::ForMode(5), {330, 240}, {1130, 240}},
        {LayoutScale::ForMode(2, {1000, 700}), {206, 153}, {733, 153}},
    };
    for (const auto& c : cases) {
        const auto [left, right] = CalendarPositions(c.scale);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

// The menu in a shown window of `size`.
struct ShownMenu {
    explicit ShownMenu(Settings& s, QSize size = {760, 500})
        : pictures(s), menu(s, pictures, &window) {
        window.resize(size);
        window.show();
    }
    QWidget window;
    CardGraphics pictures;
    TMenuScreen menu;
};

// The calendar pack drawn by the build, and an empty folder where no pack lies.
TEST(MenuCalendar, ShownWithThePackHiddenWithout) {
    SetLanguage(kEnglish);
    Settings s;
    ShownMenu on(s);
    TMenuScreen& menu = on.menu;
    const QTemporaryDir empty;
    SetPackFolders({QFileInfo(QStringLiteral(CALENDAR_PACK_DIR)).path()});
    menu.Calendar->Today = [] { return Date{2026, 11, 11}; };
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    EXPECT_TRUE(menu.Calendar->Left()->isVisible());
    EXPECT_EQ(menu.Calendar->Left()->pos(), QPoint(150, 95));
    EXPECT_EQ(menu.Calendar->Left()->toolTip(), QStringLiteral("Scorpio"));
    EXPECT_EQ(menu.Calendar->Cards().images.size(), 5u);
    menu.SetRunning(false); // a match hides the menu: the cards stop turning
    EXPECT_FALSE(menu.Calendar->Timer()->isActive());
    menu.SetRunning(true);
    EXPECT_TRUE(menu.Calendar->Timer()->isActive());
    // The language changes while the menu is shown: the menu is drawn again.
    s.Language = kRussian;
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    EXPECT_EQ(menu.Calendar->Left()->toolTip(), QStringLiteral("Скорпион"));

    SetPackFolders({empty.path()});
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    EXPECT_FALSE(menu.Calendar->Left()->isVisible());
    EXPECT_FALSE(menu.Calendar->Right()->isVisible());
    SetPackFolders({});
    SetLanguage(kEnglish);
}

// On a screen of twice the pixels each way (the second run of these tests), the felt and
// everything drawn on it are in the screen's pixels, not a smaller picture stretched.
TEST(ScreenRatio, MenuHoldsTheScreensPixels) {
    SetLanguage(kEnglish);
    Settings s;
    s.WindowMode = 4;
    const ClientSize size = ClientSizeForMode(4);
    ShownMenu on(s, QSize(size.width, size.height));
    TMenuScreen& menu = on.menu;
    CardGraphics& pictures = on.pictures;
    const qreal ratio = menu.devicePixelRatioF();
    PrepareTablePictures(pictures, false, 1, size.width, size.height, ratio);
    SetPackFolders({QFileInfo(QStringLiteral(CALENDAR_PACK_DIR)).path()});
    menu.Calendar->Today = [] { return Date{2026, 11, 11}; };
    menu.DrawMenuScreen(LayoutScale::ForMode(4, size), NewClubFile());
    SetPackFolders({});

    const QImage felt = TableBackground(pictures, size.width, size.height, ratio)
                            .convertToFormat(QImage::Format_RGB32);
    const QImage shown = menu.Snapshot().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), felt.size());
    // Where nothing stands on the felt, its own pixels show.
    qint64 same = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            same += shown.pixel(x, y) == felt.pixel(x, y) ? 1 : 0;
    EXPECT_GT(same, qint64(shown.width()) * shown.height() / 4);

    const auto holdsTheScreensPixels = [ratio](const QImage& picture, QSize logical) {
        return picture.devicePixelRatio() == ratio && picture.size() == logical * ratio;
    };
    int sides = 0;
    for (const QLabel* label : menu.findChildren<QLabel*>()) {
        if (label->pixmap().isNull()) continue;
        ++sides;
        EXPECT_TRUE(holdsTheScreensPixels(label->pixmap().toImage(), label->size()))
            << label->objectName().toStdString();
    }
    EXPECT_GE(sides, 8 + 2); // the side pictures and the two calendar cards
    for (const QImage& card : menu.Calendar->Cards().images)
        EXPECT_TRUE(holdsTheScreensPixels(card, QSize(kCalendarCardWidth, kCalendarCardHeight)));
    const QImage behind = DeviceImage(QSize(kClockWidth, kClockHeight), ratio);
    EXPECT_TRUE(holdsTheScreensPixels(DrawWallClock(QTime(10, 0), behind),
                                      QSize(kClockWidth, kClockHeight)));
    EXPECT_TRUE(holdsTheScreensPixels(DrawBoardPage(BoardPage(), behind),
                                      QSize(kClockWidth, kClockHeight)));
}

// What the idle menu does in one minute, driven tick by tick at a fixed date and time: the flames
// every 20 ms, the animations and a lit siren every 100 ms, the clock's face twice a second and
// the board once a minute in the large sizes, the calendar card every ten seconds. The figures
// are pinned like the search's node count: a change that makes the idle menu do more fails here
// with its new figure, and may pin that figure only with the reason in its commit. (The second
// run of these tests has twice the pixels each way.)
TEST(ScreenRatio, IdleMenuMinuteIsPinned) {
    struct Case {
        int mode;
        bool lit; // news arrived: the blue siren turns
        IdleWork atRatio1, atRatio2;
    };
    const Case cases[] = {
        // Per second: 50 ticks, the two flame strips 50 times, both animations 10 times less
        // the sirens standing on them, a calendar card every ten seconds.
        {1, false, {3006, 3012, 8412, 54792000, 0}, {3006, 3012, 8412, 219168000, 0}},
        // And the lit siren 10 times.
        {1, true, {3006, 3612, 9012, 55944000, 0}, {3006, 3612, 9012, 223776000, 0}},
        // And a clock face twice a second, the board's page once a minute.
        {4, false, {3006, 3013, 7334, 57849920, 122}, {3006, 3013, 7334, 231399680, 122}},
    };
    const QTemporaryDir folder;
    RadioController radio(folder.path().toStdString());
    radio.LoadRadio(false, false, {}); // the radio as the menu shows it without its logo pack
    SetPackFolders({QFileInfo(QStringLiteral(CALENDAR_PACK_DIR)).path()});
    for (const Case& c : cases) {
        SetLanguage(kEnglish);
        Settings s;
        s.WindowMode = c.mode;
        const ClientSize size = ClientSizeForMode(c.mode);
        ShownMenu on(s, QSize(size.width, size.height));
        TMenuScreen& menu = on.menu;
        const qreal ratio = menu.devicePixelRatioF();
        PrepareTablePictures(on.pictures, false, 1, size.width, size.height, ratio);
        menu.SetRadio(&radio);
        menu.Calendar->Today = [] { return Date{2026, 12, 13}; };
        const QTime start(13, 59, 30);
        QTime now = start;
        menu.Now = [&now] { return now; };
        menu.DrawMenuScreen(LayoutScale::ForMode(c.mode, size), NewClubFile());
        menu.Calendar->Timer()->stop(); // the calendar turns at the test's ticks, not the clock's
        menu.Indicators->SetLit(c.lit, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&on.window));
        // What the ticks asked to be drawn is drawn at once, as the event loop would.
        const auto paint = [&on] {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&on.window, &request);
        };
        paint();
        const IdleWork before = menu.Work();
        for (int tick = 1; tick <= 3000; ++tick) {
            now = start.addMSecs(20 * tick);
            menu.AnimateMenuScreen();
            if (tick % 500 == 0) menu.Calendar->Tick();
            paint();
        }
        const IdleWork minute = menu.Work() - before;
        EXPECT_EQ(minute, ratio == 1 ? c.atRatio1 : c.atRatio2)
            << "window mode " << c.mode << (c.lit ? ", siren lit" : "") << ", screen ratio "
            << ratio << ": the idle minute now does " << minute;
        menu.SetRadio(nullptr);
    }
    SetPackFolders({});
}

// An unlit siren is a faded grey siren on the felt: its transparent corners stay felt.
TEST(MenuIndicators, UnlitSirenLeavesTheFeltRoundItAlone) {
    SetLanguage(kEnglish);
    Settings s;
    ShownMenu on(s);
    TMenuScreen& menu = on.menu;
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    const QImage felt =
        TableBackground(on.pictures, 760, 500).convertToFormat(QImage::Format_RGB32);
    const QImage shown = menu.Indicators->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = menu.Indicators->pos();
    for (const QPoint corner : {QPoint(5, 0), QPoint(5, 47), QPoint(44, 47)}) // the left siren
        EXPECT_EQ(shown.pixel(corner), felt.pixel(at + corner)) << corner.x() << "," << corner.y();
}

TEST(MenuRadio, WidgetOnlyInTheLargeSizesCentredInItsGap) {
    SetLanguage(kEnglish);
    Settings s;
    const QTemporaryDir folder;
    RadioController radio(folder.path().toStdString());
    radio.LoadRadio(false, false, {}); // no logo pack: the radio cannot be used
    for (int mode : {1, 3, 4, 5}) {
        s.WindowMode = mode;
        const ClientSize size = ClientSizeForMode(mode);
        QWidget window;
        window.resize(size.width, size.height);
        CardGraphics pictures(s);
        TMenuScreen menu(s, pictures, &window);
        menu.SetRadio(&radio);
        int notices = 0;
        menu.OnRadioUnavailable = [&] { ++notices; };
        window.show();
        menu.DrawMenuScreen(LayoutScale::ForMode(mode, size), NewClubFile());
        const bool large = mode >= 4; // card scale 1.6 and more
        ASSERT_EQ(menu.RadioWidget()->isVisible(), large) << mode;
        if (!large) continue;
        const QRect r = menu.RadioWidget()->geometry();
        const MenuLayout& m = menu.Layout();
        const int leftGap = r.left() - (m.gif1.left() + m.gif1.width());
        const int rightGap = m.members[5].left() - (r.left() + r.width());
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << mode;
        const int topGap = r.top() - (m.members[4].top() + m.members[4].height());
        const int bottomGap = size.height - (r.top() + r.height());
        EXPECT_LE(std::abs(topGap - bottomGap), 1) << mode;
        EXPECT_TRUE(
            menu.RadioWidget()->toolTip().startsWith(QStringLiteral("Vel Internet-Radio: ")));
        QTest::mouseClick(menu.RadioWidget(), Qt::LeftButton);
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(radio.State().Enabled);
    }
}

} // namespace
} // namespace zorvan
