#pragma once
// What the PostgreSQL client library knows of a connection and Qt's driver does not say: whether
// the server side has gone (a restarted server closes every connection it had), and a watch that
// cuts a statement outliving its time-out even when the server has stopped answering altogether,
// where its own statement time-out never fires.
#include <QSqlDatabase>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class QSqlDriver;

namespace zorvan::club {

// Whether an open PostgreSQL connection can no longer be used; false for any other driver.
bool ConnectionGone(const QSqlDatabase& db);

// The socket of a PostgreSQL connection's driver, or -1 for any other driver.
int ConnectionSocket(const QSqlDriver* driver);

class StatementWatch {
  public:
    explicit StatementWatch(int timeoutMs);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Starts the clock of a statement on `socket`; past the time-out the socket is shut down, so
    // the statement fails as on a lost connection. The number to stop the clock with.
    long Start(int socket);
    void Stop(long statement);

  private:
    struct Running {
        int socket;
        std::chrono::steady_clock::time_point deadline;
    };
    void Watch();

    const std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<long, Running> running_;
    long next_ = 1;
    bool ending_ = false;
    std::thread thread_;
};

// Keeps a statement's clock running for its lifetime; does nothing without a watch or a socket.
class WatchedStatement {
  public:
    WatchedStatement(StatementWatch* watch, int socket)
        : watch_(socket >= 0 ? watch : nullptr), statement_(watch_ ? watch_->Start(socket) : 0) {}
    ~WatchedStatement() {
        if (watch_) watch_->Stop(statement_);
    }
    WatchedStatement(const WatchedStatement&) = delete;
    WatchedStatement& operator=(const WatchedStatement&) = delete;

  private:
    StatementWatch* watch_;
    long statement_;
};

} // namespace zorvan::club
