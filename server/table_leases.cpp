/*
 * Shares the tables among servers through leases kept in PostgreSQL. Each round, Hold renews the
 * server's own leases, announces the server in table_hosts, counts the other servers still
 * announced, and claims free or expired tables up to an even share. Release and ReleaseAll give
 * leases back, TableHolders lists who holds which table, and LeaseFence lets a statement require
 * that a lease is still held. With SQLite there is no owner, and one server holds every table.
 */
#include "server/table_leases.h"

#include "server/table_ports.h"

#include <QVariant>

#include <algorithm>

namespace zorvan::club {

namespace {

// The database's own clock decides when a lease has run out: the servers' clocks may differ.
const QString kNowMs =
    QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");

QString WithNow(QString sql) {
    // Replaces every %NOW% with the database's current time in milliseconds.
    return sql.replace(QLatin1String("%NOW%"), kNowMs);
}

} // namespace

TableLeases::TableLeases(ClubDatabase& database, const QString& host, int base, int leaseMs)
    : database_(database), host_(host), base_(base), leaseMs_(leaseMs) {
    // The owner is "host:base", for example "h:7000"; it stays empty for SQLite, which each method
    // below treats as a lone server.
    if (!database_.IsSqlite()) owner_ = QStringLiteral("%1:%2").arg(host).arg(base);
}

std::optional<LeaseRound> TableLeases::Hold() {
    LeaseRound round;
    if (owner_.isEmpty()) {
        for (int t = 1; t <= kTableCount; ++t)
            round.held.push_back(t);
        round.share = kTableCount;
        return round;
    }
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    // Renewed first and announced after, so that a server that stops is gone from the count no
    // later than its tables run out, and the others take all of them in one round.
    if (!Run(query,
             WithNow(QStringLiteral("UPDATE table_leases SET expires_ms = %NOW% + ?, host = ?, "
                                    "port = table_no + ? WHERE owner = ? RETURNING table_no")),
             {leaseMs_, host_, base_, owner_}))
        return std::nullopt;
    while (query.next())
        round.held.push_back(query.value(0).toInt());
    if (!Run(query,
             WithNow(QStringLiteral(
                 "INSERT INTO table_hosts (owner, expires_ms) VALUES (?, %NOW% + ?) "
                 "ON CONFLICT (owner) DO UPDATE SET expires_ms = EXCLUDED.expires_ms")),
             {owner_, leaseMs_}) ||
        !Run(query,
             WithNow(QStringLiteral(
                 "SELECT COUNT(*) FROM table_hosts WHERE expires_ms >= %NOW% AND owner <> ?")),
             {owner_}) ||
        !query.next())
        return std::nullopt;
    // Adds this server, which the query left out.
    const int servers = query.value(0).toInt() + 1;
    // Rounds up: if kTableCount were 10 with 3 servers, each would want (10 + 2) / 3 = 4 tables.
    round.share = (kTableCount + servers - 1) / servers;
    // A server already holding more than its share claims none this round and keeps what it
    // renewed.
    const int wanted = round.share - static_cast<int>(round.held.size());
    if (wanted > 0) {
        // Two servers may pick the same table: the update's condition is checked again on the
        // row as the other left it, so only one of them has it.
        if (!Run(query,
                 WithNow(
                     QStringLiteral(
                         "INSERT INTO table_leases (table_no, owner, host, port, expires_ms) "
                         "SELECT t, CAST(? AS TEXT), CAST(? AS TEXT), t + CAST(? AS INTEGER), "
                         "%NOW% + CAST(? AS BIGINT) FROM generate_series(1, %1) AS t "
                         "WHERE NOT EXISTS (SELECT 1 FROM table_leases l WHERE l.table_no = t AND "
                         "l.expires_ms >= %NOW%) ORDER BY t LIMIT CAST(? AS INTEGER) "
                         "ON CONFLICT (table_no) DO UPDATE SET owner = EXCLUDED.owner, "
                         "host = EXCLUDED.host, port = EXCLUDED.port, expires_ms = "
                         "EXCLUDED.expires_ms "
                         "WHERE table_leases.expires_ms < %NOW% RETURNING table_no")
                         .arg(kTableCount)),
                 {owner_, host_, base_, leaseMs_, wanted}))
            return std::nullopt;
        // Only rows inserted, or taken over from an expired lease, come back, so a lost race adds
        // nothing. Each port is table_no plus base: base 7000 puts table 3 on 7003.
        while (query.next())
            round.held.push_back(query.value(0).toInt());
        // Renewed and newly claimed tables arrive in two batches, so the list is sorted once both
        // are in.
        std::sort(round.held.begin(), round.held.end());
    }
    return round;
}

bool TableLeases::Release(int table) {
    if (owner_.isEmpty()) return true;
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    // False when the connection is closed or the delete fails; a table held by another owner is
    // left alone.
    return db.isOpen() &&
           Run(query, QStringLiteral("DELETE FROM table_leases WHERE table_no = ? AND owner = ?"),
               {table, owner_});
}

void TableLeases::ReleaseAll() {
    if (owner_.isEmpty()) return;
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    if (!db.isOpen()) return;
    // Results are not checked: leases and the announcement count as gone anyway once their expiry
    // passes.
    Run(query, QStringLiteral("DELETE FROM table_leases WHERE owner = ?"), {owner_});
    Run(query, QStringLiteral("DELETE FROM table_hosts WHERE owner = ?"), {owner_});
}

std::optional<std::map<int, std::pair<QString, int>>> TableHolders(ClubDatabase& database) {
    std::map<int, std::pair<QString, int>> holders;
    // SQLite keeps no leases, so the map is empty.
    if (database.IsSqlite()) return holders;
    QSqlDatabase db = database.Connection();
    QSqlQuery query(db);
    if (!db.isOpen() ||
        !Run(query, QStringLiteral("SELECT table_no, host, port FROM table_leases")))
        return std::nullopt;
    while (query.next())
        holders[query.value(0).toInt()] = {query.value(1).toString(), query.value(2).toInt()};
    return holders;
}

QString LeaseFence() {
    // Meant to be embedded in a statement with the table and owner bound. It yields a row only
    // while that owner holds the lease, and FOR SHARE locks that row so no other transaction can
    // update or delete it until this one ends.
    return QStringLiteral("(SELECT 1 FROM table_leases WHERE table_no = CAST(? AS INTEGER) AND "
                          "owner = CAST(? AS TEXT) FOR SHARE)");
}

} // namespace zorvan::club
