#pragma once
// Failed password checks slow guessing down without locking a nick's owner out. Three counts:
// failures of one nick from one address and failures from one address, each over the current
// minute (past its limit that address waits for the next minute), and failures of one nick from
// anywhere, which past a free allowance make every further check of the nick wait a back-off that
// doubles with each failure. Addresses the nick has signed in from are spared the back-off, so
// that guessing from elsewhere never keeps the owner out at home.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zorvan::club {

struct LoginThrottleLimits {
    int perNickAndAddress = 10; // failures a minute
    int perAddress = 30;        // failures a minute
    int freePerNick = 10;       // failures of a nick before its back-off starts
    std::int64_t firstBackoffMs = 5000;
    std::int64_t longestBackoffMs = 60 * 1000;
    std::int64_t forgetMs = 15 * 60 * 1000;     // a nick's failures are forgotten after this quiet
    std::int64_t rememberMs = 24 * 3600 * 1000; // and the addresses it signed in from, after this
};

class LoginThrottle {
  public:
    explicit LoginThrottle(LoginThrottleLimits limits = {}) : limits_(limits) {}

    // Whether a password check of `nick` (its key) from `address` may run at `nowMs`.
    bool MayCheck(const std::string& nick, const std::string& address, std::int64_t nowMs);
    void Failed(const std::string& nick, const std::string& address, std::int64_t nowMs);
    void Succeeded(const std::string& nick, const std::string& address, std::int64_t nowMs);

  private:
    struct Minute {
        std::int64_t minute = -1;
        int count = 0;
    };
    struct Nick {
        int failures = 0;
        std::int64_t lastFailureMs = 0;
        std::int64_t lastSeenMs = 0;
        std::int64_t openAtMs = 0; // checks from unknown addresses wait until then
        std::unordered_set<std::string> known;
    };
    int& Count(const std::string& key, std::int64_t nowMs);
    void Prune(std::int64_t nowMs);

    const LoginThrottleLimits limits_;
    std::mutex mutex_;
    std::unordered_map<std::string, Minute> minutes_;
    std::unordered_map<std::string, Nick> nicks_;
};

} // namespace zorvan::club
