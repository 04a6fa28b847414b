#pragma once
// The history of played games: files "History/Zorvan2_I0001.hst" and on, each holding record
// lines, an end line and a totals line, every line guarded by check sums.
#include "storage/local_time.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

inline constexpr int kHistoryRecordsPerFile = 840;
inline constexpr int kLastHistoryFile = 9999;
inline constexpr std::size_t kHistoryRecordLength = 114;

// A record to be written.
struct HisStr {
    std::string HName; // the player, or the players joined with "/"
    int HKon = 1;      // games the record stands for
    int HRes = 0;      // the player's points
    double HRei = 0;   // the player's rating after the game
    int Ac = 0;        // 0 local, 1 account, 2 online tournament table, 3 network duel
};

// The 114-character record line written at `when`.
std::string HistoryRecordLine(const HisStr& record, const LocalTime& when);
std::string HistoryEndLine();

// The 30 digits over the record lines and the end line (lines of more than 113 characters).
std::string HistoryTotalsLine(const std::vector<std::string>& lines);

struct HistoryCheck {
    bool valid = false;
    int records = 0;                // lines before the end line
    std::vector<std::string> lines; // those lines
};

HistoryCheck ReadHistoryText(std::string_view bytes);
HistoryCheck ReadHistoryFile(const std::filesystem::path& file);

// "<folder>History/Zorvan2_I0001.hst"; `series` is 'I' or 'N'.
std::filesystem::path HistoryFilePath(const std::string& programFolder, char series, int number);

// "Local", "Account", "Tourney" or "Net" for the kind letter at position 90, else empty.
std::string HistoryKindText(char kind);

// The fields of a record line as the history view shows them, blanks kept.
struct HistoryRow {
    std::string time, date, player, games, result, rating, type;
};
HistoryRow ParseHistoryRecord(std::string_view line);

struct HistoryAppendResult {
    int fileNumber = 0;  // the file that took the record, 0 when none did
    std::string message; // "Cann`t save history!" on failure, else empty
};

// Adds one record to the first file of the "_I" series that is missing, not valid or not yet
// full. A file that was read and fails its check is kept as "<name>.bad" before its number
// starts anew; one that cannot be read is left alone and the record is not saved.
HistoryAppendResult AppendHistory(const std::string& programFolder, const HisStr& record,
                                  const LocalTime& when);

} // namespace zorvan
