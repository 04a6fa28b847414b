/*
 * Runs the lease round on its own QThread: hold the leases, drop stale seats, read the seat tokens
 * and hand the report on. It then sleeps for interval_ or until the destructor wakes it.
 */
#include "server/lease_keeper.h"

#include <QThread>

namespace zorvan::club {

LeaseKeeper::LeaseKeeper(ClubDatabase& database, TableLeases& leases,
                         std::chrono::milliseconds interval, Handler handler)
    : leases_(leases), seats_(database), interval_(interval), handler_(std::move(handler)) {
    // A QThread, not a std::thread: its database connection is closed before wait() returns.
    thread_ = QThread::create([this] { Loop(); });
    thread_->start();
}

LeaseKeeper::~LeaseKeeper() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_->wait();
    delete thread_;
}

void LeaseKeeper::Loop() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        // Unlocked during the round so the destructor can set ending_ meanwhile; the wait's
        // predicate then sees it at once.
        lock.unlock();
        LeaseReport report;
        report.began = std::chrono::steady_clock::now();
        report.round = leases_.Hold();
        seats_.DropStale();
        report.tokens = seats_.Tokens();
        handler_(std::move(report));
        lock.lock();
        wake_.wait_for(lock, interval_, [this] { return ending_; });
    }
}

} // namespace zorvan::club
