#pragma once
// The account of the run and the steps that change it: create, log in, sign out, the
// remembered login at start-up. Pure C++: the windows call these and redraw.
#include "online/account.h"
#include "online/account_requests.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zorvan {

// The club's president, whose profile and picture the account window shows.
inline constexpr const char* kPresidentNick = "President";

struct AccountSession {
    TVelUser user;
    AccountState state = AccountState::NotLoggedIn;
    TVelGame game;
    bool gameRead = false;
    std::optional<long long> members;   // club members, when counted
    std::optional<std::string> picture; // own JPEG, when read
    bool pictureRead = false;
    TInfo14 president;
    bool presidentRead = false;
    std::optional<std::string> presidentPicture;

    bool LoggedIn() const { return IsLoggedIn(state); }
};

// The account of this run.
AccountSession& Account();

// Registers `s.user` (its nick, password, city, country, sex and e-mail as typed) with the
// registration date `today` ("dd.mm.yyyy"). On success the session is logged in and the members,
// the account, the game record with its place and the profile are read back; otherwise it is not
// logged in and the date is "00.00.0000".
RegisterResult CreateAccount(AccountSession& s, WebClient& client, const std::string& address,
                             const std::string& today);

// Logs in with `s.user`'s nick and password; false (and nothing changed) when the service refuses
// or cannot be reached.
bool Login(AccountSession& s, WebClient& client, const std::string& address);

void SignOut(AccountSession& s);

// The remembered login of `file`, when there is one that the service accepts.
bool RestoreRememberedLogin(AccountSession& s, WebClient& client, const std::string& address,
                            const std::filesystem::path& file);

// Reads what a fresh login shows besides the account: the game record and its place, the
// members, the own picture and profile, the president's profile and picture.
void ReadAccountExtras(AccountSession& s, WebClient& client, const std::string& address);

} // namespace zorvan
