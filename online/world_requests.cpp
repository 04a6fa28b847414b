/*
 * Wraps the records service (world lists) and the statistics service as typed calls. Each call
 * builds a list of form fields and posts it through PostFieldList or PostRawBody, then reads the
 * reply with the wire helpers. No reply, a refusal marker or an unreadable number all come back as
 * nullopt or false, so callers test one result. Nothing is kept between calls; only the client and
 * the service address passed in are used.
 */
#include "online/world_requests.h"

#include "online/form_post.h"
#include "protocol/wire_format.h"

namespace zorvan {
namespace {

std::string Number(long long n) {
    return std::to_string(n);
}

// Empty text goes out as "#", the same placeholder the record structs start with, so an optional
// field is never sent empty.
std::string TextValue(const std::string& s) {
    return s.empty() ? "#" : s;
}

// False both when nothing came back and when the reply lacks the "ok" marker; callers cannot tell
// the two apart.
bool Accepted(const std::optional<std::string>& reply) {
    return reply && wire::HasMarker(*reply, "ok");
}

// Entries of a list reply: "$Place RID Score Nick Country City R07 R08 R09 R10*". None when a
// number does not read, so that a garbled list shows as unread rather than as wrong places.
std::optional<std::vector<TVelRecord>> ReadEntries(const std::string& reply, int gid) {
    std::vector<TVelRecord> list;
    for (const std::string_view record : wire::Records(reply)) {
        // Records past the tenth are ignored, so both list reads return at most ten entries.
        if (list.size() == 10) break;
        // A field missing from a short record reads as "#", so text members keep the placeholder
        // instead of failing the entry.
        const auto text = [&](int k) {
            return std::string(wire::Field(record, ' ', k).value_or("#"));
        };
        TVelRecord e;
        const auto place = wire::ParseInteger(text(1)), rid = wire::ParseInteger(text(2)),
                   score = wire::ParseInteger(text(3));
        // One bad number drops the whole list, not just this entry.
        if (!place || !rid || !score) return std::nullopt;
        e.Place = *place;
        e.RID = *rid;
        // The reply carries no list number; the one that was requested is stamped on each entry.
        e.GID = gid;
        e.Score = *score;
        e.Nick = text(4);
        e.Country = text(5);
        e.City = text(6);
        e.R07 = text(7);
        e.R08 = text(8);
        e.R09 = text(9);
        e.R10 = text(10);
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace

// The count request names its list with "rgid" rather than "gid"; the count is the number after
// the reply's last '$' and may itself fail to read.
std::optional<long long> CountRecords(WebClient& client, const std::string& address, int gid) {
    const auto reply = PostFieldList(client, address, {{"rgid", Number(gid)}});
    if (!reply) return std::nullopt;
    return wire::NumberAfterLastDollar(*reply);
}

std::optional<std::vector<TVelRecord>> ReadTopTen(WebClient& client, const std::string& address,
                                                  int gid) {
    const auto reply = PostFieldList(client, address, {{"gid", Number(gid)}});
    if (!reply) return std::nullopt;
    return ReadEntries(*reply, gid);
}

// Same parser as ReadTopTen, so this list is also cut at ten entries.
std::optional<std::vector<TVelRecord>> ReadOwnPlaces(WebClient& client, const std::string& address,
                                                     int gid, const std::string& nick,
                                                     const std::string& city) {
    const auto reply =
        PostRawBody(client, address, {{"gid", Number(gid)}, {"nick", nick}, {"city", city}});
    if (!reply) return std::nullopt;
    return ReadEntries(*reply, gid);
}

// Fields go in a fixed order: gid, nick, "pw" only when an account is given, then the rest. Nick
// and city are sent as given, while empty country and R fields become "#".
std::optional<long long> SubmitRecord(WebClient& client, const std::string& address, int gid,
                                      const RecordEntry& e, const TVelUser* account) {
    wire::FormFields fields{{"gid", Number(gid)}, {"nick", e.nick}};
    if (account) fields.emplace_back("pw", account->Pw);
    fields.insert(fields.end(), {{"city", e.city},
                                 {"country", TextValue(e.country)},
                                 {"score", Number(e.score)},
                                 {"R7", TextValue(e.r7)},
                                 {"R8", TextValue(e.r8)},
                                 {"R9", TextValue(e.r9)},
                                 {"R10", TextValue(e.r10)}});
    const auto reply = PostRawBody(client, address, fields, "*");
    // A reply with the "no" marker counts as refused, even if a number follows it.
    if (!reply || wire::HasMarker(*reply, "no")) return std::nullopt;
    return wire::NumberAfterLastDollar(*reply);
}

// Always asks for the kGidLocal list and reads only record 1. Fields 1-3 fill Stat1-Stat3, 4 is
// Stat4, 5-16 fill StatX[0]-StatX[11], 17 is StatY and 18 is StatZ. Any unreadable number fails
// the whole read, while text fields fall back to "#".
std::optional<TVelStat> ReadStatistics(WebClient& client, const std::string& address) {
    const auto reply = PostFieldList(client, address, {{"gid", Number(kGidLocal)}});
    if (!reply) return std::nullopt;
    const auto record = wire::Record(*reply, 1);
    if (!record) return std::nullopt;
    const auto text = [&](int k) {
        return std::string(wire::Field(*record, ' ', k).value_or("#"));
    };
    const auto number = [&](int k) { return wire::ParseInteger(text(k)); };
    TVelStat s;
    // Pointers let one loop fill the three named counters in field order.
    long long* const counters[] = {&s.Stat1, &s.Stat2, &s.Stat3};
    for (int k = 1; k <= 3; ++k) {
        const auto n = number(k);
        if (!n) return std::nullopt;
        *counters[k - 1] = *n;
    }
    s.Stat4 = text(4);
    for (int i = 0; i < 12; ++i) {
        const auto n = number(5 + i);
        if (!n) return std::nullopt;
        s.StatX[static_cast<std::size_t>(i)] = *n;
    }
    const auto y = number(17);
    if (!y) return std::nullopt;
    s.StatY = *y;
    s.StatZ = text(18);
    return s;
}

// stat1 is always 1; stat2 is 1 only on a first start.
bool AddStartStatistics(WebClient& client, const std::string& address, bool firstStart) {
    return Accepted(PostRawBody(
        client, address,
        {{"gid", Number(kGidLocal)}, {"stat1", "1"}, {"stat2", firstStart ? "1" : "0"}}));
}

bool AddLike(WebClient& client, const std::string& address, const std::string& nick) {
    return Accepted(PostRawBody(client, address,
                                {{"gid", Number(kGidLocal)}, {"stat3", "1"}, {"stat4", nick}}));
}

// Sent as R1-R12. R1-R4 stay 0 unless against the computer: R1 marks such a match, R2 a completed
// cycle, R3 won and R4 lost. R5 and R6 are sent in every mode, and R7-R12 are always 0. For
// example, a computer match with won 3 and lost 0 sends R1=1, R3=3, R4=0.
bool AddMatchStatistics(WebClient& client, const std::string& address, const MatchStatistics& m) {
    const bool pc = m.againstComputer;
    const long long r[12] = {pc ? 1 : 0,
                             pc && m.completedCycle ? 1 : 0,
                             pc ? m.won : 0,
                             pc ? m.lost : 0,
                             m.duelMatches,
                             m.tournamentSeat1 ? 1 : 0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0};
    wire::FormFields fields{{"gid", Number(kGidLocal)}};
    // Field names come from i+1: index 0 is "R1" and index 11 is "R12".
    for (int i = 0; i < 12; ++i)
        fields.emplace_back("R" + Number(i + 1), Number(r[i]));
    return Accepted(PostRawBody(client, address, fields));
}

// Place 1 earns 25, places 2-10 earn 10, and anything else earns 0, including 0, negatives and 11.
int CoinsForPlace(long long place) {
    if (place == 1) return 25;
    return place >= 2 && place <= 10 ? 10 : 0;
}

} // namespace zorvan
