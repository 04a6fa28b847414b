/*
 * Turns the set of field names a form service received into a request kind, with one classifier
 * per service. Each classifier tests names in a fixed priority order, so the first match decides.
 * The classifiers look only at which names are present, never at values. RequestName gives each
 * request its log label, ChangesNothing marks the read-only requests, and CarriesPassword looks
 * only for a "pw" field.
 */
#include "protocol/requests.h"

namespace zorvan::services {

const char* RequestName(Request request) {
    switch (request) {
    case Request::kUnknown:
        return "unknown";
    case Request::kRegister:
        return "register";
    case Request::kReadAccount:
        return "read_account";
    case Request::kSavePicture:
        return "save_picture";
    case Request::kTransfer:
        return "transfer";
    case Request::kReadPoints:
        return "read_points";
    case Request::kSavePoints:
        return "save_points";
    case Request::kSaveProfile:
        return "save_profile";
    case Request::kReadProfile:
        return "read_profile";
    case Request::kCountAccounts:
        return "count_accounts";
    case Request::kSaveGameRecord:
        return "save_game_record";
    case Request::kGameTopList:
        return "game_top_list";
    case Request::kReadGameRecord:
        return "read_game_record";
    case Request::kOwnPlace:
        return "own_place";
    case Request::kSubmitRecord:
        return "submit_record";
    case Request::kCountRecords:
        return "count_records";
    case Request::kRecordTopTen:
        return "record_top_ten";
    case Request::kOwnRecords:
        return "own_records";
    case Request::kReadStats:
        return "read_stats";
    case Request::kCountStart:
        return "count_start";
    case Request::kCountNick:
        return "count_nick";
    case Request::kCountMatch:
        return "count_match";
    case Request::kTournamentRating:
        return "tournament_rating";
    case Request::kTournamentTop:
        return "tournament_top";
    case Request::kTournamentPlace:
        return "tournament_place";
    case Request::kTableList:
        return "table_list";
    case Request::kTableServerInfo:
        return "table_server_info";
    case Request::kReadSeat:
        return "read_seat";
    case Request::kTakeSeat:
        return "take_seat";
    }
    // Reached only for a value outside the enumerators, which then logs as "unknown".
    return "unknown";
}

namespace {

RequestKind Accounts(const std::set<std::string>& names) {
    const auto has = [&names](const std::string& name) { return names.count(name) > 0; };
    // Record fields carry the game's code as a prefix, so "kon" is looked up as "crdzorvan2kon".
    const std::string game = kGameCode;
    // The marker fields first: a request that also carries record fields is still what its
    // marker says.
    static constexpr struct {
        const char* marker;
        Request request;
        bool fieldList;
    } kMarked[] = {
        {"dater", Request::kRegister, false},
        {"label0", Request::kReadAccount, true},
        {"labelphotosave", Request::kSavePicture, true},
        {"labelveltransfer", Request::kTransfer, false},
        {"labelvelread", Request::kReadPoints, true},
        {"labelvelsave", Request::kSavePoints, false},
        {"labelinfosave", Request::kSaveProfile, false},
        {"labelinforead", Request::kReadProfile, true},
        {"label1", Request::kCountAccounts, false},
    };
    // The picture flag is read apart from the match, so every returned kind reports it even when
    // another marker decides the request.
    const bool picture = has("labelphotosave");
    // Table order is priority: a body with both "label0" and "label1" is a kReadAccount.
    for (const auto& m : kMarked)
        if (has(m.marker)) return {m.request, m.fieldList, 0, 0, picture};
    // Without a marker, the game's record field decides: "kon" with "nick" saves a record, and
    // "kon" alone asks for the top list.
    if (has(game + "kon"))
        return {has("nick") ? Request::kSaveGameRecord : Request::kGameTopList, false, 0, 0,
                picture};
    if (has(game + "best")) return {Request::kReadGameRecord, true, 0, 0, picture};
    if (has(game + "rating")) return {Request::kOwnPlace, false, 0, 0, picture};
    return {Request::kUnknown, false, 0, 0, picture};
}

RequestKind Records(const std::set<std::string>& names) {
    const auto has = [&names](const char* name) { return names.count(name) > 0; };
    RequestKind kind;
    // Only "rgid", or "gid" as the sole field, makes a field list. So {"gid"} is a top ten in
    // field-list form, while {"gid", "nick"} is an own-records read with a raw body.
    kind.fieldList = has("rgid") || (has("gid") && names.size() == 1);
    // "score" is tested before "rgid", so a body with both is a submission.
    if (has("score"))
        kind.request = Request::kSubmitRecord;
    else if (has("rgid"))
        kind.request = Request::kCountRecords;
    else if (names.size() == 1)
        kind.request = Request::kRecordTopTen;
    else
        kind.request = Request::kOwnRecords;
    return kind;
}

RequestKind Stats(const std::set<std::string>& names) {
    const auto has = [&names](const char* name) { return names.count(name) > 0; };
    RequestKind kind;
    // A lone "gid" is the statistics read. Other bodies are counters chosen by the first of
    // "stat1", "stat3" and "R1" present, and a body with none stays kUnknown.
    kind.fieldList = has("gid") && names.size() == 1;
    if (kind.fieldList)
        kind.request = Request::kReadStats;
    else if (has("stat1"))
        kind.request = Request::kCountStart;
    else if (has("stat3"))
        kind.request = Request::kCountNick;
    else if (has("R1"))
        kind.request = Request::kCountMatch;
    return kind;
}

RequestKind Tables(const std::set<std::string>& names) {
    const auto has = [&names](const std::string& name) { return names.count(name) > 0; };
    // The tournament's reads carry no gid: their own names say which value they are about.
    char top = 0, place = 0;
    // Builds names such as "top10r60" and "placer60". If several are present, the later letter in
    // s, r, k order wins.
    for (const char value : {'s', 'r', 'k'}) {
        if (has(std::string("top10") + value + "60")) top = value;
        if (has(std::string("place") + value + "60")) place = value;
    }
    // "readrating60" takes precedence; it is a field list only when a top-ten name came with it.
    if (has("readrating60")) return {Request::kTournamentRating, top != 0};
    if (top) return {Request::kTournamentTop, true, 0, top};
    if (place) return {Request::kTournamentPlace, false, 0, place};
    const bool seatRequest = has("clienton1") || has("clienton2");
    RequestKind kind;
    // Seat-taking bodies are raw; every other table body, an unmatched one included, is treated as
    // a field list.
    kind.fieldList = !seatRequest;
    // Seat is 1 for "clienton1" or "readclient1" and 2 otherwise, so it means something only for
    // seat requests.
    kind.seat = has("clienton1") || has("readclient1") ? 1 : 2;
    if (has("readtable10"))
        kind.request = Request::kTableList;
    else if (has("serverinforead"))
        kind.request = Request::kTableServerInfo;
    else if (has("readclient1") || has("readclient2"))
        kind.request = Request::kReadSeat;
    else if (seatRequest)
        kind.request = Request::kTakeSeat;
    return kind;
}

} // namespace

RequestKind ClassifyRequest(Service service, const std::set<std::string>& names) {
    switch (service) {
    case Service::kAccounts:
        return Accounts(names);
    case Service::kRecords:
        return Records(names);
    case Service::kStats:
        return Stats(names);
    case Service::kTables:
        return Tables(names);
    }
    // A service value outside the four enumerators yields the default kind: kUnknown with a raw
    // body.
    return {};
}

bool ChangesNothing(Request request) {
    // Lists every read; kUnknown and all writes fall to default and count as changing something.
    switch (request) {
    case Request::kReadAccount:
    case Request::kReadPoints:
    case Request::kReadProfile:
    case Request::kCountAccounts:
    case Request::kGameTopList:
    case Request::kReadGameRecord:
    case Request::kOwnPlace:
    case Request::kCountRecords:
    case Request::kRecordTopTen:
    case Request::kOwnRecords:
    case Request::kReadStats:
    case Request::kTournamentRating:
    case Request::kTournamentTop:
    case Request::kTournamentPlace:
    case Request::kTableList:
    case Request::kTableServerInfo:
    case Request::kReadSeat:
        return true;
    default:
        return false;
    }
}

bool CarriesPassword(const std::set<std::string>& names) {
    return names.count("pw") > 0;
}

} // namespace zorvan::services
