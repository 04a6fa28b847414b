/*
 * Writes and checks history files. A record line and the end line (which starts with '$') are each
 * 99 field characters plus 15 check digits: five-digit sums over all positions, the even positions
 * and every third position. After the end line comes a totals line of three ten-digit sums over
 * the summed lines. ReadHistoryText recomputes those totals and returns the record lines only when
 * they match. AppendHistory uses it to find the first "I" file with room, moves a failing file
 * aside, and rewrites the file with the new record, a new end line and new totals.
 */
#include "storage/history.h"

#include "storage/file_io.h"
#include "storage/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

namespace zorvan {
namespace {

constexpr std::size_t kFieldChars = 99;
// Lines shorter than this are neither summed nor checked.
constexpr std::size_t kSummedLineMin = 114; // lines of more than 113 characters
constexpr std::size_t kTotalsLength = 30;

using Sums = std::array<long long, 3>;

// Of the first 99 characters: all, the even positions, the positions divisible by 3.
Sums FieldSums(std::string_view line) {
    Sums sums{};
    const std::size_t n = std::min(line.size(), kFieldChars);
    for (std::size_t i = 0; i < n; ++i) {
        const int code = static_cast<unsigned char>(line[i]);
        const std::size_t position = i + 1;
        sums[0] += code;
        if (position % 2 == 0) sums[1] += code;
        if (position % 3 == 0) sums[2] += code;
    }
    return sums;
}

// Padding to 99 first means the sums and the digits always cover the same field characters; each
// sum keeps only its last five digits.
std::string WithCheckDigits(std::string fields) {
    fields = PadRight(fields, kFieldChars);
    const Sums sums = FieldSums(fields);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05lld%05lld%05lld", sums[0] % 100000, sums[1] % 100000,
                  sums[2] % 100000);
    return fields + digits;
}

std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", std::clamp(n, 0, 99));
    return text;
}

std::string RatingWithTwoDecimals(double rating) {
    if (!std::isfinite(rating)) rating = 0;
    // The clamp keeps the text within its 10-character field: both -999999,99 and 9999999,99 are
    // 10 long. Example: 1523.456 gives 152346 cents, shown as 1523,46.
    const long long cents = std::clamp<long long>(std::llround(rating * 100), -99999999, 999999999);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld,%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                  std::llabs(cents) % 100);
    return text;
}

std::string_view Field(std::string_view line, std::size_t from, std::size_t width) {
    // `from` is 1-based. A start of 0 wraps around and, like a start past the end, gives an empty
    // view.
    if (from - 1 >= line.size()) return {};
    return line.substr(from - 1, width);
}

} // namespace

std::string HistoryRecordLine(const HisStr& r, const LocalTime& when) {
    static constexpr char kKinds[] = {'L', 'A', 'T', 'N'};
    const std::string time = TwoDigits(when.hour) + ":" + TwoDigits(when.minute);
    char date[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", std::clamp(when.day, 0, 99),
                  std::clamp(when.month, 0, 99), std::clamp(when.year, 0, 9999));
    // Columns are 1-5 time, 6-15 date, 16-66 player, 67-69 games, 70-79 result, 80-89 rating, then
    // 90 the kind letter followed by '#' up to 99. These are the positions ParseHistoryRecord
    // reads back, and each clamp keeps a number within its width.
    std::string fields = PadLeft(time, 5) + PadLeft(date, 10) + PadRight(OneLine(r.HName), 51) +
                         PadLeft(std::to_string(std::clamp(r.HKon, 0, 999)), 3) +
                         PadLeft(std::to_string(std::clamp(r.HRes, -999999999, 999999999)), 10) +
                         PadLeft(RatingWithTwoDecimals(r.HRei), 10) +
                         PadRight(std::string(1, kKinds[std::clamp(r.Ac, 0, 3)]), 10, '#');
    return WithCheckDigits(std::move(fields));
}

std::string HistoryEndLine() {
    // Also 114 characters long, so the totals line counts it.
    return WithCheckDigits(
        PadRight(std::string("$") + static_cast<char>(kGameNumber + 100) + "}", kFieldChars, '#'));
}

std::string HistoryTotalsLine(const std::vector<std::string>& lines) {
    Sums totals{};
    for (const auto& line : lines) {
        if (line.size() < kSummedLineMin) continue;
        const Sums sums = FieldSums(line);
        for (std::size_t k = 0; k < 3; ++k)
            totals[k] += sums[k];
    }
    char text[40];
    std::snprintf(text, sizeof text, "%010lld%010lld%010lld", totals[0] % 10000000000LL,
                  totals[1] % 10000000000LL, totals[2] % 10000000000LL);
    return text;
}

