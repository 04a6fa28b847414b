/*
 * Writes the match step log to the database and reads it back. Begin inserts a run and returns its
 * id, Append adds the run's numbered steps, Open reads back the runs not yet ended with their
 * steps, and Abandon marks a run ended. With an owner set, Begin and Append put the lease check
 * inside the INSERT itself, so a writer that no longer holds the table's lease adds nothing;
 * without one, plain inserts are used. Rebuild turns a run read by Open back into a live match by
 * replaying its steps through a fresh TableRun. Each method takes its connection anew and treats a
 * closed one as failure.
 */
#include "server/table_log.h"

#include "server/table_leases.h"

#include <QVariant>

namespace zorvan::club {

std::optional<qint64> TableLog::Begin(const RunStart& start) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    // The six values follow the column order of the insert; accounts and tokens are read at seats
    // 1 and 2, and index 0 is not written.
    const QVariantList values = {start.table,     start.accounts[1], start.accounts[2],
                                 start.tokens[1], start.tokens[2],   start.started};
    // In the leased form the SELECT reads from LeaseFence, which yields its one row only while the
    // owner holds the table, so otherwise nothing is inserted and RETURNING gives no id. The
    // fence's two parameters come after the six values, the table first and the owner second, as
    // LeaseFence expects.
    const bool begun =
        owner_.isEmpty()
            ? Run(query,
                  QStringLiteral("INSERT INTO table_runs (table_no, account1, account2, token1, "
                                 "token2, started_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
                  values)
            : Run(query,
                  QStringLiteral(
                      "INSERT INTO table_runs (table_no, account1, account2, token1, "
                      "token2, started_at) SELECT CAST(? AS INTEGER), CAST(? AS BIGINT), "
                      "CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS TEXT), "
                      "CAST(? AS TIMESTAMP) FROM ") +
                      LeaseFence() + QStringLiteral(" AS lease RETURNING id"),
                  values + QVariantList{start.table, owner_});
    // When the fence refuses the run, the statement succeeds but returns no row, so the caller
    // gets none just as on a database failure.
    if (!begun || !query.next()) return std::nullopt;
    return query.value(0).toLongLong();
}

StepWrite TableLog::Append(qint64 run, int seq, const LoggedStep& step) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return StepWrite::kFailed;
    QSqlQuery query(db);
    // at_ms is the time of writing, not of the step itself. The run id is bound after these values
    // because it fills the last placeholder in both statements.
    const QVariantList values = {seq, step.seat, QDateTime::currentMSecsSinceEpoch(),
                                 QByteArray::fromStdString(step.frame)};
    if (owner_.isEmpty())
        return Run(query,
                   QStringLiteral("INSERT INTO table_steps (seq, seat, at_ms, frame, run_id) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   values + QVariantList{run})
                   ? StepWrite::kWritten
                   : StepWrite::kFailed;
    // The lease row stays the owner's until the step is in: a server taking the table over reads
    // the log only after it.
    if (!Run(query,
             QStringLiteral(
                 "INSERT INTO table_steps (seq, seat, at_ms, frame, run_id) SELECT "
                 "CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS BYTEA), "
                 "r.id FROM table_runs r JOIN table_leases l ON l.table_no = r.table_no "
                 "WHERE r.id = CAST(? AS BIGINT) AND l.owner = CAST(? AS TEXT) FOR SHARE OF l"),
             values + QVariantList{run, owner_}))
        return StepWrite::kFailed;
    // The statement succeeded, so zero rows means the join found no run with this id whose table's
    // lease names this owner. That is reported as kNotHeld, apart from kFailed.
    return query.numRowsAffected() == 1 ? StepWrite::kWritten : StepWrite::kNotHeld;
}

std::optional<std::vector<LoggedRun>> TableLog::Open(int table) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The table is bound twice so that 0 matches every table. ORDER BY id returns the runs in the
    // order they began.
    if (!Run(query,
             QStringLiteral(
                 "SELECT id, table_no, account1, account2, token1, token2, started_at "
                 "FROM table_runs WHERE ended = 0 AND (? = 0 OR table_no = ?) ORDER BY id"),
             {table, table}))
        return std::nullopt;
    // All runs are read before any step query, because the step queries reuse the same query
    // object and would discard the unread run rows.
    std::vector<LoggedRun> runs;
    while (query.next()) {
        LoggedRun run;
        run.id = query.value(0).toLongLong();
        run.start.table = query.value(1).toInt();
        // Index 0 is filled with a dummy value so that seats 1 and 2 index the arrays directly.
        run.start.accounts = {0, query.value(2).toLongLong(), query.value(3).toLongLong()};
        run.start.tokens = {QString(), query.value(4).toString(), query.value(5).toString()};
        run.start.started = query.value(6).toDateTime();
        // The stored timestamp is marked as UTC without converting it.
        run.start.started.setTimeSpec(Qt::UTC);
        runs.push_back(std::move(run));
    }
    // One failed step query drops the whole result, so no run is returned with only part of its
    // steps.
    for (LoggedRun& run : runs) {
        if (!Run(
                query,
                QStringLiteral("SELECT seat, frame FROM table_steps WHERE run_id = ? ORDER BY seq"),
                {run.id}))
            return std::nullopt;
        while (query.next())
            run.steps.push_back(
                {query.value(0).toInt(), query.value(1).toByteArray().toStdString()});
    }
    return runs;
}

// Setting ended = 1 takes the run out of Open's results; no lease check is made here.
bool TableLog::Abandon(qint64 run) {
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    return db.isOpen() &&
           Run(query, QStringLiteral("UPDATE table_runs SET ended = 1 WHERE id = ?"), {run});
}

// A fresh TableRun for the same table is fed the steps in order. The first step that Replay
// refuses discards the whole match, so a rebuilt match either matches its log completely or does
// not exist.
std::optional<TableRun> Rebuild(const LoggedRun& run) {
    TableRun rebuilt(run.start.table);
    for (const LoggedStep& step : run.steps)
        if (!rebuilt.Replay(step)) return std::nullopt;
    return rebuilt;
}

} // namespace zorvan::club
