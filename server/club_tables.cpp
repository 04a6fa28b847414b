// The web part of the online tables: the seats, the table list and the tournament's reads.
#include "server/club_families.h"
#include "server/table_leases.h"
#include "server/table_ports.h"

namespace zorvan::club {

namespace {
// The record of an empty seat, in the same eight fields as a held one.
const QString kEmptySeat = QStringLiteral("X 0 0 0 X X X X");
} // namespace

ClubReply TableService::Answer(const services::RequestKind& kind, const Form& form,
                               const QString& address) {
    using services::Request;
    if (kind.request == Request::kTournamentRating || kind.request == Request::kTournamentTop ||
        kind.request == Request::kTournamentPlace)
        return TournamentRead(kind, form);
    // Every table request except the tournament reads carries gid 60.
    const auto gid = form.Integer("gid");
    if (!gid || *gid != 60) return Bad();
    const auto table = form.Integer("num");
    // A valid table number lies in 1..kTableCount; the list and the server info do not need one.
    const bool tableNumber = table && *table >= 1 && *table <= kTableCount;
    if (kind.request == Request::kTableList) {
        // Seat records are keyed by (table, seat); holders map a table to its hosting host and
        // port.
        const auto records = seats_.Records();
        const auto holders = TableHolders(database_);
        if (!records || !holders) return Bad(500);
        QString text;
        for (int t = 1; t <= kTableCount; ++t) {
            const auto first = records->find({t, 1}), second = records->find({t, 2});
            // The number of free seats at a table, from 0 to 2.
            const int free = (first == records->end()) + (second == records->end());
            // Each table where it is hosted: the server that holds it, live or last known.
            const auto holder = holders->find(t);
            const bool held = holder != holders->end();
            // One line per table: "$t host port free 0 # seat1 seat2*". The port is the holder's
            // port, or tableBase + t, so tableBase 7000 at table 3 gives 7003.
            text += QStringLiteral("$%1 %2 %3 %4 0 # %5 %6*")
                        .arg(t)
                        .arg(Wire(held ? holder->second.first : options_.tableHost))
                        .arg(held ? holder->second.second : options_.tableBase + t)
                        .arg(free)
                        .arg(first == records->end() ? kEmptySeat : first->second,
                             second == records->end() ? kEmptySeat : second->second);
        }
        return Text(text);
    }
    if (kind.request == Request::kTableServerInfo) {
        const auto holders = TableHolders(database_);
        if (!holders) return Bad(500);
        const QString state =
            options_.tableBase > 0 || !holders->empty() ? QStringLiteral("Y") : QStringLiteral("N");
        return Text(QStringLiteral("$%1 %2").arg(state, Wire(options_.welcome)));
    }
    // The seat number comes from the request's classification, not from a form field.
    const int seat = kind.seat;
    if (kind.request == Request::kReadSeat) {
        if (!tableNumber) return Bad();
        const auto records = seats_.Records(static_cast<int>(*table));
        if (!records) return Bad(500);
        const auto held = records->find({static_cast<int>(*table), seat});
        // A seat without a record reads as kEmptySeat.
        return Text(QLatin1Char('$') + (held == records->end() ? kEmptySeat : held->second));
    }
    if (kind.request == Request::kTakeSeat) {
        if (!tableNumber) return Bad();
        return SetSeat(form, static_cast<int>(*table), seat, address);
    }
    return Bad();
}

// Only the nick and password count: the rest of the client's record comes from the database
// and the connection, so nobody sits as somebody else or shows a rating of his own making.
ClubReply TableService::SetSeat(const Form& form, int table, int seat, const QString& address) {
    // can 1 takes the seat; 0 and 2 leave it; any other value is refused.
    const auto can = form.Integer("can");
    const std::string nickField = "nick" + std::to_string(seat);
    if (!can || *can < 0 || *can > 2 || !form.Text(nickField) || !form.Text("pw")) return Bad();
    QSqlDatabase db;
    Account account;
    // The nick is read from the seat's own field, so seat 2 signs in with "nick2".
    if (auto refused = auth_.SignIn(form, address, &db, &account, nickField)) return *refused;
    if (*can != 1) {
        switch (seats_.Leave(table, seat, account.id)) {
        case SeatAnswer::kOk:
            return Marker("ok");
        case SeatAnswer::kRefused:
            return Marker("no");
        default:
            return Bad(500);
        }
    }
    // A server without table ports seats someone only at a table that some holder hosts; otherwise
    // the answer is "no".
    if (options_.tableBase == 0) {
        const auto holders = TableHolders(database_);
        if (!holders) return Bad(500);
        if (!holders->count(table)) return Marker("no");
    }
    SeatClaim claim{table,
                    seat,
                    account.id,
                    address,
                    options_.tableHost == QLatin1String("127.0.0.1"),
                    options_.seatsHeld};
    QString token;
    // On success, the reply carries the token as "ok$token"; a seat held by someone else answers
    // "is".
    switch (seats_.Take(claim, &token)) {
    case SeatAnswer::kOk:
        return Text(QStringLiteral("ok$") + token);
    case SeatAnswer::kTaken:
        return Marker("is");
    case SeatAnswer::kRefused:
        return Marker("no");
    default:
        return Bad(500);
    }
}

namespace {

struct TournamentValue {
    // Each entry links a request letter to its tournament_players column and to the form field
    // that carries the caller's own value.
    char letter;        // in the request names: top10<letter>60, place<letter>60
    const char* column; // of tournament_players
    const char* own;    // the own value's field in the place request
};
constexpr TournamentValue kTournamentValues[] = {
    {'s', "score", "score1"}, {'r', "rating", "rating1"}, {'k', "kon", "kon1"}};

} // namespace

// The tournament's own rating, top ten and places: none of them carries a gid.
ClubReply TableService::TournamentRead(const services::RequestKind& kind, const Form& form) {
    using services::Request;
    const bool ownRating = kind.request == Request::kTournamentRating;
    const TournamentValue* top = nullptr;
    const TournamentValue* place = nullptr;
    // The letter from the request picks the entry: the top request fills top, and every other read
    // fills place.
    for (const TournamentValue& value : kTournamentValues) {
        if (value.letter != kind.value) continue;
        (kind.request == Request::kTournamentTop ? top : place) = &value;
    }
    // An unknown letter on a top or place request is refused.
    if (!ownRating && !top && !place) return Bad();
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    if (ownRating) {
        const auto nick = form.Text("nick");
        if (!nick) return Bad();
        // The LEFT JOIN keeps an account with no tournament row, whose NULL values read as "$0 0
        // 0"; an unknown nick answers "no".
        if (!Run(query,
                 QStringLiteral("SELECT t.score, t.rating, t.kon FROM accounts a LEFT JOIN "
                                "tournament_players t ON t.account_id = a.id WHERE a.nick_key = ?"),
                 {NickKey(*nick)}))
            return Bad(500);
        if (!query.next()) return Marker("no");
        return Text(QStringLiteral("$%1 %2 %3")
                        .arg(query.value(0).toLongLong())
                        .arg(query.value(1).toLongLong())
                        .arg(query.value(2).toLongLong()));
    }
    // The column always comes from kTournamentValues, so only one of its three names is ever
    // joined into the SQL.
    const QString column = QLatin1String(top ? top->column : place->column);
    if (top) {
        // Only players with kon of at least 1 are ranked; equal values fall to the lower account
        // id.
        if (!Run(query, QStringLiteral("SELECT a.nick, a.city, a.country_code, a.sex, t.") +
                            column +
                            QStringLiteral(" FROM tournament_players t JOIN accounts a ON a.id = "
                                           "t.account_id WHERE t.kon >= 1 ORDER BY t.") +
                            column + QStringLiteral(" DESC, a.id LIMIT 10")))
            return Bad(500);
        QString text;
        for (int rank = 1; query.next(); ++rank)
            text += QStringLiteral("$%1 %2 %3 %4 %5 %6*")
                        .arg(rank)
                        .arg(Wire(query.value(0).toString()), Wire(query.value(1).toString()),
                             Wire(query.value(2).toString()), Wire(query.value(3).toString()))
                        .arg(query.value(4).toLongLong());
        return Text(text);
    }
    // The place is the count of players strictly above the caller's value, plus one: with 70, 60
    // and 50 and an own value of 50, the place is 3.
    const auto own = form.Integer(place->own);
    if (!own) return Bad();
    if (!Run(query,
             QStringLiteral("SELECT COUNT(*) FROM tournament_players WHERE kon >= 1 AND ") +
                 column + QStringLiteral(" > ?"),
             {static_cast<qlonglong>(*own)}) ||
        !query.next())
        return Bad(500);
    return Text(QStringLiteral("$%1").arg(query.value(0).toLongLong() + 1));
}

} // namespace zorvan::club
