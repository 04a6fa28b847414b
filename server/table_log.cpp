#include "server/table_log.h"

#include <QVariant>

namespace zorvan::club {

std::optional<qint64> TableLog::Begin(const RunStart& start) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("INSERT INTO table_runs (table_no, account1, account2, token1, token2, "
                            "started_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
             {start.table, start.accounts[1], start.accounts[2], start.tokens[1], start.tokens[2],
              start.started}) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

bool TableLog::Append(qint64 run, int seq, const LoggedStep& step) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return false;
    QSqlQuery query(db);
    return Run(
        query,
        QStringLiteral(
            "INSERT INTO table_steps (run_id, seq, seat, at_ms, frame) VALUES (?, ?, ?, ?, ?)"),
        {run, seq, step.seat, QDateTime::currentMSecsSinceEpoch(),
         QByteArray::fromStdString(step.frame)});
}

std::optional<std::vector<LoggedRun>> TableLog::Open() {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Run(query, QStringLiteral("SELECT id, table_no, account1, account2, token1, token2, "
                                   "started_at FROM table_runs WHERE ended = 0 ORDER BY id")))
        return std::nullopt;
    std::vector<LoggedRun> runs;
    while (query.next()) {
        LoggedRun run;
        run.id = query.value(0).toLongLong();
        run.start.table = query.value(1).toInt();
        run.start.accounts = {0, query.value(2).toLongLong(), query.value(3).toLongLong()};
        run.start.tokens = {QString(), query.value(4).toString(), query.value(5).toString()};
        run.start.started = query.value(6).toDateTime();
        run.start.started.setTimeSpec(Qt::UTC);
        runs.push_back(std::move(run));
    }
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

bool TableLog::Abandon(qint64 run) {
    QSqlDatabase db = database_.Connection();
    QSqlQuery query(db);
    return db.isOpen() &&
           Run(query, QStringLiteral("UPDATE table_runs SET ended = 1 WHERE id = ?"), {run});
}

std::optional<TableRun> Rebuild(const LoggedRun& run) {
    TableRun rebuilt(run.start.table);
    for (const LoggedStep& step : run.steps)
        if (!rebuilt.Replay(step)) return std::nullopt;
    return rebuilt;
}

} // namespace zorvan::club
