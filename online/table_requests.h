#pragma once
// The table service of the online tournament as typed calls. A failure of any kind is the "not
// read" result, never an exception. Texts are CP1251.
#include "online/account.h"
#include "online/web_client.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zorvan {

inline constexpr int kTournamentGid = 60;
inline constexpr int kTableCount = 10;

// One seated player; the empty record holds "X" in every text and 0 in every number.
struct TVelClient {
    std::string Nick = "X";
    long long Score = 0, Kon = 0, Rating = 0;
    std::string Country = "X", City = "X", Sex = "X", IP = "X";

    bool Empty() const { return Nick == "X"; }
};

// One table as listed.
struct TVelTable {
    std::string IP = "0.0.0.0";
    long long Port = 0;
    std::string Free = "0";
    long long R1 = 0;
    std::string R2 = "#";
    TVelClient Seat1, Seat2;
};

struct TablesInfo {
    std::array<TVelTable, 11> Tables{}; // [1..10]; each names where that table listens
    // From the first record: the club's table host, and the base its ports count from.
    std::string Host;
    int BasePort = 0;
};
std::optional<TablesInfo> ReadTables(WebClient& client, const std::string& address);
// Where table `table` listens now, as the table list names it: several club servers may host
// the tables, and one may take a table over from another. False when the list cannot be read.
bool LocateTable(WebClient& client, const std::string& address, int table, std::string& host,
                 int& port);

struct ServerInfo {
    char State = 'X'; // 'Y' while the table server plays
    std::string Welcome;
};
std::optional<ServerInfo> ReadServerInfo(WebClient& client, const std::string& address);

std::optional<TVelClient> ReadSeat(WebClient& client, const std::string& address, int table,
                                   int seat);

enum class SeatAction { kClear = 0, kTake = 1, kLeave = 2 };
struct SeatReply {
    enum Kind { kDone, kTaken, kRefused } Result = kRefused; // "ok", "is", anything else
    std::string Token;                                       // a taken seat's, for "connect"
};
// `own` travels with a take; the service reads the player from `account` (nick and password)
// and fills in the figures itself. Leaving and clearing send the empty record, with the sex
// `clearSex` ("X", or "M" for the clearing after a connection error).
SeatReply SetSeat(WebClient& client, const std::string& address, const TVelUser& account, int table,
                  int seat, SeatAction action, const TVelClient& own,
                  const std::string& clearSex = "X");

struct TournamentFigures {
    long long Score = 0, Rating = 0, Kon = 0;
};
std::optional<TournamentFigures> ReadOwnRating(WebClient& client, const std::string& address,
                                               const std::string& nick);

// The three lists of the tournament top ten.
enum class TourList : char { kScore = 's', kRating = 'r', kGames = 'k' };
struct TourEntry {
    long long Place = 0;
    std::string Nick, City, CountryCode, Sex;
    long long Value = 0;
};
std::optional<std::vector<TourEntry>> ReadTourTopTen(WebClient& client, const std::string& address,
                                                     TourList list);
std::optional<long long> ReadOwnTourPlace(WebClient& client, const std::string& address,
                                          TourList list, long long ownValue);

// Where a seated player's picture is kept: "<nick>.bmp" in `folder`, only for a nick that passes
// the nick check, so that no nick can name a file elsewhere.
std::optional<std::filesystem::path> SeatPicturePath(const std::filesystem::path& folder,
                                                     const std::string& nick);

} // namespace zorvan