HistoryCheck ReadHistoryText(std::string_view bytes) {
    HistoryCheck check;
    std::vector<std::string> lines = SplitLines(bytes);
    Sums totals{};
    std::size_t end = 0;
    // Sums lines up to and including the first '$' line. The totals line must come directly after
    // it, and any later lines are ignored.
    for (; end < lines.size(); ++end) {
        const std::string& line = lines[end];
        if (line.size() >= kSummedLineMin) {
            const Sums sums = FieldSums(line);
            for (std::size_t k = 0; k < 3; ++k)
                totals[k] += sums[k];
        }
        if (!line.empty() && line[0] == '$') break;
    }
    if (end + 1 >= lines.size()) return check; // no end line, or nothing after it
    const std::string& totalsLine = lines[end + 1];
    if (totalsLine.size() < kTotalsLength) return check;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view digits = std::string_view(totalsLine).substr(10 * k, 10);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return check;
        // Compared against the total kept to its last ten digits, as HistoryTotalsLine writes it.
        if (*ParseDecimal(digits) != totals[k] % 10000000000LL) return check;
    }
    check.valid = true;
    check.records = static_cast<int>(end);
    // Only the lines before the end line are kept, so an append can add the next record, a new end
    // line and fresh totals.
    lines.resize(end);
    check.lines = std::move(lines);
    return check;
}

HistoryCheck ReadHistoryFile(const std::filesystem::path& file) {
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return {};
    return ReadHistoryText(*bytes);
}

std::filesystem::path HistoryFilePath(const std::string& programFolder, char series, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Zorvan2_%c%04d.hst", series, std::clamp(number, 0, 9999));
    return std::filesystem::path(programFolder) / "History" / name;
}

std::string HistoryKindText(char kind) {
    switch (kind) {
    case 'L':
        return "Local";
    case 'N':
        return "Net";
    case 'A':
        return "Account";
    case 'T':
        return "Tourney";
    default:
        return {};
    }
}

HistoryRow ParseHistoryRecord(std::string_view line) {
    const auto field = [line](std::size_t from, std::size_t width) {
        return std::string(Field(line, from, width));
    };
    const std::string_view kind = Field(line, 90, 1);
    return {field(1, 5),
            field(6, 10),
            field(16, 51),
            field(67, 3),
            field(70, 10),
            field(80, 10),
            HistoryKindText(kind.empty() ? '\0' : kind[0])};
}

HistoryAppendResult AppendHistory(const std::string& programFolder, const HisStr& record,
                                  const LocalTime& when) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing file leaves the check empty, so the record starts a new file under that number.
    for (int number = 1; number <= kLastHistoryFile; ++number) {
        const fs::path file = HistoryFilePath(programFolder, 'I', number);
        HistoryCheck check;
        if (fs::exists(file, ec)) {
            // A file that cannot be read (no permission, a folder in its place) may well be
            // sound: it stays as it is and the record is not saved.
            const std::optional<std::string> bytes = ReadWholeFile(file);
            if (!bytes) return {0, "Cann`t save history!"};
            check = ReadHistoryText(*bytes);
            if (check.valid && check.records >= kHistoryRecordsPerFile) continue;
            if (!check.valid) {
                // Records that fail the check are not thrown away: they stay beside the series.
                fs::path kept = file;
                kept += ".bad";
                // Picks the first of name.bad, name.bad2, name.bad3 and so on that does not exist
                // yet.
                for (int k = 2; fs::exists(kept, ec); ++k) {
                    kept = file;
                    kept += ".bad" + std::to_string(k);
                }
                fs::rename(file, kept, ec);
                if (ec) return {0, "Cann`t save history!"};
            }
        }
        std::vector<std::string> lines = std::move(check.lines);
        lines.push_back(HistoryRecordLine(record, when));
        lines.push_back(HistoryEndLine());
        // The totals are taken after the end line is pushed, because they cover it too.
        lines.push_back(HistoryTotalsLine(lines));
        // A failure here is not checked; it shows up as a failed write below.
        fs::create_directories(file.parent_path(), ec);
        if (!WriteFileReplacing(file, JoinLines(lines))) return {0, "Cann`t save history!"};
        return {number, {}};
    }
    // Reached only when every file up to kLastHistoryFile is valid and full.
    return {0, "Cann`t save history!"};
}

} // namespace zorvan
