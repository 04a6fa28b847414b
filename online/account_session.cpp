/*
 * Keeps the run's one account session in a function-local static and moves it between logged out
 * and logged in. Login and CreateAccount both end by calling ReadAccountExtras, which fills in the
 * game record, the place, the member count, the pictures and the profiles. SignOut clears the own
 * game record, the own picture and R04 to R06. It leaves the nick, the password, the member count
 * and the president's data in place.
 */
#include "online/account_session.h"

namespace zorvan {

AccountSession& Account() {
    static AccountSession session;
    return session;
}

void ReadAccountExtras(AccountSession& s, WebClient& client, const std::string& address) {
    // The place is asked only after the game record has been read, because it is looked up by that
    // record's rating.
    s.gameRead = ReadGameRecord(client, address, s.user, s.game) == ReadResult::Read;
    if (s.gameRead) {
        if (const auto place = ReadOwnAccountPlace(client, address, s.game.Rating))
            s.game.Place = *place;
    }
    s.members = CountAccounts(client, address);
    s.picture = ReadPicture(client, s.user.Nick);
    s.pictureRead = s.picture.has_value();
    TInfo14 info;
    // Profiles are read into temporaries, so a failed read keeps the previous own profile and the
    // previous president.
    if (ReadProfile(client, address, s.user.Nick, info) == ReadResult::Read) s.user.Info = info;
    TInfo14 president;
    s.presidentRead = ReadProfile(client, address, kPresidentNick, president) == ReadResult::Read;
    if (s.presidentRead) s.president = president;
    s.presidentPicture = ReadPicture(client, kPresidentNick);
}

RegisterResult CreateAccount(AccountSession& s, WebClient& client, const std::string& address,
                             const std::string& today) {
    s.user.DateR = today;
    // Before registering, the fields the player does not type are filled with fixed values.
    s.user.R01 = s.user.R02 = s.user.R03 = "xxx";
    s.user.R04 = s.user.R05 = s.user.R06 = 0;
    const RegisterResult result = RegisterAccount(client, address, s.user);
    if (result != RegisterResult::Created) {
        s.state = AccountState::NotLoggedIn;
        s.user.DateR = "00.00.0000";
        return result;
    }
    s.state = AccountState::LoggedIn;
    // The result of reading the account back is not checked, since the session is already logged
    // in.
    ReadAccount(client, address, s.user);
    ReadAccountExtras(s, client, address);
    return result;
}

bool Login(AccountSession& s, WebClient& client, const std::string& address) {
    // Reads into a copy, so a refusal or a lost connection leaves s.user as it was.
    TVelUser read = s.user;
    if (ReadAccount(client, address, read) != ReadResult::Read) return false;
    s.user = read;
    s.state = AccountState::LoggedIn;
    ReadAccountExtras(s, client, address);
    return true;
}

void SignOut(AccountSession& s) {
    s.state = AccountState::NotLoggedIn;
    s.user.R04 = s.user.R05 = s.user.R06 = 0;
    s.pictureRead = false;
    s.picture.reset();
    s.gameRead = false;
    s.game = TVelGame{};
}

bool RestoreRememberedLogin(AccountSession& s, WebClient& client, const std::string& address,
                            const std::filesystem::path& file) {
    const auto login = ReadRememberedLogin(file);
    if (!login) return false;
    s.user.Nick = login->nick;
    s.user.Pw = login->password;
    return Login(s, client, address);
}

} // namespace zorvan
