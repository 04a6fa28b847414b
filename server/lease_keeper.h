#pragma once
// The table server's round with the database on a thread of its own, once a second: the leases
// renewed and taken, and the seats swept. A database that stalls holds up this thread only, never
// the live tables; each round's outcome goes to the handler (called on the keeper's thread).
#include "server/table_leases.h"
#include "server/table_seats.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class QThread;

namespace zorvan::club {

struct LeaseReport {
    std::optional<LeaseRound> round; // none when the database failed
    // When the round began: the leases it renewed last at least the lease time from then.
    std::chrono::steady_clock::time_point began;
    // The token of every taken seat, by (table, seat); none when the database failed.
    std::optional<std::map<std::pair<int, int>, QString>> tokens;
};

class LeaseKeeper {
  public:
    using Handler = std::function<void(LeaseReport)>;
    LeaseKeeper(ClubDatabase& database, TableLeases& leases, std::chrono::milliseconds interval,
                Handler handler);
    ~LeaseKeeper(); // ends the thread, after the round it may be in
    LeaseKeeper(const LeaseKeeper&) = delete;
    LeaseKeeper& operator=(const LeaseKeeper&) = delete;

  private:
    void Loop();

    TableLeases& leases_;
    TableSeats seats_;
    const std::chrono::milliseconds interval_;
    Handler handler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    QThread* thread_ = nullptr;
};

} // namespace zorvan::club
