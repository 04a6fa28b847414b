/*
 * Hashes and checks passwords with PBKDF2-HMAC-SHA256 through OpenSSL, using 16 random salt bytes
 * and a 32-byte key. PasswordChecks sits in front of PasswordMatches. It first looks for an
 * unexpired record of an earlier success for the same account and stored hash, and runs the full
 * derivation only otherwise, recording it when it succeeds. Records are keyed by an HMAC of nick
 * and password under a per-process secret, and one mutex guards them.
 */
#include "server/passwords.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace zorvan::club {

namespace {

QByteArray RandomBytes(int count) {
    QByteArray bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->generate() & 0xFF);
    return bytes;
}

// OpenSSL's derivation: several times faster than Qt's own, for the same standard result.
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray bytes = password.toUtf8();
    QByteArray key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    // Differences of every byte are gathered rather than stopping at the first, so the time taken
    // does not depend on where two equal-length hashes differ.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

constexpr qsizetype kMostRemembered = 100000;

} // namespace

StoredPassword HashPassword(const QString& password, int iterations) {
    StoredPassword stored;
    stored.salt = RandomBytes(16);
    stored.iterations = iterations;
    stored.hash = Derive(password, stored.salt, iterations);
    return stored;
}

bool PasswordMatches(const StoredPassword& stored, const QString& password) {
    // A row without iterations or hash, such as a default StoredPassword, never matches; a failed
    // derivation's empty result is refused the same way.
    if (stored.iterations <= 0 || stored.hash.isEmpty()) return false;
    const QByteArray derived = Derive(password, stored.salt, stored.iterations);
    return !derived.isEmpty() && SameBytes(derived, stored.hash);
}

PasswordChecks::PasswordChecks(qint64 lifetimeMs)
    : secret_(RandomBytes(32)), lifetimeMs_(lifetimeMs) {}

QByteArray PasswordChecks::Key(const QString& nickKey, const QString& password) const {
    // The zero byte separates the parts, so nick "ab" with password "c" and nick "a" with "bc"
    // hash different inputs.
    return QMessageAuthenticationCode::hash(nickKey.toUtf8() + '\0' + password.toUtf8(), secret_,
                                            QCryptographicHash::Sha256);
}

bool PasswordChecks::Check(qint64 accountId, const QString& nickKey, const StoredPassword& stored,
                           const QString& password) {
    const QByteArray key = Key(nickKey, password);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex_);
        const auto found = successes_.constFind(key);
        if (found != successes_.constEnd() && found->accountId == accountId &&
            found->expiresMs > now && found->hash == stored.hash)
            return true;
    }
    // Derived outside the lock, so one slow derivation does not hold up other checks.
    if (!PasswordMatches(stored, password)) return false;
    QMutexLocker lock(&mutex_);
    // When the map is full, expired records go first; if all 100000 are still live, the whole map
    // is cleared.
    if (successes_.size() >= kMostRemembered) {
        for (auto it = successes_.begin(); it != successes_.end();)
            it = it->expiresMs <= now ? successes_.erase(it) : std::next(it);
        if (successes_.size() >= kMostRemembered) successes_.clear();
    }
    successes_.insert(key, Success{accountId, stored.hash, now + lifetimeMs_});
    return true;
}

} // namespace zorvan::club
