/*
 * Keeps one Qt Sql connection per thread and per ClubDatabase object, opened lazily by
 * Connection() and named in thread-local storage that closes each connection when its thread ends.
 * Migrate() brings the schema up one script at a time, each inside a WriteTransaction that commits
 * or, on any early return, rolls back. Scripts are written once and adapted to SQLite or
 * PostgreSQL by Portable(). Run() prepares, binds, times and logs ordinary statements, while
 * Exec() runs unprepared ones such as BEGIN and COMMIT. On PostgreSQL each connection's driver is
 * mapped to the object's StatementWatch, which both helpers pass to a WatchedStatement.
 */
#include "server/club_database.h"

#include "server/pg_connection.h"
#include "server/server_events.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QThread>
#include <QThreadStorage>
#include <QVariant>

#include <chrono>
#include <map>

namespace zorvan::club {

namespace {

// Gives each ClubDatabase a distinct key into every thread's map of connection names, so two
// database objects on one thread never share a connection.
std::atomic<int> nextInstance{1};

// The names of this thread's connections, one per database object; removed when the thread ends.
// Kept in QThreadStorage, not thread_local: Qt ends it before QThread::wait() returns, so no
// worker still closes a connection while the program that waited for it is already exiting.
struct ThreadConnections {
    std::map<int, QString> names;
    // The statement watch of each PostgreSQL connection, by its driver (what a query knows).
    std::map<const QSqlDriver*, StatementWatch*> watches;
    // Closes and removes every connection this thread opened, for all database objects that did
    // not remove theirs earlier in their own destructor.
    ~ThreadConnections() {
        for (const auto& [instance, name] : names) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};
QThreadStorage<ThreadConnections> threadConnections;

// localData() creates the thread's empty entry on first use, so every thread starts with no
// connections.
std::map<int, QString>& ConnectionNames() {
    return threadConnections.localData().names;
}

// Yields nullptr for SQLite connections and for any driver not yet registered, since only Open()
// on PostgreSQL adds entries.
StatementWatch* WatchOf(const QSqlDriver* driver) {
    const auto& watches = threadConnections.localData().watches;
    const auto found = watches.find(driver);
    return found == watches.end() ? nullptr : found->second;
}

// A statement run as it stands (no prepared form: BEGIN and COMMIT cannot be prepared), watched.
bool Exec(QSqlQuery& query, const QString& sql) {
    // The watch object lives until the function returns, so it spans the whole exec; unlike Run(),
    // nothing is timed or logged here.
    const WatchedStatement watched(WatchOf(query.driver()), ConnectionSocket(query.driver()));
    return query.exec(sql);
}

// Shared by all objects and threads, so every connection name is new, for example "club-1-3" for
// instance 1's third connection overall.
std::atomic<int> nextConnection{1};

// Each step brings the schema from version i to i + 1. Types are kept portable; %ID% and %BLOB%
// are the only words that differ between SQLite and PostgreSQL.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE accounts (
  id %ID%,
  nick TEXT NOT NULL,
  nick_key TEXT NOT NULL UNIQUE,
  pw_hash %BLOB% NOT NULL,
  pw_salt %BLOB% NOT NULL,
  pw_iterations INTEGER NOT NULL,
  city TEXT NOT NULL,
  country_key TEXT NOT NULL,
  country_code TEXT NOT NULL,
  sex TEXT NOT NULL CHECK (sex IN ('M','W')),
  email TEXT NOT NULL,
  registered_on TEXT NOT NULL,
  r01 TEXT NOT NULL DEFAULT 'xxx', r02 TEXT NOT NULL DEFAULT 'xxx', r03 TEXT NOT NULL DEFAULT 'xxx',
  vels INTEGER NOT NULL DEFAULT 0 CHECK (vels >= 0),
  r05 INTEGER NOT NULL DEFAULT 0, r06 INTEGER NOT NULL DEFAULT 0,
  created_at TIMESTAMP NOT NULL, last_login_at TIMESTAMP
);
CREATE TABLE profiles (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  name1 TEXT NOT NULL, name2 TEXT NOT NULL, about TEXT NOT NULL, telephone TEXT NOT NULL,
  email_o TEXT NOT NULL, website TEXT NOT NULL, skype TEXT NOT NULL, ok TEXT NOT NULL,
  vk TEXT NOT NULL, telegram TEXT NOT NULL, facebook TEXT NOT NULL, twitter TEXT NOT NULL,
  instagram TEXT NOT NULL, youtube TEXT NOT NULL,
  updated_at TIMESTAMP NOT NULL
);
CREATE TABLE avatars (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  jpeg %BLOB% NOT NULL, updated_at TIMESTAMP NOT NULL
);
CREATE TABLE vels_ledger (
  id %ID%,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL CHECK (reason IN ('transfer','reward','admin')),
  counterpart_id INTEGER REFERENCES accounts(id),
  ref TEXT, created_at TIMESTAMP NOT NULL
);
CREATE INDEX vels_ledger_account ON vels_ledger (account_id);
CREATE TABLE game_records (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  game_code TEXT NOT NULL,
  kon INTEGER NOT NULL DEFAULT 0, best INTEGER NOT NULL DEFAULT 0, rating REAL NOT NULL DEFAULT 0,
  sessions INTEGER NOT NULL DEFAULT 0,
  konl INTEGER NOT NULL DEFAULT 0 CHECK (konl BETWEEN 0 AND 19),
  score INTEGER NOT NULL DEFAULT 0, r1 INTEGER NOT NULL DEFAULT 0, r2 TEXT NOT NULL DEFAULT '#',
  pending INTEGER NOT NULL DEFAULT 0,
  pre_kon INTEGER, pre_rating REAL, pre_konl INTEGER, pre_score INTEGER,
  unsubmitted_cycle_score INTEGER,
  version INTEGER NOT NULL DEFAULT 0,
  updated_at TIMESTAMP NOT NULL,
  PRIMARY KEY (account_id, game_code)
);
CREATE INDEX game_records_rank ON game_records (game_code, rating, kon);
)sql",
    R"sql(
CREATE TABLE world_records (
  rid %ID%,
  gid INTEGER NOT NULL CHECK (gid IN (60, 100, 160, 360)),
  score INTEGER NOT NULL,
  nick TEXT NOT NULL, country TEXT NOT NULL, city TEXT NOT NULL,
  r07 TEXT NOT NULL, r08 TEXT NOT NULL, r09 TEXT NOT NULL, r10 TEXT NOT NULL,
  account_id INTEGER REFERENCES accounts(id),
  remote_addr TEXT NOT NULL, created_at TIMESTAMP NOT NULL
);
CREATE INDEX world_records_rank ON world_records (gid, score DESC, rid);
CREATE INDEX world_records_own ON world_records (gid, nick, city);
CREATE UNIQUE INDEX chat_numbers ON world_records (gid, score) WHERE gid = 100;
CREATE TABLE world_stats (
  gid INTEGER PRIMARY KEY,
  stat1 INTEGER NOT NULL DEFAULT 0, stat2 INTEGER NOT NULL DEFAULT 0, stat3 INTEGER NOT NULL DEFAULT 0,
  stat4 TEXT NOT NULL DEFAULT '#',
  x1 INTEGER NOT NULL DEFAULT 0, x2 INTEGER NOT NULL DEFAULT 0, x3 INTEGER NOT NULL DEFAULT 0,
  x4 INTEGER NOT NULL DEFAULT 0, x5 INTEGER NOT NULL DEFAULT 0, x6 INTEGER NOT NULL DEFAULT 0,
  x7 INTEGER NOT NULL DEFAULT 0, x8 INTEGER NOT NULL DEFAULT 0, x9 INTEGER NOT NULL DEFAULT 0,
  x10 INTEGER NOT NULL DEFAULT 0, x11 INTEGER NOT NULL DEFAULT 0, x12 INTEGER NOT NULL DEFAULT 0,
  staty INTEGER NOT NULL DEFAULT 0, statz TEXT NOT NULL DEFAULT '#'
);
INSERT INTO world_stats (gid) VALUES (60);
)sql",
    R"sql(
