#pragma once
// Which server hosts each table when several share one PostgreSQL database: a lease row per table
// names its holder, the address it advertises and its port, and runs out unless the holder renews
// it. A holder that dies stops renewing, and another server takes the table once the row has run
// out. Every server also announces itself, so that the tables are shared out evenly. The step log
// and the match record are written only while the writer still holds the table's lease (see
// LeaseFence), so a server that lost a table can no longer change its match.
//
// On SQLite the one process hosts every table and nothing is written here.
#include "server/club_database.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvan::club {

struct LeaseRound {
    std::vector<int> held; // the tables this server holds now, in order
    int share = 0;         // how many tables each live server should hold at most
};

class TableLeases {
  public:
    // `host` and `base` are what the table service hands out for the held tables: table k at
    // host, base + k. They also name the holder, so that a server started again on the same
    // address and ports has its tables back at once instead of after their lease ran out.
    TableLeases(ClubDatabase& database, const QString& host, int base, int leaseMs);

    // Renews the held leases, announces this server and takes free or run-out tables up to the
    // share; none when the database fails. Safe from any thread.
    std::optional<LeaseRound> Hold();
    // Gives a table up, so that another server may take it at once.
    bool Release(int table);
    // Gives every table up (a clean stop).
    void ReleaseAll();

    // The holder's name in the lease rows; empty on SQLite, where there are none.
    const QString& Owner() const { return owner_; }
    int LeaseMs() const { return leaseMs_; }

  private:
    ClubDatabase& database_;
    QString owner_, host_;
    int base_;
    int leaseMs_;
};

// The advertised address and port of each table's holder, live or last known; none when the
// database fails.
std::optional<std::map<int, std::pair<QString, int>>> TableHolders(ClubDatabase& database);

// A FROM item that yields one row while the owner (bound second) holds the table (bound first),
// and keeps that lease row from being taken until the statement's transaction ends.
QString LeaseFence();

} // namespace zorvan::club
