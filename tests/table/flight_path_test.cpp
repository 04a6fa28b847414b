/*
 * Tests FlightPath, which walks from a start point to an end point one pixel at a time along the
 * longer axis. Also tests FlightPacer, which turns a speed into a sleep after each step, carries
 * its counter from flight to flight, and decides which steps are drawn.
 */
#include "table/sprite_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zorvan {
namespace {

TEST(FlightPath, FollowsTheLineRoundingHalvesToEven) {
    FlightPath path(100, 50, 300, 60);
    // The line rises 10 over 200 steps, so step k lies at y 50 + k/20. Step 10 is 50.5 and rounds
    // down to the even 50; step 30 is 51.5 and rounds up to 52.
    EXPECT_EQ(path.Steps(), 200);
    std::vector<PathPoint> pts;
    while (!path.Done())
        pts.push_back(path.Next());
    ASSERT_EQ(pts.size(), 200u);
    EXPECT_EQ(pts[9], (PathPoint{110, 50}));  // 50.5
    EXPECT_EQ(pts[29], (PathPoint{130, 52})); // 51.5
    EXPECT_EQ(pts[99], (PathPoint{200, 55}));
    EXPECT_EQ(pts.back(), (PathPoint{300, 60}));
    for (size_t k = 1; k < pts.size(); ++k) {
        EXPECT_EQ(pts[k].x - pts[k - 1].x, 1);
        EXPECT_LE(std::abs(pts[k].y - pts[k - 1].y), 1);
    }
}

TEST(FlightPath, StepsAlongTheLongerAxisInEveryDirection) {
    struct Case {
        int x0, y0, x1, y1;
    };
    // The cases cover vertical, leftward, steep, diagonal and near-vertical lines. Each step moves
    // at most one pixel on each axis, and the last point is the end.
    const Case cases[] = {{200, 300, 200, -125},
                          {10, 10, -40, 30},
                          {5, 400, 80, 30},
                          {0, 0, 7, 7},
                          {300, 10, 301, 500}};
    for (const Case& c : cases) {
        FlightPath path(c.x0, c.y0, c.x1, c.y1);
        int steps = 0;
        PathPoint prev{c.x0, c.y0};
        while (!path.Done()) {
            const PathPoint p = path.Next();
            EXPECT_LE(std::abs(p.x - prev.x), 1);
            EXPECT_LE(std::abs(p.y - prev.y), 1);
            if (c.x0 == c.x1) {
                EXPECT_EQ(p.x, c.x0);
            }
            prev = p;
            // Caps the walk so a path that never reports Done fails instead of looping.
            ASSERT_LE(++steps, 10000);
        }
        EXPECT_EQ(steps, path.Steps());
        EXPECT_EQ(prev, (PathPoint{c.x1, c.y1}));
    }
}

TEST(FlightPacer, SleepsBySpeedAndCarriesTheCounter) {
    struct Case {
        int speed;
        std::vector<int> sleeps;
    };
    // Speed 1 sleeps 2 per step and speed 2 sleeps 1. Speed 3 sleeps 1 every second step, speed 4
    // every third, and speeds 5 and 6 never.
    const Case cases[] = {{1, {2, 2, 2, 2}},       {2, {1, 1, 1, 1}}, {3, {0, 1, 0, 1}},
                          {4, {0, 0, 1, 0, 0, 1}}, {5, {0, 0, 0}},    {6, {0, 0, 0}}};
    for (const Case& c : cases) {
        FlightPacer pacer;
        std::vector<int> got;
        for (size_t i = 0; i < c.sleeps.size(); ++i)
            got.push_back(pacer.SleepAfterStep(c.speed));
        EXPECT_EQ(got, c.sleeps) << "speed " << c.speed;
    }
    // A flight of one step at speed 3 leaves the counter half way: the next flight sleeps first.
    FlightPacer shared;
    shared.SleepAfterStep(3);
    EXPECT_EQ(shared.SleepAfterStep(3), 1);
    // At speed 6 the first step is drawn only when the third argument is true; its second step,
    // and the first step at speed 5, are drawn either way.
    EXPECT_FALSE(FlightPacer::DrawStep(6, 1, false));
    EXPECT_TRUE(FlightPacer::DrawStep(6, 1, true));
    EXPECT_TRUE(FlightPacer::DrawStep(6, 2, false));
    EXPECT_TRUE(FlightPacer::DrawStep(5, 1, false));
}

} // namespace
} // namespace zorvan
