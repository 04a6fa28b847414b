#include "server/login_throttle.h"

#include <gtest/gtest.h>

namespace zorvan::club {
namespace {

constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond;
const std::string kNick = "owner", kHome = "10.0.0.1", kGuesser = "10.0.0.66";

// Fails `count` checks of the nick from `address`, one a `gapMs` from `*now` on, as far as the
// throttle lets them run; how many ran.
int Guess(LoginThrottle& throttle, const std::string& address, int count, std::int64_t gapMs,
          std::int64_t* now) {
    int ran = 0;
    for (int i = 0; i < count; ++i, *now += gapMs) {
        if (!throttle.MayCheck(kNick, address, *now)) continue;
        throttle.Failed(kNick, address, *now);
        ++ran;
    }
    return ran;
}

TEST(LoginThrottle, OneAddressGuessingWaitsForTheNextMinute) {
    LoginThrottle throttle;
    std::int64_t now = 10 * kMinute;
    EXPECT_EQ(Guess(throttle, kGuesser, 15, 0, &now), 10);
    EXPECT_FALSE(throttle.MayCheck(kNick, kGuesser, now));
    // Another nick from that address is still checked, up to the address's own limit.
    for (int i = 0; i < 20; ++i) {
        const std::string other = "nick" + std::to_string(i);
        ASSERT_TRUE(throttle.MayCheck(other, kGuesser, now)) << i;
        throttle.Failed(other, kGuesser, now);
    }
    EXPECT_FALSE(throttle.MayCheck("fresh", kGuesser, now));
    EXPECT_TRUE(throttle.MayCheck("fresh", kGuesser, now + kMinute));
}

TEST(LoginThrottle, GuessingFromManyAddressesBacksOffWithoutLockingTheOwnerOut) {
    LoginThrottle throttle;
    std::int64_t now = 10 * kMinute;
    ASSERT_TRUE(throttle.MayCheck(kNick, kHome, now));
    throttle.Succeeded(kNick, kHome, now);
    // A guess a second, each from an address of its own: the first ten run freely, then the
    // nick's back-off doubles with each failure.
    int ran = 0;
    for (int i = 0; i < 600; ++i, now += kSecond) {
        const std::string address =
            "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250);
        if (throttle.MayCheck(kNick, address, now)) {
            throttle.Failed(kNick, address, now);
            ++ran;
        }
        // The owner at home is never kept waiting.
        ASSERT_TRUE(throttle.MayCheck(kNick, kHome, now)) << i;
    }
    // 10 free, then waits of 5, 10, 20, 40 s, then one a minute: far fewer than the 600 tried.
    EXPECT_GE(ran, 16);
    EXPECT_LE(ran, 26);
    // Elsewhere the owner is only slowed: a check runs once the back-off is over.
    EXPECT_FALSE(throttle.MayCheck(kNick, "10.9.9.9", now));
    EXPECT_TRUE(throttle.MayCheck(kNick, "10.9.9.9", now + kMinute));
    // And a quiet quarter of an hour forgets the failures.
    now += 16 * kMinute;
    EXPECT_EQ(Guess(throttle, "10.9.9.8", 10, 0, &now), 10);
}

TEST(LoginThrottle, TheOwnersAddressStillStopsItsOwnGuessing) {
    LoginThrottle throttle;
    std::int64_t now = 10 * kMinute;
    throttle.Succeeded(kNick, kHome, now);
    EXPECT_EQ(Guess(throttle, kHome, 12, 0, &now), 10);
    EXPECT_FALSE(throttle.MayCheck(kNick, kHome, now));
}

} // namespace
} // namespace zorvan::club
