/*
 * Turns the enciphered built-in addresses into usable URLs. Once SetClubServer has accepted a
 * replacement server, it rewrites any URL whose scheme, host and port match the built-in origin so
 * that the URL points at the replacement. SetClubServer and RouteAddress share the replacement
 * through one function-local static, which RouteAddress reads on every call. Download addresses go
 * through RouteAddress; avatar addresses are returned as built.
 */
#include "online/club_addresses.h"

#include "protocol/services.h"
#include "protocol/wire_format.h"
#include "storage/cipher.h"
#include "storage/cp1251.h"
#include "storage/settings.h"

#include <cctype>

namespace zorvan {

const char* const kBuiltInTablesPath = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PG2XBRPeYwP1YvW";
const char* const kBuiltInAvatarsFolder = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PDr4dMybmjsx";
const char* const kBuiltInAddressService = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PPerlNS2vga2V+W";
const char* const kBuiltInNewsPage = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PJEJZtn4eQnP";
const char* const kBuiltInPayPage = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PB2BC4y43j4i0aSyNW";
const char* const kBuiltInAdvertising = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PDEkotEX9xeVXB2/nW60";

namespace {

// A function-local static, so the text exists before any caller uses it; empty means no
// replacement is set.
std::string& Replacement() {
    static std::string origin;
    return origin;
}

} // namespace

std::string BuiltInAddress(const char* enciphered) {
    return DecipherText(enciphered, kServiceKey);
}

std::string AddressOrigin(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return {};
    const auto path = url.find('/', scheme + 3);
    return std::string(url.substr(0, path));
}

std::optional<std::string> ClubServerOption(const std::vector<std::string>& args) {
    const std::string name = "--club-server";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A bare name given as the last argument is skipped rather than refused, and the first
        // match wins.
        if (args[i] == name && i + 1 < args.size()) return args[i + 1];
        if (args[i].starts_with(name + "=")) return args[i].substr(name.size() + 1);
    }
    return std::nullopt;
}

bool SetClubServer(std::string_view origin) {
    if (origin.empty()) {
        Replacement().clear();
        return true;
    }
    if (origin.ends_with('/')) origin.remove_suffix(1);
    std::string_view rest;
    if (origin.starts_with("http://")) {
        rest = origin.substr(7);
    } else if (origin.starts_with("https://")) {
        rest = origin.substr(8);
    } else {
        return false;
    }
    // The last colon is taken as the port separator, so a bracketed host such as "[::1]:8080"
    // keeps its inner colons in the host part, which the loop below allows.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) return false;
    for (char c : rest.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '[' &&
            c != ']' && c != ':')
            return false;
    const std::string_view port = rest.substr(colon + 1);
    // At most five digits keeps stoi in range; "65536" passes this length test and is then refused
    // by the comparison below.
    if (port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    if (std::stoi(std::string(port)) > 65535) return false;
    // Stored without its trailing slash, so joining it to the path that follows the built-in
    // origin leaves a single "/".
    Replacement() = std::string(origin);
    return true;
}

std::string RouteAddress(std::string_view url) {
    const std::string& replacement = Replacement();
    if (replacement.empty()) return std::string(url);
    // Computed once, on the first call made while a replacement is set.
    static const std::string builtIn = AddressOrigin(BuiltInAddress(kBuiltInAccountsPath));
    if (AddressOrigin(url) != builtIn) return std::string(url);
    return replacement + std::string(url.substr(builtIn.size()));
}

std::string AvatarAddress(std::string_view nickCp1251) {
    return BuiltInAddress(kBuiltInAvatarsFolder) + wire::PercentEncode(Cp1251ToUtf8(nickCp1251)) +
           ".jpg";
}

// The downloads lie on the club server, beside the table service.
std::string DownloadAddress(std::string_view fileName) {
    // The folder is joined to the table service's origin, not to its full path, and the result is
    // routed like any other club address.
    return RouteAddress(AddressOrigin(BuiltInAddress(kBuiltInTablesPath)) +
                        std::string(services::kDownloadsFolder) + std::string(fileName));
}

} // namespace zorvan
