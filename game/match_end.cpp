/*
 * Turns a finished match into its lasting effects. For a club member it computes the new rating
 * and game count and writes the member's row into the club file. It then appends the history
 * record, and when the append reports a file number and a deal record path is given, stamps that
 * deal record with the history row's time, date and trimmed player name. The sound is chosen after
 * the club write because a completed cycle silences it.
 */
#include "game/match_end.h"

#include "game/deal_record.h"

namespace zorvan {
namespace {

// Only trailing spaces go; an all-blank name becomes empty, which HistoryName treats as no
// opponent.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// A cycle's end wins over any result: 3 gives "WKoGood", -2 gives "WKoBads", 0 gives nothing.
std::string_view MatchEndSound(int result, bool cycleEnd) {
    if (cycleEnd || result == 0) return {};
    return result > 0 ? "WKoGood" : "WKoBads";
}

// "Ann  " and "Bob " give "Ann/Bob"; an opponent of "   " gives "Ann".
std::string HistoryName(std::string_view player, std::string_view opponent) {
    std::string name(TrimRight(player));
    opponent = TrimRight(opponent);
    if (!opponent.empty()) name.append("/").append(opponent);
    return name;
}

MatchEndOutcome ProcessMatchEnd(const MatchEnd& end, const LocalTime& when) {
    MatchEndOutcome out;
    // Without a member the given rating passes through and games stays 0.
    out.rating = end.rating;
    if (end.member) {
        const ClubMember& m = *end.member;
        out.games = m.games + 1;
        out.rating = NewRating(m.games, m.rating, end.result, out.games);
        // An empty clubFile leaves club empty and clubWriteFailed false, even for a member.
        if (!end.clubFile.empty()) {
            const std::string row =
                MemberRow(m.name, out.rating, out.games, m.score + end.result, m.password);
            out.club = UpdateClub(end.clubFile, end.position, row);
            out.clubWriteFailed = !out.club.has_value();
        }
    }
    // club is empty when nothing was written, so the cycle flag is false then.
    out.sound = MatchEndSound(end.result, out.club && out.club->cycleComplete);

    HisStr record;
    record.HName = HistoryName(end.playerName, end.opponentName);
    record.HKon = 1;
    record.HRes = end.result;
    record.HRei = out.rating;
    record.Ac = static_cast<int>(end.kind);
    out.history = AppendHistory(end.programFolder, record, when);
    if (out.history.fileNumber && !end.dealRecord.empty()) {
        if (auto deals = ReadMatchRecord(end.dealRecord)) {
            // Time and date are parsed from the line formatted for this very record and time, so
            // the deal record agrees with the history row.
            const HistoryRow row = ParseHistoryRecord(HistoryRecordLine(record, when));
            deals->HistoryTime = row.time;
            deals->HistoryDate = row.date;
            deals->Player = std::string(TrimRight(end.playerName));
            WriteMatchRecord(end.dealRecord, *deals); // the match itself is recorded either way
        }
    }
    return out;
}

} // namespace zorvan
