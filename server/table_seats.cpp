/*
 * Keeps the seat claims of the tournament tables in table_seats: one row per table and seat,
 * holding its account, address, random token, time taken and a connected flag. Take grants a seat
 * and returns its token. Connect turns a token into the seat's account once and marks the seat
 * connected. Leave, Free, Clear and DropStale remove rows. Seats taken but not connected within
 * kConnectLimitMs are deleted before Take and Leave look at the table. Tokens and Records read the
 * seats back, Records as one text line per seat. The methods that read and then write run inside a
 * WriteTransaction and fail as soon as any statement fails.
 */
#include "server/table_seats.h"

#include "game/table_frames.h"
#include "server/club_form.h"

#include <QRandomGenerator>

#include <vector>

namespace zorvan::club {

namespace {

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString NewToken() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < kTableTokenSize; ++i)
        token += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(62)]);
    return token;
}

// Unconnected seats older than the connect limit go first, so that a stale seat never refuses.
bool DropStaleSeats(QSqlQuery& query) {
    // A seat that is connected is never dropped here; an unconnected one goes once it was taken
    // more than the limit ago.
    return Run(query,
               QStringLiteral("DELETE FROM table_seats WHERE connected = 0 AND taken_ms < ?"),
               {NowMs() - kConnectLimitMs});
}

} // namespace

// A seat stays only if kept holds the same token for it; every other row of the table is deleted.
// For example, with kept {1: "abc"}, seat 1 with token "abc" stays, while seat 1 with any other
// token and seat 2 are both removed.
bool TableSeats::Clear(int table, const std::map<int, QString>& kept) {
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    if (!db.isOpen()) return false;
    WriteTransaction transaction(database_, db);
    if (!transaction.Began() ||
        !Run(query, QStringLiteral("SELECT seat, token FROM table_seats WHERE table_no = ?"),
             {table}))
        return false;
    std::vector<int> gone;
    while (query.next()) {
        const auto held = kept.find(query.value(0).toInt());
        if (held == kept.end() || held->second != query.value(1).toString())
            gone.push_back(query.value(0).toInt());
    }
    // The query is finished before the deletes because the same object runs them.
    query.finish();
    for (const int seat : gone)
        if (!Run(query, QStringLiteral("DELETE FROM table_seats WHERE table_no = ? AND seat = ?"),
                 {table, seat}))
            return false;
    return transaction.Commit();
}

SeatAnswer TableSeats::Take(const SeatClaim& claim, QString* token) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return SeatAnswer::kFailed;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    if (!transaction.Began() || !DropStaleSeats(query) ||
        !Run(query,
             QStringLiteral(
                 "SELECT seat, account_id, address, token FROM table_seats WHERE table_no = ?"),
             {claim.table}))
        return SeatAnswer::kFailed;
    // Holds the address of any row other than the claimed seat, which is the other seat of the
    // table.
    std::optional<QString> firstAddress;
    while (query.next()) {
        if (query.value(0).toInt() == claim.seat) {
            // The claimed seat already has a row. It is handed back only to the same account
            // asking for a hand-back, and then its existing token is returned with nothing
            // written.
            if (!claim.handBack || query.value(1).toLongLong() != claim.account)
                return SeatAnswer::kTaken;
            *token = query.value(3).toString();
            return SeatAnswer::kOk;
        }
        firstAddress = query.value(2).toString();
    }
    // Seat 2 can be taken only once the other seat is taken, and not from the same address unless
    // the claim allows it.
    if (claim.seat == 2 &&
        (!firstAddress || (!claim.sameAddressAllowed && *firstAddress == claim.address)))
        return SeatAnswer::kRefused;
    // An account may hold only one seat across all tables.
    if (!Run(query, QStringLiteral("SELECT 1 FROM table_seats WHERE account_id = ?"),
             {claim.account}))
        return SeatAnswer::kFailed;
    if (query.next()) return SeatAnswer::kRefused;
    *token = NewToken();
    if (!Run(query,
             QStringLiteral("INSERT INTO table_seats (table_no, seat, account_id, address, token, "
                            "taken_ms) VALUES (?, ?, ?, ?, ?, ?)"),
             {claim.table, claim.seat, claim.account, claim.address, *token, NowMs()}) ||
        !transaction.Commit())
        return SeatAnswer::kFailed;
    return SeatAnswer::kOk;
}

