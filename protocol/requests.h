#pragma once
// Which request a form service got. The game names a request by the fields it sends: a marker
// field ("label0", "labelinfosave"), a field of the game's code ("crdzorvan2kon") or the set of
// fields itself ("gid" alone). This is the one place that reads those names; the club server
// dispatches on its answer and reads the body in the form it names.
#include <set>
#include <string>

namespace zorvan::services {

// The game's code in the names of its record fields ("crdzorvan2kon").
inline constexpr char kGameCode[] = "crdzorvan2";

// The four form services, by path.
enum class Service { kAccounts, kRecords, kStats, kTables };

enum class Request {
    kUnknown,
    // Accounts: the account, its points, profile and picture, and the game's club record.
    kRegister,
    kReadAccount,
    kSavePicture,
    kTransfer,
    kReadPoints,
    kSavePoints, // refused: balances change only by transfer, rewards and the administrator
    kSaveProfile,
    kReadProfile,
    kCountAccounts,
    kSaveGameRecord,
    kGameTopList,
    kReadGameRecord,
    kOwnPlace,
    // World records and lists (the chat is the records of its own gid).
    kSubmitRecord,
    kCountRecords,
    kRecordTopTen,
    kOwnRecords,
    // Statistics.
    kReadStats,
    kCountStart, // "stat1"
    kCountNick,  // "stat3"
    kCountMatch, // "R1".."R12"
    // The tournament and its tables.
    kTournamentRating,
    kTournamentTop,
    kTournamentPlace,
    kTableList,
    kTableServerInfo,
    kReadSeat,
    kTakeSeat,
};

struct RequestKind {
    Request request = Request::kUnknown;
    // The body is a field list (UTF-8, "+" for blanks), else a raw body (CP1251).
    bool fieldList = false;
    // The seat (1 or 2) of a seat request.
    int seat = 0;
    // The tournament value of a top ten or place: 's' score, 'r' rating, 'k' matches.
    char value = 0;
    // The body carries a picture, and so may be larger than an ordinary request.
    bool picture = false;
};

// The request that a body with these field names makes of the service.
RequestKind ClassifyRequest(Service service, const std::set<std::string>& names);

// The request's name in the operator's log and counters ("register", "take_seat").
const char* RequestName(Request request);
// Whether a request changes nothing at the service (a login's time stamp aside), so that asking it
// a second time is safe.
bool ChangesNothing(Request request);

// Whether a body with these field names carries a password, whose check costs a slow key
// derivation.
bool CarriesPassword(const std::set<std::string>& names);

} // namespace zorvan::services
