#pragma once
// Where the club's services answer and what they expect of a caller. The game carries most
// addresses enciphered (the remote configuration may move them); these are their paths on the
// club server, which routes by them.
#include <string_view>

namespace zorvan::services {

// What the services expect in the User-Agent header; anything else is refused.
inline constexpr char kAccessValue[] = "GrumTolaxVine";

// The four form services.
inline constexpr std::string_view kAccountsPath = "/accounts.php";
inline constexpr std::string_view kRecordsPath = "/records.php";
inline constexpr std::string_view kStatsPath = "/stats.php";
inline constexpr std::string_view kTablesPath = "/tables.php";

// Account pictures: + the nick, percent-encoded, + ".jpg".
inline constexpr std::string_view kAvatarsFolder = "/avatars/";
inline constexpr std::string_view kAvatarSuffix = ".jpg";
inline constexpr std::string_view kAddressPath = "/get_ip.php"; // the caller's own address
inline constexpr std::string_view kConfigPath = "/config.txt";
inline constexpr std::string_view kNewsPath = "/news.php";
inline constexpr std::string_view kPayPath = "/pay.php"; // + the amount

// The downloads of the optional libraries: + the library's file name ("VelCards06A.dll").
inline constexpr std::string_view kDownloadsFolder = "/downloads/progr/cards/";
// The radio's station list, beside the downloads of the optional libraries.
inline constexpr std::string_view kStationListPath = "/downloads/progr/cards/VelRadio.rad";
// The internet music: a playlist page (one song file name a line) and the songs beside it.
inline constexpr std::string_view kMusicFolder = "/musik/";
inline constexpr std::string_view kPlaylistPage = "_playlist.html";
// "Our games": the document and the tiles' pictures beside it.
inline constexpr std::string_view kAdvFolder = "/adv/";
inline constexpr std::string_view kAdvDocument = "VelAdv.txt";

} // namespace zorvan::services