CREATE TABLE tournament_players (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
  score INTEGER NOT NULL DEFAULT 0, kon INTEGER NOT NULL DEFAULT 0, rating INTEGER NOT NULL DEFAULT 0,
  updated_at TIMESTAMP NOT NULL
);
)sql",
    R"sql(
CREATE TABLE table_seats (
  table_no INTEGER NOT NULL CHECK (table_no BETWEEN 1 AND 10),
  seat INTEGER NOT NULL CHECK (seat IN (1, 2)),
  account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id),
  address TEXT NOT NULL,
  token TEXT NOT NULL,
  taken_ms BIGINT NOT NULL,
  connected INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (table_no, seat)
);
CREATE TABLE tournament_matches (
  id %ID%,
  table_no INTEGER NOT NULL,
  account1 INTEGER NOT NULL REFERENCES accounts(id),
  account2 INTEGER NOT NULL REFERENCES accounts(id),
  outcome TEXT NOT NULL CHECK (outcome IN ('complete', 'forfeit')),
  loser_seat INTEGER CHECK (loser_seat IN (1, 2)),
  reason TEXT NOT NULL CHECK (reason IN ('played', 'left', 'timeout', 'illegal')),
  deals INTEGER NOT NULL,
  total1 INTEGER NOT NULL, total2 INTEGER NOT NULL,
  result1 INTEGER NOT NULL, result2 INTEGER NOT NULL,
  started_at TIMESTAMP NOT NULL, ended_at TIMESTAMP NOT NULL
);
CREATE INDEX tournament_matches_players ON tournament_matches (account1, account2);
)sql",
    // The step log: a table's match from its first deal, every step in the order the table took
    // it, so that a restarted server can rebuild the match. The record of a logged match names
    // its run once.
    R"sql(
