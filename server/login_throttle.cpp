/*
 * Keeps per-minute failure counts under string keys in minutes_ and per-nick state in nicks_, all
 * behind one mutex. MayCheck reads both, Failed raises the counts and the nick's back-off, and
 * Succeeded records the address as known. Prune, run from MayCheck and Succeeded, trims a map only
 * once it holds kMostKeys entries.
 */
#include "server/login_throttle.h"

#include "server/server_events.h"

#include <algorithm>

namespace zorvan::club {

namespace {

// Beyond this many keys the stale ones are dropped, so that a flood of made-up nicks or addresses
// cannot grow the tables without end.
constexpr std::size_t kMostKeys = 50000;
constexpr std::size_t kMostKnownAddresses = 16;

std::string PairKey(const std::string& nick, const std::string& address) {
    return nick + '\n' + address;
}

std::string AddressKey(const std::string& address) {
    return '\n' + address; // no nick key starts with a line break
}

} // namespace

// Windows are whole clock minutes: nowMs 125000 falls in minute 2, and the first use in a new
// minute restarts the count at 0. A missing key is created, so MayCheck adds entries too.
int& LoginThrottle::Count(const std::string& key, std::int64_t nowMs) {
    Minute& window = minutes_[key];
    const std::int64_t minute = nowMs / 60000;
    if (window.minute != minute) window = Minute{minute, 0};
    return window.count;
}

void LoginThrottle::Prune(std::int64_t nowMs) {
    const std::int64_t minute = nowMs / 60000;
    if (minutes_.size() >= kMostKeys)
        std::erase_if(minutes_,
                      [minute](const auto& entry) { return entry.second.minute != minute; });
    if (nicks_.size() >= kMostKeys)
        std::erase_if(nicks_, [this, nowMs](const auto& entry) {
            const Nick& nick = entry.second;
            // Drops nicks unseen for rememberMs, and those with no known address whose last
            // failure is older than forgetMs.
            return nowMs - nick.lastSeenMs > limits_.rememberMs ||
                   (nick.known.empty() && nowMs - nick.lastFailureMs > limits_.forgetMs);
        });
}

bool LoginThrottle::MayCheck(const std::string& nick, const std::string& address,
                             std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Prune(nowMs);
    const auto it = nicks_.find(nick);
    // Both minute counts must be under their limits. The nick's back-off is skipped for a known
    // address, an unknown nick, a passed openAtMs or failures already forgotten.
    const bool may =
        Count(PairKey(nick, address), nowMs) < limits_.perNickAndAddress &&
        Count(AddressKey(address), nowMs) < limits_.perAddress &&
        (it == nicks_.end() || it->second.known.count(address) || nowMs >= it->second.openAtMs ||
         nowMs - it->second.lastFailureMs > limits_.forgetMs);
    if (!may) Events().Limited("login");
    return may;
}

void LoginThrottle::Failed(const std::string& nick, const std::string& address,
                           std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    ++Count(PairKey(nick, address), nowMs);
    ++Count(AddressKey(address), nowMs);
    Nick& entry = nicks_[nick];
    if (nowMs - entry.lastFailureMs > limits_.forgetMs) entry.failures = 0;
    entry.lastFailureMs = entry.lastSeenMs = nowMs;
    const int over = ++entry.failures - limits_.freePerNick;
    if (over <= 0) return;
    // With the defaults the 11th failure waits 5000 ms, the 12th 10000 and the 14th 40000, and the
    // 15th is capped at 60000. Past 20 the shift is skipped.
    const std::int64_t backoff =
        over > 20 ? limits_.longestBackoffMs
                  : std::min(limits_.longestBackoffMs, limits_.firstBackoffMs << (over - 1));
    entry.openAtMs = nowMs + backoff;
}

void LoginThrottle::Succeeded(const std::string& nick, const std::string& address,
                              std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Prune(nowMs);
    Nick& entry = nicks_[nick];
    entry.lastSeenMs = nowMs;
    // A full set is emptied rather than trimmed, so the newest address always fits.
    if (entry.known.size() >= kMostKnownAddresses) entry.known.clear();
    entry.known.insert(address);
}

} // namespace zorvan::club
