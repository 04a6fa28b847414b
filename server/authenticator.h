#pragma once
// The one password check every service family signs in through: the nick and password of a
// request against the database, with failed checks throttled by nick and by address, and
// successful checks remembered so that a game's next request is cheap.
#include "server/club_database.h"
#include "server/club_form.h"
#include "server/login_throttle.h"
#include "server/passwords.h"

#include <optional>
#include <string_view>

namespace zorvan::club {

class Authenticator {
  public:
    explicit Authenticator(ClubDatabase& database) : database_(database) {}

    // Opens this thread's connection and checks nick and password; the reply to send when either
    // fails. `nickField` names the field that holds the nick; the password is always "pw".
    std::optional<ClubReply> SignIn(const Form& form, const QString& address, QSqlDatabase* db,
                                    Account* account, std::string_view nickField = "nick");

  private:
    // kMalformed: the request lacks a nick or password; kUnavailable: the database failed.
    enum class Auth { kOk, kNo, kLimited, kMalformed, kUnavailable };
    Auth Check(QSqlDatabase& db, const Form& form, const QString& address, Account* account,
               std::string_view nickField);

    ClubDatabase& database_;
    LoginThrottle throttle_;
    PasswordChecks checks_;
};

} // namespace zorvan::club