CREATE TABLE table_runs (
  id %ID%,
  table_no INTEGER NOT NULL CHECK (table_no BETWEEN 1 AND 10),
  account1 INTEGER NOT NULL REFERENCES accounts(id),
  account2 INTEGER NOT NULL REFERENCES accounts(id),
  token1 TEXT NOT NULL, token2 TEXT NOT NULL,
  started_at TIMESTAMP NOT NULL,
  ended INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX table_runs_running ON table_runs (ended, table_no);
CREATE TABLE table_steps (
  run_id BIGINT NOT NULL REFERENCES table_runs(id),
  seq INTEGER NOT NULL,
  seat INTEGER NOT NULL CHECK (seat IN (0, 1, 2)),
  at_ms BIGINT NOT NULL,
  frame %BLOB% NOT NULL,
  PRIMARY KEY (run_id, seq)
);
ALTER TABLE tournament_matches ADD COLUMN run_id BIGINT REFERENCES table_runs(id);
CREATE UNIQUE INDEX tournament_matches_run ON tournament_matches (run_id);
)sql",
    // Which server hosts each table, and the servers that host tables, while their rows last.
    R"sql(
CREATE TABLE table_leases (
  table_no INTEGER PRIMARY KEY CHECK (table_no BETWEEN 1 AND 10),
  owner TEXT NOT NULL,
  host TEXT NOT NULL,
  port INTEGER NOT NULL,
  expires_ms BIGINT NOT NULL
);
CREATE TABLE table_hosts (owner TEXT PRIMARY KEY, expires_ms BIGINT NOT NULL);
)sql",
};

// For example, "id %ID%" becomes "id INTEGER PRIMARY KEY" on SQLite and "id BIGINT GENERATED BY
// DEFAULT AS IDENTITY PRIMARY KEY" on PostgreSQL.
QString Portable(QString sql, bool sqlite) {
    // Each placeholder is replaced everywhere it occurs in the script, so a script may use it any
    // number of times.
    sql.replace(QLatin1String("%ID%"),
                sqlite ? QLatin1String("INTEGER PRIMARY KEY")
                       : QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    sql.replace(QLatin1String("%BLOB%"), sqlite ? QLatin1String("BLOB") : QLatin1String("BYTEA"));
    // PostgreSQL's REAL has six digits: a rating kept in it would drift.
    if (!sqlite)
        sql.replace(QRegularExpression(QStringLiteral("\\bREAL\\b")),
                    QStringLiteral("DOUBLE PRECISION"));
    return sql;
}

} // namespace

