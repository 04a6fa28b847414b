#pragma once
// The club's database: one connection per thread (Qt Sql connections may not cross threads), the
// schema and its migrations, and write transactions that hold their lock from the first statement.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <memory>

namespace zorvan::club {

struct DatabaseSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString name; // the SQLite file, or the PostgreSQL database name
    QString host;
    int port = 0;
    QString user;
    QString password;
    // On PostgreSQL: how long opening a connection and running one statement may take before
    // they fail, even when the server has stopped answering.
    int timeoutSeconds = 5;
};

class StatementWatch;

class ClubDatabase {
  public:
    explicit ClubDatabase(DatabaseSettings settings);
    ~ClubDatabase();
    ClubDatabase(const ClubDatabase&) = delete;
    ClubDatabase& operator=(const ClubDatabase&) = delete;

    // Creates the schema on a new database and brings an older one up to date.
    bool Migrate(QString* error);

    // The calling thread's open connection; invalid (and `error` set) when it cannot be opened.
    // A connection whose server side has gone (the server restarted) is opened anew.
    QSqlDatabase Connection(QString* error = nullptr);
    // Closes the calling thread's connection when its server side has gone; true when it did, so
    // that a request which changes nothing may be tried once more on a new one.
    bool DropGoneConnection();

    bool IsSqlite() const { return settings_.driver == QLatin1String("QSQLITE"); }

  private:
    QSqlDatabase Open(const QString& name, QString* error);
    bool MigrateStep(QSqlDatabase& db, int latest, bool* done, QString* error);

    DatabaseSettings settings_;
    int instance_;
    std::unique_ptr<StatementWatch> watch_; // PostgreSQL only
};

// A write transaction: on SQLite it takes the write lock at once, so two writers queue on the busy
// timeout instead of failing when a reader turns writer. Rolls back unless committed.
class WriteTransaction {
  public:
    WriteTransaction(ClubDatabase& database, QSqlDatabase connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool Began() const { return began_; }
    bool Commit();

  private:
    QSqlDatabase connection_;
    bool began_ = false;
    bool done_ = false;
};

// Whether a refused statement goes to the operator's log at once, or is the caller's to judge
// (an insert that a unique index may refuse in the normal course).
enum class Refusal { kLogged, kExpected };

// A prepared statement on `connection` with the values bound in order; false when it fails.
bool Run(QSqlQuery& query, const QString& sql, const QVariantList& values = {},
         Refusal refusal = Refusal::kLogged);
void LogRefusal(const QString& error);

} // namespace zorvan::club
