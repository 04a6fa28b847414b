#pragma once
// The club account of the player: its record, its profile, the state of the run and the
// remembered login shared by the family's games. Texts are CP1251 bytes.
#include "online/account_state.h"
#include "protocol/profile_schema.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvan {

// The public profile; "#" never appears here (the wire placeholder is dropped on reading).
struct TInfo14 {
    std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram, FaceBook,
        Twitter, Instagramm, YouTube;

    bool operator==(const TInfo14&) const = default;

    // The texts in the order of the profile record, field by field of profile::kFields.
    std::array<std::string*, profile::kFieldCount> Texts() {
        return {&Name1, &Name2, &About,    &Telephone, &EMailO,  &WebSite,    &Skype,
                &OK,    &VK,    &Telegram, &FaceBook,  &Twitter, &Instagramm, &YouTube};
    }
    std::array<const std::string*, profile::kFieldCount> Texts() const {
        const auto texts = const_cast<TInfo14*>(this)->Texts();
        std::array<const std::string*, profile::kFieldCount> out{};
        std::copy(texts.begin(), texts.end(), out.begin());
        return out;
    }
};

struct TVelUser {
    std::string Nick;
    std::string Pw;
    std::string City;
    std::string Country1 = "Russia"; // the country key
    std::string Country2 = "1-001";  // continent digit, "-", three-digit entry
    char Sex = 'M';                  // 'M', 'W', or '#' when a read account gave none
    std::string EMail;
    std::string DateR = "00.00.0000";
    std::string R01 = "xxx", R02 = "xxx", R03 = "xxx";
    long long R04 = 0; // Vels balance
    long long R05 = 0, R06 = 0;
    std::string PwC; // the password as the remembered-login file keeps it
    TInfo14 Info;
};

// The lamp and star pictures of a state.
const char* AccountLamp(AccountState state);
const char* AccountStar(AccountState state);

inline constexpr const char* kRememberedLoginFileName = "VelUser.vel";
inline constexpr const char* kRememberedLoginHeader = "Vel User File";

struct RememberedLogin {
    std::string nick;
    std::string password; // deciphered, with blanks, "#" and "$" made "-"
};

// The login kept in `file`, or nothing when the file is missing or is not such a file.
std::optional<RememberedLogin> ReadRememberedLogin(const std::filesystem::path& file);

// Writes the three lines with the password enciphered; the file is readable by its owner only,
// from its first byte on, and replaces an old one whole.
bool WriteRememberedLogin(const std::filesystem::path& file, const std::string& nick,
                          const std::string& password);

// Removes the file; true when it is gone.
bool DeleteRememberedLogin(const std::filesystem::path& file);

} // namespace zorvan
