/*
 * Turns each request of the tournament table service into form fields, posts them through
 * PostFieldList or PostRawBody, and reads the reply's '$' records, split at blanks, into typed
 * results. Text and ClientAt are the shared readers: a missing field reads as "X", which never
 * parses as a number, so a record cut short fails the call. Each failure comes back as nullopt,
 * false or a refused SeatReply.
 */
#include "online/table_requests.h"

#include "game/table_frames.h"
#include "online/form_post.h"
#include "protocol/wire_format.h"

#include <algorithm>

namespace zorvan {
namespace {

using Fields = wire::FormFields;

// The tournament id as text, sent as the "gid" field and inside several field names.
const std::string kGid = std::to_string(kTournamentGid);

// Field k (from 1), or "X" when the record has fewer fields, like the texts of the empty
// TVelClient.
std::string Text(std::string_view record, int k) {
    return std::string(wire::Field(record, ' ', k).value_or("X"));
}

// Eight fields from `first` on; none when a number does not read.
std::optional<TVelClient> ClientAt(std::string_view record, int first) {
    // The eight fields are nick, score, kon, rating, country, city, sex and IP, so
    // ClientAt(record, 7) reads fields 7 to 14.
    TVelClient c;
    const auto score = wire::ParseInteger(Text(record, first + 1)),
               kon = wire::ParseInteger(Text(record, first + 2)),
               rating = wire::ParseInteger(Text(record, first + 3));
    // Field first + 7 must exist, so a record cut short before the IP fails even when its three
    // numbers read.
    if (!wire::Field(record, ' ', first + 7) || !score || !kon || !rating) return std::nullopt;
    c.Nick = Text(record, first);
    c.Score = *score;
    c.Kon = *kon;
    c.Rating = *rating;
    c.Country = Text(record, first + 4);
    c.City = Text(record, first + 5);
    c.Sex = Text(record, first + 6);
    c.IP = Text(record, first + 7);
    return c;
}

bool IsToken(std::string_view text) {
    return text.size() == kTableTokenSize &&
           std::all_of(text.begin(), text.end(), IsTokenCharacter);
}

} // namespace

// Records fill Tables[1] onward in arrival order; index 0 stays unused, records past kTableCount
// are ignored, and tables with no record keep their defaults. Fields: 2 IP, 3 port, 4 Free, 5 R1,
// 6 R2, seat 1 in 7 to 14, seat 2 in 15 to 22. One bad number anywhere fails the whole list, and
// so does a reply with no records.
std::optional<TablesInfo> ReadTables(WebClient& client, const std::string& address) {
    const auto reply = PostFieldList(client, address, {{"readtable10", kGid}, {"gid", kGid}});
    if (!reply) return std::nullopt;
    TablesInfo info;
    int read = 0;
    for (const std::string_view record : wire::Records(*reply)) {
        if (read == kTableCount) break;
        TVelTable& t = info.Tables[++read];
        const auto port = wire::ParseInteger(Text(record, 3));
        const auto r1 = wire::ParseInteger(Text(record, 5));
        const auto seat1 = ClientAt(record, 7), seat2 = ClientAt(record, 15);
        if (!port || !r1 || !seat1 || !seat2) return std::nullopt;
        t.IP = Text(record, 2);
        t.Port = *port;
        t.Free = Text(record, 4);
        t.R1 = *r1;
        t.R2 = Text(record, 6);
        t.Seat1 = *seat1;
        t.Seat2 = *seat2;
    }
    if (read == 0) return std::nullopt;
    info.Host = info.Tables[1].IP;
    // Ports count from one below the first table's: a first port of 5001 gives BasePort 5000.
    info.BasePort = static_cast<int>(info.Tables[1].Port - 1);
    return info;
}

bool LocateTable(WebClient& client, const std::string& address, int table, std::string& host,
                 int& port) {
    // The table number is checked before any request. A port outside 1 to 65535, such as the
    // default 0 of a table the reply left out, fails; host and port change only on success.
    if (table < 1 || table > kTableCount) return false;
    const auto info = ReadTables(client, address);
    if (!info || info->Tables[table].Port <= 0 || info->Tables[table].Port > 65535) return false;
    host = info->Tables[table].IP;
    port = static_cast<int>(info->Tables[table].Port);
    return true;
}

std::optional<ServerInfo> ReadServerInfo(WebClient& client, const std::string& address) {
    const auto reply = PostFieldList(client, address, {{"serverinforead", "0"}, {"gid", kGid}});
    if (!reply) return std::nullopt;
    const auto record = wire::Record(*reply, 1);
    if (!record) return std::nullopt;
    ServerInfo info;
    const std::string state = Text(*record, 1);
    info.State = state.size() == 1 ? state[0] : 'X';
    // The welcome text stands for its blanks with "_" and may itself hold blanks.
    const std::size_t blank = record->find(' ');
    // For the record "Y Hello_all" the state is 'Y' and the welcome, after the loop below, "Hello
    // all"; a record without a blank gives an empty welcome.
    info.Welcome = blank == std::string_view::npos ? "" : std::string(record->substr(blank + 1));
    for (char& c : info.Welcome)
        if (c == '_') c = ' ';
    return info;
}

std::optional<TVelClient> ReadSeat(WebClient& client, const std::string& address, int table,
                                   int seat) {
    // Seat 1 asks with "readclient1"; the table goes in "num", and the player's fields start at
    // field 1 of the first record.
    const auto reply = PostFieldList(client, address,
                                     {{"readclient" + std::to_string(seat), "0"},
                                      {"gid", kGid},
                                      {"num", std::to_string(table)}});
    if (!reply) return std::nullopt;
    const auto record = wire::Record(*reply, 1);
    if (!record) return std::nullopt;
    return ClientAt(*record, 1);
}

SeatReply SetSeat(WebClient& client, const std::string& address, const TVelUser& account, int table,
                  int seat, SeatAction action, const TVelClient& own, const std::string& clearSex) {
    // Only a take sends the player's own figures; leave and clear send a fresh empty record whose
    // only changed field is the sex.
    TVelClient c = own;
    if (action != SeatAction::kTake) {
        c = TVelClient{};
        c.Sex = clearSex;
    }
    const std::string s = std::to_string(seat);
    // "can" carries the action's number: 0 clear, 1 take, 2 leave.
    const Fields fields{{"clienton" + s, "0"},
                        {"gid", kGid},
                        {"num", std::to_string(table)},
                        {"can", std::to_string(static_cast<int>(action))},
                        {"nick" + s, account.Nick},
                        {"pw", account.Pw},
                        {"score" + s, std::to_string(c.Score)},
                        {"kon" + s, std::to_string(c.Kon)},
                        {"rating" + s, std::to_string(c.Rating)},
                        {"country" + s, c.Country},
                        {"city" + s, c.City},
                        {"sex" + s, c.Sex},
                        {"ip" + s, c.IP}};
    const auto reply = PostRawBody(client, address, fields);
    SeatReply result;
    if (!reply) return result;
    // "is" is tested before "ok", both only in the text before the first '$', so a head holding
    // both counts as taken; a reply with neither stays kRefused.
    if (wire::HasMarker(*reply, "is")) {
        result.Result = SeatReply::kTaken;
    } else if (wire::HasMarker(*reply, "ok")) {
        const auto token = wire::Record(*reply, 1);
        // A take counts only with a well-formed token as the first record; a leave or clear is
        // done on "ok" alone, keeping a token if one came.
        if (action == SeatAction::kTake && !(token && IsToken(*token))) return result;
        result.Result = SeatReply::kDone;
        if (token) result.Token = std::string(*token);
    }
    return result;
}

std::optional<TournamentFigures> ReadOwnRating(WebClient& client, const std::string& address,
                                               const std::string& nick) {
    const auto reply = PostRawBody(client, address, {{"readrating" + kGid, "0"}, {"nick", nick}});
    if (!reply) return std::nullopt;
    const auto record = wire::Record(*reply, 1);
    if (!record) return std::nullopt;
    // This reply orders the figures score, rating, kon, unlike the seat record's score, kon,
    // rating.
    const auto score = wire::ParseInteger(Text(*record, 1)),
               rating = wire::ParseInteger(Text(*record, 2)),
               kon = wire::ParseInteger(Text(*record, 3));
    if (!score || !rating || !kon) return std::nullopt;
    return TournamentFigures{*score, *rating, *kon};
}

std::optional<std::vector<TourEntry>> ReadTourTopTen(WebClient& client, const std::string& address,
                                                     TourList list) {
    const std::string name = std::string("top10") + static_cast<char>(list) + kGid;
    const auto reply = PostFieldList(client, address, {{name, "0"}, {"nick", "z"}});
    if (!reply) return std::nullopt;
    std::vector<TourEntry> entries;
    for (const std::string_view record : wire::Records(*reply)) {
        // At most ten entries are kept; one unreadable place or value fails the whole list, while
        // a reply with no records gives an empty list.
        if (entries.size() == 10) break;
        const auto place = wire::ParseInteger(Text(record, 1)),
                   value = wire::ParseInteger(Text(record, 6));
        if (!place || !value) return std::nullopt;
        entries.push_back(
            {*place, Text(record, 2), Text(record, 3), Text(record, 4), Text(record, 5), *value});
    }
    return entries;
}

std::optional<long long> ReadOwnTourPlace(WebClient& client, const std::string& address,
                                          TourList list, long long ownValue) {
    // The own figure travels under the field of its list; the games list uses "kon1".
    const char* field = list == TourList::kScore    ? "score1"
                        : list == TourList::kRating ? "rating1"
                                                    : "kon1";
    const std::string name = std::string("place") + static_cast<char>(list) + kGid;
    const auto reply =
        PostRawBody(client, address, {{name, "0"}, {field, std::to_string(ownValue)}});
    if (!reply) return std::nullopt;
    // The place is the digits right after the reply's last '$'.
    return wire::NumberAfterLastDollar(*reply);
}

std::optional<std::filesystem::path> SeatPicturePath(const std::filesystem::path& folder,
                                                     const std::string& nick) {
    // Only a nick rated green by the account check, 2 to 12 characters of letters, digits and the
    // few allowed marks, gets a path; no path separator can pass it.
    if (wire::CheckAccountField(wire::AccountField::kNick, nick) != wire::Lamp::kGreen)
        return std::nullopt;
    return folder / (nick + ".bmp");
}

} // namespace zorvan
