#pragma once
// The end of a finished match, the same for every kind of table: the member's club row (new
// rating, games, cycle score, top ten), the history record and the sound of the result. The
// windows only show what it reports.
#include "storage/club.h"
#include "storage/history.h"
#include "storage/local_time.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// How the history files a match; the values are the record's kind field.
enum class HistoryKind : int { kLocal = 0, kAccount = 1, kTourney = 2, kDuel = 3 };

struct MatchEnd {
    int result = 0; // the local player's match score
    HistoryKind kind = HistoryKind::kLocal;
    std::string playerName;   // CP1251; trailing blanks are dropped
    std::string opponentName; // duels and online tables: the record names both players
    // The club member whose row the match moves, at position 1..5 (6: a new player), in
    // clubFile. Without them (account and online players) the club is left alone.
    std::optional<ClubMember> member;
    double rating = 0; // without a member: the rating the record shows (an account's, say)
    int position = kNewPlayerPosition;
    std::filesystem::path clubFile;
    std::string programFolder; // the history lives under it
    // The record of the match's deals: it is told the history row, so that the history view can
    // open the review of this match. Empty: none.
    std::filesystem::path dealRecord;
};

struct MatchEndOutcome {
    std::string_view sound;           // "WKoGood", "WKoBads" or empty (a draw, or a cycle's end)
    double rating = 0;                // the member's rating after the match (else MatchEnd's)
    int games = 0;                    // the member's matches after this one
    std::optional<InsertResult> club; // the club update; empty when it was not written
    bool clubWriteFailed = false;     // a member's row could not be written
    HistoryAppendResult history;
};

// The sound of a match's result: none for a draw, and none at the end of a cycle, where the
// end-of-game dialog brings its own.
std::string_view MatchEndSound(int result, bool cycleEnd);

// The name field of the history record: the player, or both players joined with "/".
std::string HistoryName(std::string_view player, std::string_view opponent);

// Writes the club row and the history record of a finished match.
MatchEndOutcome ProcessMatchEnd(const MatchEnd& end, const LocalTime& when);

} // namespace zorvan
