#pragma once
// Counters per key (an address and an action) over the current minute: enough to stop floods
// without a store of its own.
#include <QHash>
#include <QMutex>
#include <QString>

namespace zorvan::club {

class RateLimits {
  public:
    // Counts one event; false when the key already had `limit` events this minute.
    bool Take(const QString& key, int limit);
    // Gives back an event taken this minute: a request the server failed does not count.
    void GiveBack(const QString& key);

  private:
    struct Window {
        qint64 minute = 0;
        int count = 0;
    };
    Window& Current(const QString& key, qint64 minute);

    QMutex mutex_;
    QHash<QString, Window> windows_;
};

} // namespace zorvan::club
