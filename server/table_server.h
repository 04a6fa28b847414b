#pragma once
// The table server: ten tables, each paired from two connections that show the tokens their
// seats were given, dealt by the server and refereed step by step, with the move clock the
// clients show and the match recorded when it ends in any way. Every step goes to the step log
// before it is relayed; with a rejoin time a seat whose connection goes may come back, and a
// restarted server takes up the matches the log holds open.
#include "protocol/clocks.h"
#include "server/lease_keeper.h"
#include "server/table_leases.h"
#include "server/table_log.h"
#include "server/table_ports.h"
#include "server/table_run.h"
#include "server/table_seats.h"
#include "server/tournament_matches.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>

class QTcpSocket;

namespace zorvan::club {

struct TableClock {
    int moveMs = clocks::kMoveSeconds * 1000;       // what the clients count down
    int graceMs = clocks::kMoveGraceSeconds * 1000; // their pauses and the way over the network
    int nextRoundMs = 120000;                       // seat 1's "Next Round"
    int matchEndMs = 60000; // after the last deal, until seat 2 is told the match has ended
    int connectMs = 10000;  // for a new connection to show its seat and token
    // How long a running match is held for a seat whose connection went; 0: the seat has left.
    int rejoinMs = 0;
    // With a rejoin time: between the table's asks to each seat's connection (0: none). A
    // connection that answered once and then stays silent for kSilentPings asks has gone.
    int pingMs = 0;
    // Several servers on PostgreSQL: how long a table's lease lasts unrenewed, and how often it is
    // renewed.
    int leaseMs = 5000;
    int leaseRoundMs = 1000;
};

class TableServer : public QObject {
  public:
    // Deals from `seed` when given (tests), else from the system's generator.
    TableServer(ClubDatabase& database, TableClock clock, std::optional<std::uint64_t> seed);
    ~TableServer() override;

    // Listens (see TablePorts::Listen), takes the tables it can hold and from then on keeps their
    // leases; `advertise` is the address the table service hands out for this server's tables.
    bool Start(const QHostAddress& address, int base, const QString& advertise);
    int Base() const { return ports_.Base(); }

  private:
    struct Connection;
    struct Table {
        int number = 0;
        std::array<Connection*, 3> seats{}; // bound connections by seat
        std::array<qint64, 3> accounts{};
        std::array<QString, 3> tokens;
        std::optional<TableRun> run; // from the first deal
        qint64 runId = 0;            // in the step log; 0 when the log failed
        int logged = 0;              // steps written to the log
        bool recorded = false;       // the match is over and in the database
        QDateTime started;
        QTimer clock;
        std::array<QTimer, 3> away; // running while the seat's connection is gone
        bool hosted = false;        // this server holds the table's lease and has taken it up
        std::vector<QPointer<Connection>> waiting; // connected while the table was not hosted
        // When each seat's connection was bound: a sweep read before knows nothing of it.
        std::array<std::chrono::steady_clock::time_point, 3> bound{};
        // When the table's lease was given up: a lease round begun before still names it.
        std::chrono::steady_clock::time_point released;
    };

    void Accept(int table, QTcpSocket* socket);
    void Read(Connection* connection);
    void Bind(Connection* connection, std::string_view frame);
    bool Held(const Table& table) const;
    void Rejoin(Table& table, int seat, Connection* connection);
    void Away(Table& table, int seat);
    StepWrite Write(Table& table);
    bool Log(Table& table);
    void LogNotice(Table& table);
    bool Take(Table& table);
    void Drop(Table& table);
    void DropAll();
    void Leases(const LeaseReport& report);
    void GiveUpIdle(int share, const std::map<std::pair<int, int>, QString>& tokens);
    void Expire();
    void Handle(Table& table, int seat, std::string_view frame);
    bool Deal(Table& table);
    void RestartClock(Table& table);
    void ClockRanOut(Table& table);
    void Forfeit(Table& table, int loser, MatchEnding ending, char notice);
    void Finish(Table& table);
    void Departed(Table& table, int seat);
    void LeaveBeforeDeal(Table& table, int seat);
    void Lost(Connection* connection);
    void Ping();
    void CheckSeats(const std::map<std::pair<int, int>, QString>& tokens,
                    std::chrono::steady_clock::time_point read);
    void Count() const;
    void Send(Connection* connection, const std::string& bytes);
    void Close(Connection* connection);
    void Reset(Table& table);
    bool Record(Table& table, int loser, MatchEnding ending);

    ClubDatabase& database_;
    TableSeats seats_;
    std::optional<TableLeases> leases_; // from the start, when the base is known
    std::optional<TableLog> log_;       // fenced by the leases
    std::unique_ptr<LeaseKeeper> keeper_;
    // Until when the leases are sure: the start of the last round that renewed them + the lease.
    std::chrono::steady_clock::time_point sureUntil_;
    bool started_ = false;
    TableClock clock_;
    std::optional<std::mt19937_64> seeded_;
    TablePorts ports_;
    std::array<Table, kTableCount + 1> tables_;
    QTimer sweep_;
    QTimer ping_;
    QElapsedTimer lastPing_;
};

} // namespace zorvan::club
