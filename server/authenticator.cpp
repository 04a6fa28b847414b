/*
 * Sign-in looks the account up by its normalized nick key and verifies the password through
 * `PasswordChecks`. `LoginThrottle` is asked before any database work and told the outcome
 * afterwards. `SignIn` opens the thread's connection and maps each `Auth` result to a reply.
 */
#include "server/authenticator.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zorvan::club {

Authenticator::Auth Authenticator::Check(QSqlDatabase& db, const Form& form, const QString& address,
                                         Account* account, std::string_view nickField) {
    const auto nick = form.Text(nickField);
    const auto password = form.Text("pw");
    // A missing field returns before the throttle is consulted, so it is never counted as a
    // failure.
    if (!nick || !password) return Auth::kMalformed;
    const QString nickKey = NickKey(*nick);
    const std::string throttleNick = nickKey.toStdString(), caller = address.toStdString();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A throttled caller is refused before the database is touched.
    if (!throttle_.MayCheck(throttleNick, caller, now)) return Auth::kLimited;
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT id, nick, pw_hash, pw_salt, pw_iterations FROM accounts WHERE "
                            "nick_key = ?"),
             {nickKey}))
        return Auth::kUnavailable;
    if (query.next()) {
        StoredPassword stored{query.value(2).toByteArray(), query.value(3).toByteArray(),
                              query.value(4).toInt()};
        const qint64 id = query.value(0).toLongLong();
        if (checks_.Check(id, nickKey, stored, *password)) {
            throttle_.Succeeded(throttleNick, caller, now);
            *account = Account{id, query.value(1).toString(), nickKey};
            return Auth::kOk;
        }
    }
    // An unknown nick and a wrong password both end here with the same result, so the reply does
    // not reveal which one it was.
    throttle_.Failed(throttleNick, caller, now);
    return Auth::kNo;
}

// Opens this thread's connection and checks nick and password; the reply to send when either fails.
std::optional<ClubReply> Authenticator::SignIn(const Form& form, const QString& address,
                                               QSqlDatabase* db, Account* account,
                                               std::string_view nickField) {
    *db = database_.Connection();
    if (!db->isOpen()) return Bad(500);
    // kNo gives the "no" marker, kLimited 429, kUnavailable 500, and kMalformed falls through to
    // the plain `Bad()`.
    switch (Check(*db, form, address, account, nickField)) {
    case Auth::kOk:
        return std::nullopt;
    case Auth::kNo:
        return Marker("no");
    case Auth::kLimited:
        return Bad(429);
    case Auth::kUnavailable:
        return Bad(500);
    case Auth::kMalformed:
        break;
    }
    return Bad();
}

} // namespace zorvan::club