SeatAnswer TableSeats::Leave(int table, int seat, qint64 account) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return SeatAnswer::kFailed;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    // Somebody else's seat only when it is stale: nobody may empty a seat that is played.
    if (!transaction.Began() || !DropStaleSeats(query) ||
        !Run(query,
             QStringLiteral("DELETE FROM table_seats WHERE table_no = ? AND seat = ? AND "
                            "account_id = ?"),
             {table, seat, account}) ||
        !Run(query, QStringLiteral("SELECT 1 FROM table_seats WHERE table_no = ? AND seat = ?"),
             {table, seat}))
        return SeatAnswer::kFailed;
    const bool held = query.next();
    query.finish();
    if (!transaction.Commit()) return SeatAnswer::kFailed;
    return held ? SeatAnswer::kRefused : SeatAnswer::kOk;
}

std::optional<qint64> TableSeats::Connect(int table, int seat, std::string_view token) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    const QString text = QString::fromLatin1(token.data(), static_cast<qsizetype>(token.size()));
    // Requiring connected = 0 makes a token good for one connection only; a second connect with
    // the same token finds no row.
    if (!transaction.Began() ||
        !Run(query,
             QStringLiteral("SELECT account_id FROM table_seats WHERE table_no = ? AND seat = ? "
                            "AND token = ? AND connected = 0"),
             {table, seat, text}) ||
        !query.next())
        return std::nullopt;
    const qint64 account = query.value(0).toLongLong();
    query.finish();
    if (!Run(query,
             QStringLiteral("UPDATE table_seats SET connected = 1 WHERE table_no = ? AND seat = ?"),
             {table, seat}) ||
        !transaction.Commit())
        return std::nullopt;
    return account;
}

void TableSeats::Free(int table, int seat, const QString& token) {
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    // The token must match, so a seat that has since been taken again under a new token stays.
    if (db.isOpen())
        Run(query,
            QStringLiteral("DELETE FROM table_seats WHERE table_no = ? AND seat = ? AND token = ?"),
            {table, seat, token});
}

void TableSeats::DropStale() {
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    if (db.isOpen()) DropStaleSeats(query);
}

// Covers every table, keyed by table and seat.
std::optional<std::map<std::pair<int, int>, QString>> TableSeats::Tokens() {
    std::map<std::pair<int, int>, QString> tokens;
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    if (!db.isOpen() ||
        !Run(query, QStringLiteral("SELECT table_no, seat, token FROM table_seats")))
        return std::nullopt;
    while (query.next())
        tokens[{query.value(0).toInt(), query.value(1).toInt()}] = query.value(2).toString();
    return tokens;
}

std::optional<std::map<std::pair<int, int>, QString>> TableSeats::Records(int table) {
    std::map<std::pair<int, int>, QString> records;
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    // The inner join with accounts lists a seat only if its account exists. The left join gives
    // zeros for score, kon and rating when the account has no tournament row. A table of 0 selects
    // every table.
    if (!db.isOpen() ||
        !Run(query,
             QStringLiteral(
                 "SELECT s.table_no, s.seat, a.nick, COALESCE(t.score, 0), COALESCE(t.kon, 0), "
                 "COALESCE(t.rating, 0), a.country_key, a.city, a.sex, s.address "
                 "FROM table_seats s JOIN accounts a ON a.id = s.account_id "
                 "LEFT JOIN tournament_players t ON t.account_id = s.account_id "
                 "WHERE ? = 0 OR s.table_no = ?"),
             {table, table}))
        return std::nullopt;
    // Each line holds eight space-separated fields; the nick, country key, city, sex and address
    // go through Wire.
    while (query.next())
        records[{query.value(0).toInt(), query.value(1).toInt()}] =
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(Wire(query.value(2).toString()))
                .arg(query.value(3).toLongLong())
                .arg(query.value(4).toLongLong())
                .arg(query.value(5).toLongLong())
                .arg(Wire(query.value(6).toString()), Wire(query.value(7).toString()),
                     Wire(query.value(8).toString()), Wire(query.value(9).toString()));
    return records;
}

} // namespace zorvan::club
