#pragma once
// Stored passwords: PBKDF2-HMAC-SHA256 with a salt per account and an iteration count per row,
// so the cost can rise later. A full derivation costs milliseconds and the game sends the password
// with every request that needs it, so a successful check is remembered for a short while, keyed
// by a keyed hash of nick and password (never the password itself) and tied to the stored hash, so
// a changed password ends the record at once.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

namespace zorvan::club {

struct StoredPassword {
    QByteArray hash;
    QByteArray salt;
    int iterations = 0;
};

inline constexpr int kPasswordIterations = 100000;

StoredPassword HashPassword(const QString& password, int iterations = kPasswordIterations);
bool PasswordMatches(const StoredPassword& stored, const QString& password);

class PasswordChecks {
  public:
    explicit PasswordChecks(qint64 lifetimeMs = 5 * 60 * 1000);

    // True when `password` is the account's: from the record of an earlier success, or by a full
    // derivation that is then recorded.
    bool Check(qint64 accountId, const QString& nickKey, const StoredPassword& stored,
               const QString& password);

  private:
    QByteArray Key(const QString& nickKey, const QString& password) const;

    struct Success {
        qint64 accountId;
        QByteArray hash;
        qint64 expiresMs;
    };
    QByteArray secret_; // random per process: the keys mean nothing outside it
    qint64 lifetimeMs_;
    QMutex mutex_;
    QHash<QByteArray, Success> successes_;
};

} // namespace zorvan::club
