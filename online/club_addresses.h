#pragma once
// The addresses of the club's web services. They are built in enciphered (the account, records,
// statistics and configuration addresses live with the settings, which the remote configuration
// may change); a "--club-server http://HOST:PORT" option moves every address of the built-in
// server to another one, so that tests and two copies on one machine can use their own server.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

extern const char* const kBuiltInTablesPath;     // the table service
extern const char* const kBuiltInAvatarsFolder;  // account pictures: + nick + ".jpg"
extern const char* const kBuiltInAddressService; // the caller's external address
extern const char* const kBuiltInNewsPage;
extern const char* const kBuiltInPayPage;     // + the amount
extern const char* const kBuiltInAdvertising; // the "Our games" document

// The deciphered form of a built-in address.
std::string BuiltInAddress(const char* enciphered);

// "scheme://host:port" of a URL (up to the first "/" after "://"); empty when it has none.
std::string AddressOrigin(std::string_view url);

// The value of "--club-server ORIGIN" or "--club-server=ORIGIN" among the arguments.
std::optional<std::string> ClubServerOption(const std::vector<std::string>& args);

// Sets the server that replaces the built-in one for the rest of the run; `origin` is
// "http://HOST:PORT" or "https://HOST:PORT" (a trailing "/" is allowed). An empty text
// removes the replacement. False, and nothing changed, for anything else.
bool SetClubServer(std::string_view origin);

// `url` with its origin replaced when it is on the built-in server and a replacement is set.
std::string RouteAddress(std::string_view url);

// Where an optional library's file ("VelCards06A.dll", "VelRadio.rad") is downloaded from.
std::string DownloadAddress(std::string_view fileName);

// The picture address of a nick: the nick percent-encoded, so it stays one path segment.
std::string AvatarAddress(std::string_view nickCp1251);

} // namespace zorvan
