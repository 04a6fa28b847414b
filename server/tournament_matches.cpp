/*
 * Records a finished table match in one write transaction. When the match names an owner, the
 * lease fence query for the table and owner must return a row, or nothing is written. The match
 * row goes in next, then its step-log run is marked ended. For each seat the result is booked into
 * tournament_players and that seat's row is deleted. Any failed statement returns false before
 * Commit, so changes are committed only when every step has succeeded.
 */
#include "server/tournament_matches.h"

#include "server/table_leases.h"
#include "server/tournament_rating.h"

#include <QVariant>

namespace zorvan::club {

namespace {

// Maps each ending to the reason text stored in tournament_matches; a value outside the four cases
// falls through to "played".
const char* EndingText(MatchEnding ending) {
    switch (ending) {
    case MatchEnding::kPlayed:
        return "played";
    case MatchEnding::kLeft:
        return "left";
    case MatchEnding::kTimeOut:
        return "timeout";
    case MatchEnding::kIllegal:
        return "illegal";
    }
    return "played";
}

// A player with no row starts from zero. The result and one match are added, the rating is
// recomputed and the row is updated or inserted. Example: score 300 over 3 matches plus 120 gives
// score 420, kon 4 and rating TournamentRating(420, 4) = 105.
bool BookResult(QSqlQuery& query, qint64 account, long long result, const QVariant& now) {
    if (!Run(query,
             QStringLiteral("SELECT score, kon FROM tournament_players WHERE account_id = ?"),
             {account}))
        return false;
    const bool known = query.next();
    const long long score = (known ? query.value(0).toLongLong() : 0) + result;
    const long long kon = (known ? query.value(1).toLongLong() : 0) + 1;
    const long long rating = TournamentRating(score, kon);
    query.finish();
    return Run(query,
               known ? QStringLiteral("UPDATE tournament_players SET score = ?, kon = ?, rating = "
                                      "?, updated_at = ? WHERE account_id = ?")
                     : QStringLiteral("INSERT INTO tournament_players (score, kon, rating, "
                                      "updated_at, account_id) VALUES (?, ?, ?, ?, ?)"),
               {static_cast<qlonglong>(score), static_cast<qlonglong>(kon),
                static_cast<qlonglong>(rating), now, account});
}

} // namespace

bool RecordTableMatch(ClubDatabase& database, const TableMatch& match) {
    QSqlDatabase db = database.Connection();
    if (!db.isOpen()) return false;
    // A forfeiting seat loses the penalty: totals 150 and 90 with seat 2 forfeiting give results
    // 150 and -110.
    const std::array<long long, 3> results = MatchResults(match.totals, match.loser);
    const QVariant now = QDateTime::currentDateTimeUtc();
    WriteTransaction transaction(database, db);
    QSqlQuery query(db);
    if (!transaction.Began()) return false;
    // A server that lost the table meanwhile must not end a match another server goes on with.
    if (!match.owner.isEmpty() &&
        (!Run(query, QStringLiteral("SELECT 1 FROM ") + LeaseFence() + QStringLiteral(" AS lease"),
              {match.table, match.owner}) ||
         !query.next()))
        return false;
    query.finish();
    // A match with no loser is stored as "complete" with a NULL loser seat; a zero run id is
    // stored as NULL.
    if (!Run(query,
             QStringLiteral(
                 "INSERT INTO tournament_matches (table_no, account1, account2, outcome, "
                 "loser_seat, reason, deals, total1, total2, result1, result2, started_at, "
                 "ended_at, run_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {match.table, match.accounts[1], match.accounts[2],
              QString::fromLatin1(match.loser ? "forfeit" : "complete"),
              match.loser ? QVariant(match.loser) : QVariant(),
              QString::fromLatin1(EndingText(match.ending)), match.deals, match.totals[1],
              match.totals[2], static_cast<qlonglong>(results[1]),
              static_cast<qlonglong>(results[2]), match.started, now,
              match.run ? QVariant(match.run) : QVariant()}))
        return false;
    // The run ends with its record: a restarted server does not take it up again.
    if (match.run &&
        !Run(query, QStringLiteral("UPDATE table_runs SET ended = 1 WHERE id = ?"), {match.run}))
        return false;
    // The DELETE also matches the recorded token, so it frees only the seat row that this match
    // held.
    for (int seat = 1; seat <= 2; ++seat)
        if (!BookResult(query, match.accounts[seat], results[seat], now) ||
            !Run(query,
                 QStringLiteral(
                     "DELETE FROM table_seats WHERE table_no = ? AND seat = ? AND token = ?"),
                 {match.table, seat, match.tokens[seat]}))
            return false;
    return transaction.Commit();
}

} // namespace zorvan::club
