/*
 * Reaches under Qt's SQL driver to the libpq connection, to tell whether the server has closed it,
 * to get its socket, and to cut statements that run too long. StatementWatch keeps a map of
 * running statements and their deadlines. Start and Stop add and remove entries under a mutex,
 * while a thread of its own sleeps until the earliest deadline and shuts down the sockets of
 * statements still running then.
 */
#include "server/pg_connection.h"

#include <QSqlDriver>
#include <QVariant>

#include <cerrno>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace zorvan::club {

namespace {

PGconn* Handle(const QSqlDriver* driver) {
    if (!driver) return nullptr;
    const QVariant handle = driver->handle();
    // The driver names the handle by the client library's own struct.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant holds the pointer itself, so its data is read as a PGconn*.
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

bool ConnectionGone(const QSqlDatabase& db) {
    PGconn* connection = Handle(db.driver());
    if (!connection) return false;
    if (PQstatus(connection) != CONNECTION_OK) return true;
    const int socket = PQsocket(connection);
    if (socket < 0) return true;
    // Between statements nothing is due from the server: its farewell, or the end of the stream,
    // means it has closed the connection.
    char byte;
    const ssize_t read = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // One byte peeked means data arrived unasked and zero means end of stream; only "nothing to
    // read yet" or an interrupted call count as alive.
    return read >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int ConnectionSocket(const QSqlDriver* driver) {
    PGconn* connection = Handle(driver);
    return connection ? PQsocket(connection) : -1;
}

// thread_ is declared last, so every field Watch reads is built before the thread starts.
StatementWatch::StatementWatch(int timeoutMs) : timeout_(timeoutMs), thread_([this] { Watch(); }) {}

StatementWatch::~StatementWatch() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

long StatementWatch::Start(int socket) {
    std::lock_guard lock(mutex_);
    const long statement = next_++;
    running_.emplace(statement, Running{socket, std::chrono::steady_clock::now() + timeout_});
    // Wakes the watcher, so a deadline earlier than the one it sleeps towards is taken into
    // account.
    changed_.notify_one();
    return statement;
}

void StatementWatch::Stop(long statement) {
    std::lock_guard lock(mutex_);
    // Erasing an entry the watcher already removed does nothing.
    running_.erase(statement);
}

void StatementWatch::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        auto next = std::chrono::steady_clock::time_point::max();
        const auto now = std::chrono::steady_clock::now();
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->second.deadline <= now) {
                // Under the lock: a statement that stopped first never has its socket cut.
                ::shutdown(it->second.socket, SHUT_RDWR);
                it = running_.erase(it);
            } else {
                next = std::min(next, it->second.deadline);
                ++it;
            }
        }
        // Nothing running: sleep until Start or the destructor signals; a spurious wake-up just
        // rescans.
        if (next == std::chrono::steady_clock::time_point::max())
            changed_.wait(lock);
        else
            changed_.wait_until(lock, next);
    }
}

} // namespace zorvan::club
