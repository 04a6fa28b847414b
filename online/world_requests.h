#pragma once
// The records service (world lists) and the statistics service as typed calls. Like the account
// requests, a failure of any kind is the "not read" result, never an exception. Texts are CP1251.
#include "online/account.h"
#include "online/account_requests.h"
#include "online/web_client.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zorvan {

// The list numbers of the records service: this game's cycles of local matches, the other
// edition's, the account cycles (which need the account's password) and the chat.
inline constexpr int kGidLocal = 60;
inline constexpr int kGidChat = 100;
inline constexpr int kGidOtherEdition = 160;
inline constexpr int kGidAccount = 360;

// One entry of a world list.
struct TVelRecord {
    long long RID = 0;
    long long GID = 0;
    long long Score = 0;
    std::string Nick = "#", Country = "#", City = "#", R07 = "#", R08 = "#", R09 = "#", R10 = "#*";
    long long Place = 0;
};

// The world statistics counters.
struct TVelStat {
    long long GID = kGidLocal;
    long long Stat1 = 0, Stat2 = 0, Stat3 = 0;
    std::string Stat4 = "#";
    std::array<long long, 12> StatX{};
    long long StatY = 0;
    std::string StatZ = "#";
};

// `address` is the deciphered records service address.
std::optional<long long> CountRecords(WebClient& client, const std::string& address, int gid);
// Up to ten entries, best first.
std::optional<std::vector<TVelRecord>> ReadTopTen(WebClient& client, const std::string& address,
                                                  int gid);
// The entries of this nick and city, best first, each with its place in the whole list.
std::optional<std::vector<TVelRecord>> ReadOwnPlaces(WebClient& client, const std::string& address,
                                                     int gid, const std::string& nick,
                                                     const std::string& city);

// What a submission names; the account list takes its nick, city and country from the account.
struct RecordEntry {
    std::string nick, city, country;
    long long score = 0;
    std::string r7 = "#", r8 = "5.7f", r9 = "#", r10 = "#";
};

// The place of the new entry (for the chat: the number the club gave the message). For the
// account list `account` must be the logged-in account (its password travels).
std::optional<long long> SubmitRecord(WebClient& client, const std::string& address, int gid,
                                      const RecordEntry& entry, const TVelUser* account = nullptr);

// `address` is the deciphered statistics service address.
std::optional<TVelStat> ReadStatistics(WebClient& client, const std::string& address);
// One program start; `firstStart` while the start was never registered.
bool AddStartStatistics(WebClient& client, const std::string& address, bool firstStart);
// "I like this game!" from `nick`.
bool AddLike(WebClient& client, const std::string& address, const std::string& nick);

// What one finished match adds to the world counters.
struct MatchStatistics {
    bool againstComputer = false;
    bool completedCycle = false; // against the computer only
    long long won = 0;           // the match total when positive (against the computer)
    long long lost = 0;          // its absolute value when negative (against the computer)
    long long duelMatches = 0;   // the match count setting, for a duel host
    bool tournamentSeat1 = false;
};
bool AddMatchStatistics(WebClient& client, const std::string& address, const MatchStatistics& m);

// The coins a place in the account list earns.
int CoinsForPlace(long long place);

} // namespace zorvan