// Values are bound by position to the ? marks in order. A failed prepare skips binding and exec
// but is still timed, and it is logged like a failed exec.
bool Run(QSqlQuery& query, const QString& sql, const QVariantList& values, Refusal refusal) {
    const auto start = std::chrono::steady_clock::now();
    // Looked up per call from the query's driver, so one Run() serves every connection and
    // database object.
    const WatchedStatement watched(WatchOf(query.driver()), ConnectionSocket(query.driver()));
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    // Reports seconds as a double: a statement of 12 ms is reported as 0.012.
    Events().Statement(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // With kExpected the failure is left to the caller, who reads query.lastError() itself.
    if (!done && refusal == Refusal::kLogged) LogRefusal(query.lastError().text());
    return done;
}

void LogRefusal(const QString& error) {
    qWarning("database: %s", qPrintable(error));
}

// instance_ is taken once here and is the key this object uses on every thread.
ClubDatabase::ClubDatabase(DatabaseSettings settings)
    : settings_(std::move(settings)), instance_(nextInstance++) {
    // The server's own statement time-out fires first; the watch is for a server that is stuck.
    if (!IsSqlite())
        watch_ = std::make_unique<StatementWatch>(settings_.timeoutSeconds * 1000 + 1000);
}

// Only the calling thread's connection is handled here; those of other threads stay until their
// threads end.
ClubDatabase::~ClubDatabase() {
    // The thread that ends the database (the main one) still has its driver: its connection goes
    // now, not at the thread's end after the application and its driver plugins are gone.
    std::map<int, QString>& names = ConnectionNames();
    const auto found = names.find(instance_);
    if (found == names.end()) return;
    const QString name = found->second;
    names.erase(found);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // Erased by driver before closing, so the thread's map keeps no pointer to this object's watch
    // once it is gone.
    threadConnections.localData().watches.erase(db.driver());
    db.close();
    // Dropping this copy before removeDatabase leaves no handle still using the connection when Qt
    // removes it.
    db = {};
    QSqlDatabase::removeDatabase(name);
}

// Three cases: a live open connection is returned as is; a known one that is closed or whose
// server side has gone is closed and reopened under the same name; an unknown one gets a new name
// and is opened.
QSqlDatabase ClubDatabase::Connection(QString* error) {
    std::map<int, QString>& names = ConnectionNames();
    auto found = names.find(instance_);
    if (found != names.end()) {
        QSqlDatabase db = QSqlDatabase::database(found->second, false);
        if (db.isOpen() && !ConnectionGone(db)) return db;
        db.close();
        if (db.open()) return db;
        if (error) *error = db.lastError().text();
        // The name stays in the map after a failed reopen, so the next call tries to open it
        // again.
        return {};
    }
    const QString name = QStringLiteral("club-%1-%2").arg(instance_).arg(nextConnection++);
    // Recorded before Open(), so if opening fails the next call takes the reopen path instead of
    // adding a second connection.
    names.emplace(instance_, name);
    return Open(name, error);
}

QSqlDatabase ClubDatabase::Open(const QString& name, QString* error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(settings_.driver, name);
    db.setDatabaseName(settings_.name);
    if (!IsSqlite()) {
        db.setHostName(settings_.host);
        if (settings_.port > 0) db.setPort(settings_.port);
        db.setUserName(settings_.user);
        db.setPassword(settings_.password);
        // With timeoutSeconds of 5 this gives connect_timeout=5 (seconds) and
        // statement_timeout=5000 (milliseconds).
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2'")
                                 .arg(settings_.timeoutSeconds)
                                 .arg(settings_.timeoutSeconds * 1000));
        // Registered before open, and kept across reopens because the driver stays the same.
        threadConnections.localData().watches[db.driver()] = watch_.get();
    } else {
        // A locked database is waited on for up to 10000 ms before a statement fails busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return {};
    }
    // WAL lets readers go on while a writer holds the lock. SQLite enforces REFERENCES only with
    // foreign_keys on, and the setting holds per connection, so it is set on each one opened.
    if (IsSqlite()) {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    return db;
}

// False when this thread has no connection for this object, it is closed, or its server side still
// answers; the name is kept, so the next Connection() reopens it.
bool ClubDatabase::DropGoneConnection() {
    const std::map<int, QString>& names = ConnectionNames();
    const auto found = names.find(instance_);
    if (found == names.end()) return false;
    QSqlDatabase db = QSqlDatabase::database(found->second, false);
    if (!db.isOpen() || !ConnectionGone(db)) return false;
    db.close();
    return true;
}

// Every step reads the schema's version inside its own write transaction, under a lock of the
// database on PostgreSQL: servers started together on one new database take the steps in turn,
// and each finds the steps the others took already done.
bool ClubDatabase::Migrate(QString* error) {
    // An invalid or unopened handle means Connection() has already filled in the error.
    QSqlDatabase db = Connection(error);
    if (!db.isValid() || !db.isOpen()) return false;
    const int latest = static_cast<int>(std::size(kMigrations));
    // Each MigrateStep applies at most one script; a new database with six scripts takes seven
    // steps, the last one only finding version 6 and setting done.
    for (bool done = false; !done;)
        if (!MigrateStep(db, latest, &done, error)) return false;
    return true;
}

bool ClubDatabase::MigrateStep(QSqlDatabase& db, int latest, bool* done, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // Every early return below leaves through the transaction's destructor, which rolls back the
    // partial step.
    WriteTransaction transaction(*this, db);
    if (!transaction.Began()) return fail(db.lastError().text());
    QSqlQuery query(db);
    // The key is the schema's: any number of this server's instances share it.
    if (!IsSqlite() && !Run(query, QStringLiteral("SELECT pg_advisory_xact_lock(60360)")))
        return fail(query.lastError().text());
    int version = 0;
    // No meta table means version 0: the first script creates meta itself.
    if (db.tables().contains(QStringLiteral("meta"))) {
        if (!Run(query, QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")))
            return fail(query.lastError().text());
        if (query.next()) version = query.value(0).toInt();
    }
    // A newer schema is refused, not touched: the rollback leaves it as it was.
    if (version > latest)
        return fail(QStringLiteral("the database has schema %1, newer than this server's %2")
                        .arg(version)
                        .arg(latest));
    if (version == latest) {
        *done = true;
        return transaction.Commit() || fail(db.lastError().text());
    }
    // The script index is the current version, so version 2 runs the third script and records 3.
    const QString script = Portable(QString::fromUtf8(kMigrations[version]), IsSqlite());
    // Statements are cut at every semicolon, so no script may hold one inside a literal or a
    // statement body.
    for (const QString& statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The text after the last semicolon is only whitespace and must not be run as a statement.
        if (statement.trimmed().isEmpty()) continue;
        if (!Exec(query, statement)) return fail(query.lastError().text());
    }
    // On version 0 the meta table was just created empty and needs its row inserted; later
    // versions update that row.
    if (!Run(query,
             version == 0
                 ? QStringLiteral("INSERT INTO meta (key, value) VALUES ('schema_version', ?)")
                 : QStringLiteral("UPDATE meta SET value = ? WHERE key = 'schema_version'"),
             {QString::number(version + 1)}))
        return fail(query.lastError().text());
    return transaction.Commit() || fail(db.lastError().text());
}

// On SQLite the write lock is taken at BEGIN, so a later write cannot fail for a lock that another
// writer took in the meantime.
WriteTransaction::WriteTransaction(ClubDatabase& database, QSqlDatabase connection)
    : connection_(std::move(connection)) {
    QSqlQuery query(connection_);
    began_ = Exec(query, database.IsSqlite() ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("BEGIN"));
}

// Rolls back only a transaction that began and was not committed; a failed COMMIT leaves done_
// false, so it is rolled back here too.
WriteTransaction::~WriteTransaction() {
    if (began_ && !done_) {
        QSqlQuery query(connection_);
        Exec(query, QStringLiteral("ROLLBACK"));
    }
}

// False for a transaction that never began or was already committed, so a second Commit() does
// nothing.
bool WriteTransaction::Commit() {
    if (!began_ || done_) return false;
    QSqlQuery query(connection_);
    done_ = Exec(query, QStringLiteral("COMMIT"));
    return done_;
}

} // namespace zorvan::club
