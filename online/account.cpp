/*
 * Maps account states to picture names and keeps the remembered login as a three-line file: the
 * header, the nick and the enciphered password. Reading checks the header and deciphers with the
 * same key that writing uses.
 */
#include "online/account.h"

#include "storage/cipher.h"
#include "storage/file_io.h"

namespace zorvan {

const char* AccountLamp(AccountState state) {
    // Any state other than LoggedIn and PlayingRating gets the red picture. AccountStar makes the
    // same three-way choice.
    if (state == AccountState::LoggedIn) return "LampY24";
    if (state == AccountState::PlayingRating) return "LampG24";
    return "LampR24";
}

const char* AccountStar(AccountState state) {
    if (state == AccountState::LoggedIn) return "StarY0";
    if (state == AccountState::PlayingRating) return "StarG0";
    return "StarR0";
}

std::optional<RememberedLogin> ReadRememberedLogin(const std::filesystem::path& file) {
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    const auto lines = SplitLines(*bytes, 3);
    // A file with fewer than three lines, or whose first line lacks the header, counts as no
    // remembered login.
    if (lines.size() < 3 || !lines[0].starts_with(kRememberedLoginHeader)) return std::nullopt;
    RememberedLogin login{lines[1], DecipherText(lines[2], kPasswordKey)};
    // These characters cannot travel in a password field of the services.
    for (char& c : login.password)
        if (c == ' ' || c == '#' || c == '$') c = '-';
    return login;
}

bool WriteRememberedLogin(const std::filesystem::path& file, const std::string& nick,
                          const std::string& password) {
    return WriteFileReplacing(
        file,
        JoinLines({kRememberedLoginHeader, OneLine(nick), EncipherText(password, kPasswordKey)}),
        true);
}

bool DeleteRememberedLogin(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // The answer comes from whether the file still exists, so a file that was already missing also
    // gives true.
    return !std::filesystem::exists(file, ec);
}

} // namespace zorvan
