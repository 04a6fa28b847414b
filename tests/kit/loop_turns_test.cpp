// The window's event loop: how long it stood still, and waiting for a blocking call while it
// keeps turning.
#include "kit/stall_watch.h"
#include "kit/turning_wait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace zorvan {
namespace {

using namespace std::chrono_literals;

// Lets the loop turn for `ms`.
void Turn(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(StallWatch, ABlockedLoopIsOneStallOfItsLengthAndStartingUpIsNone) {
    StallWatch watch(100);
    std::vector<qint64> stalls, longest;
    watch.OnStall = [&](qint64 ms) { stalls.push_back(ms); };
    watch.OnLongest = [&](qint64 ms) { longest.push_back(ms); };
    std::this_thread::sleep_for(300ms); // the program being built before its loop first turns
    Turn(50);
    QTimer::singleShot(0, [] { std::this_thread::sleep_for(250ms); });
    Turn(100);
    Turn(50);
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_GE(stalls[0], 240);
    EXPECT_EQ(watch.LongestMs(), stalls[0]);
    ASSERT_FALSE(longest.empty());
    EXPECT_EQ(longest.back(), stalls[0]);
}

TEST(RunWhileTurning, TheLoopTurnsWithTheWaitPointerUntilTheWorkIsDone) {
    int beats = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start(10);
    std::optional<Qt::CursorShape> early, late;
    QTimer::singleShot(50, [&] {
        if (const QCursor* c = QGuiApplication::overrideCursor()) early = c->shape();
    });
    QTimer::singleShot(350, [&] {
        if (const QCursor* c = QGuiApplication::overrideCursor()) late = c->shape();
    });
    std::atomic<bool> done = false;
    std::thread::id ranOn;
    RunWhileTurning(
        [&] {
            ranOn = std::this_thread::get_id();
            std::this_thread::sleep_for(500ms);
            done = true;
        },
        QCursor(Qt::BusyCursor));
    EXPECT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_GE(beats, 10) << "the window's timers stood still";
    EXPECT_FALSE(early) << "a short wait leaves the pointer alone";
    EXPECT_EQ(late, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Keys come through the window system's queue only on a real display; the test's ctest entry
// runs it under a virtual X server.
TEST(RunWhileTurning, TheUsersKeysWaitUntilTheWorkIsDone) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    int typed = -1;
    RunWhileTurning([&] {
        typed = std::system("xdotool type --delay 0 ab");
        std::this_thread::sleep_for(500ms); // long enough for the keys to reach the program
    });
    ASSERT_EQ(typed, 0);
    EXPECT_EQ(edit.text(), QString()) << "keys were handled while the work ran";
    for (int i = 0; i < 100 && edit.text().isEmpty(); ++i)
        Turn(20);
    Turn(100);
    EXPECT_EQ(edit.text(), QStringLiteral("ab")) << "the held keys were lost";
}

TEST(RunWhileTurning, OffTheWindowsThreadTheWorkRunsInPlace) {
    std::thread::id caller, ranOn;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        RunWhileTurning([&] { ranOn = std::this_thread::get_id(); });
    });
    other.join();
    EXPECT_EQ(ranOn, caller);
}

} // namespace
} // namespace zorvan
