// The window's event loop: how long it stood still, and waiting for a blocking call while it
// keeps turning.
#include "kit/stall_watch.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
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

} // namespace
} // namespace zorvan
