/*
 * Counts events per key in fixed one-minute windows under one mutex: Take refuses once the count
 * reaches the limit and reports the refusal, and GiveBack undoes one count.
 */
#include "server/rate_limits.h"

#include "server/server_events.h"

#include <QDateTime>

namespace zorvan::club {

namespace {
qint64 ThisMinute() {
    return QDateTime::currentSecsSinceEpoch() / 60;
}
constexpr qsizetype kMostKeys = 50000;
} // namespace

RateLimits::Window& RateLimits::Current(const QString& key, qint64 minute) {
    // At 50000 keys, windows of earlier minutes are dropped; keys counted this minute stay.
    if (windows_.size() >= kMostKeys) {
        for (auto it = windows_.begin(); it != windows_.end();)
            it = it->minute != minute ? windows_.erase(it) : std::next(it);
    }
    Window& window = windows_[key];
    if (window.minute != minute) window = Window{minute, 0};
    return window;
}

bool RateLimits::Take(const QString& key, int limit) {
    QMutexLocker lock(&mutex_);
    Window& window = Current(key, ThisMinute());
    if (window.count >= limit) {
        // Reported under the part of the key before the first colon, for example "join" for
        // "join:x".
        Events().Limited(
            QStringView(key).left(key.indexOf(QLatin1Char(':'))).toLatin1().toStdString());
        return false;
    }
    ++window.count;
    return true;
}

void RateLimits::GiveBack(const QString& key) {
    QMutexLocker lock(&mutex_);
    Window& window = Current(key, ThisMinute());
    if (window.count > 0) --window.count;
}

} // namespace zorvan::club
