/*
 * Reads and edits the fixed-layout club file. Member rows hold name, rating, games, score and
 * encoded password at fixed 1-based columns, in descending rating order. Top-ten rows hold a name
 * and a cycle score, followed by a marker line and a check line with three sums over the
 * characters before them. The in-memory editors shift rows and renew the sums before returning.
 * The file functions read the whole file, require its exact shape, edit the lines and write them
 * back by replacing the file.
 */
#include "storage/club.h"

#include "storage/file_io.h"
#include "storage/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace zorvan {
namespace {

constexpr std::size_t kSummedChars =
    kMemberRows * kMemberRowLength + kTopTenRows * kTopTenRowLength + kMarkerLineLength; // 583
constexpr int kPasswordOffset = 841;
constexpr int kLargestRating = 9999; // in hundredths
constexpr int kMaxGames = 9999999;   // 7 places
constexpr int kMinScore = -99999;    // 6 places
constexpr int kMaxScore = 999999;

constexpr int kFirstMemberLine = 1;
constexpr int kFirstTopTenLine = 6;
constexpr int kMarkerLine = 16;
constexpr int kCheckLine = 17;

// Lines are numbered from 1 as in the file; n must lie within 1..kClubLineCount.
std::string& Line(ClubLines& lines, int n) {
    return lines[static_cast<std::size_t>(n - 1)];
}
const std::string& Line(const ClubLines& lines, int n) {
    return lines[static_cast<std::size_t>(n - 1)];
}

// `from` counts from 1. A start past the row's end gives an empty field, and so does 0, which
// wraps to the largest size; a field running past the end is cut short.
std::string_view Field(std::string_view row, std::size_t from, std::size_t width) {
    if (from - 1 >= row.size()) return {};
    return row.substr(from - 1, width);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Text that is not a number after trimming gives nothing; a value is clamped to ±2000000000 so it
// fits an int.
std::optional<int> NumberField(std::string_view row, std::size_t from, std::size_t width) {
    const auto n = ParseDecimal(Trim(Field(row, from, width)));
    if (!n) return std::nullopt;
    return static_cast<int>(std::clamp<long long>(*n, -2000000000, 2000000000));
}

// Column 37 is the last place of the games field; a free row has '#' there.
bool IsFreeRow(std::string_view row) {
    return row.size() < 37 || row[36] == '#';
}

// "12,345678" style, read without the C library so that the locale cannot change it; nothing
// for '#' in position 21 or an unreadable text.
std::optional<double> ReadRating(std::string_view row) {
    // Column 21 is the first rating place; '#' there marks the rating as absent.
    if (row.size() < 30 || row[20] == '#') return std::nullopt;
    std::string_view text = Trim(Field(row, 21, 10));
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const auto comma = text.find_first_of(",.");
    const std::string_view whole = text.substr(0, comma);
    std::string fraction(comma == std::string_view::npos ? "" : text.substr(comma + 1));
    const auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(fraction) || whole.size() > 9)
        return std::nullopt;
    // "12,5" reads as 12 + 500000 / 1e6 = 12.5; a point works as well as a comma.
    fraction = PadRight(fraction, 6, '0');
    const double value = static_cast<double>(*ParseDecimal(whole)) +
                         static_cast<double>(*ParseDecimal(fraction)) / 1e6;
    return negative ? -value : value;
}

double RowRating(std::string_view row) {
    return ReadRating(row).value_or(0);
}

// A field with the characters the row lacks read as "#".
std::string FilledField(std::string_view row, std::size_t from, std::size_t width) {
    return PadRight(Field(row, from, width), width, '#');
}

// `present` tells an unreadable score apart from a real 0; InsertMember treats an unreadable place
// as open.
int TopTenScore(std::string_view row, bool& present) {
    const auto score = NumberField(row, 21, 6);
    present = score.has_value();
    return score.value_or(0);
}

// Exactly `width` decimal digits.
std::optional<int> CheckNumber(std::string_view text, std::size_t width = 6) {
    if (text.size() != width ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<int>(*ParseDecimal(text));
}

// A file without any write permission is read-only even for a superuser, as the attribute is
// on other systems; otherwise the process must be able to write the file and its folder (a
// rewrite renames a new file into place).
bool Writable(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A file whose status cannot be read, including a missing one, is not writable.
    const auto perms = fs::status(file, ec).permissions();
    if (ec) return false;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & write) == fs::perms::none) return false;
    const auto folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

std::string FreeMemberRow() {
    return std::string(37, '#') + ' ' + std::string(21, '#');
}

std::string EmptyTopTenRow() {
    return std::string(kTopTenRowLength, '#');
}

ClubLines NewClubFile(std::string_view label, bool russian) {
    ClubLines lines;
    for (int n = kFirstMemberLine; n < kFirstTopTenLine; ++n)
        Line(lines, n) = FreeMemberRow();
    for (int n = kFirstTopTenLine; n < kMarkerLine; ++n)
        Line(lines, n) = EmptyTopTenRow();
    // The marker's first character has code kGameNumber + 100 and is followed by '}';
    // CheckClubText tests both.
    Line(lines, kMarkerLine) = std::string(1, static_cast<char>(kGameNumber + 100)) + "}" +
                               std::string(kMarkerLineLength - 2, '#');
    // Check line layout: flag '1' for Russian, five '#', the label padded to three, '#', then 18
    // zeros that RenewClubSums replaces.
    Line(lines, kCheckLine) = std::string(russian ? "1" : "0") + "#####" + PadRight(label, 3, '#') +
                              "#" + std::string(18, '0');
    RenewClubSums(lines);
    return lines;
}

bool ClubShapeOk(const std::vector<std::string>& lines) {
    if (lines.size() != kClubLineCount) return false;
    for (int n = 1; n <= kClubLineCount; ++n) {
        const std::size_t want = n < kFirstTopTenLine ? kMemberRowLength
                                 : n < kMarkerLine    ? kTopTenRowLength
                                                      : kMarkerLineLength;
        if (lines[static_cast<std::size_t>(n - 1)].size() != want) return false;
    }
    return true;
}

ClubSums ComputeClubSums(const ClubLines& lines) {
    ClubSums sums;
    std::size_t position = 0;
    // Characters are counted from 1 across lines with no separators, stopping after kSummedChars.
    // Position 6 adds to all three sums, position 4 only to all and even, and position 9 only to
    // all and third.
    for (int n = 1; n < kCheckLine && position < kSummedChars; ++n) {
        for (const char c : Line(lines, n)) {
            if (++position > kSummedChars) break;
            const int code = static_cast<unsigned char>(c);
            sums.all += code;
            if (position % 2 == 0) sums.even += code;
            if (position % 3 == 0) sums.third += code;
        }
    }
    return sums;
}

void RenewClubSums(ClubLines& lines) {
    const ClubSums sums = ComputeClubSums(lines);
    char digits[40];
    // Each sum is taken modulo 1000000 and written as six digits; CheckClubText reads them back at
    // columns 11, 17 and 23.
    std::snprintf(digits, sizeof digits, "%06d%06d%06d", sums.all % 1000000, sums.even % 1000000,
                  sums.third % 1000000);
    std::string& check = Line(lines, kCheckLine);
    check = PadRight(check, 10, '#') + digits;
}

ClubCheckResult CheckClubText(std::string_view bytes) {
    ClubCheckResult result;
    const std::vector<std::string> lines = SplitLines(bytes, kClubLineCount + 1);
    // The shape is checked for both club files alike: every later reader relies on it.
    if (!ClubShapeOk(lines)) {
        result.status = ClubStatus::Malformed;
        return result;
    }
    std::copy(lines.begin(), lines.end(), result.lines.begin());
    const std::string& check = Line(result.lines, kCheckLine);
    const std::string& marker = Line(result.lines, kMarkerLine);
    result.russianMark = check[0] == '1';
    const ClubSums sums = ComputeClubSums(result.lines);
    const auto s1 = CheckNumber(Field(check, 11, 6));
    const auto s2 = CheckNumber(Field(check, 17, 6));
    const auto s3 = CheckNumber(Field(check, 23, 6));
    // A sum field that is not exactly six digits never matches.
    const bool sumsOk = s1 == sums.all && s2 == sums.even && s3 == sums.third;
    const bool markerOk =
        static_cast<unsigned char>(marker[0]) - 100 == kGameNumber && marker[1] == '}';
    if (!sumsOk || !markerOk) {
        result.status = ClubStatus::Invalid;
        return result;
    }
    result.status = ClubStatus::Ok;
    result.label = check.substr(6, 3);
    return result;
}

ClubCheckResult CheckClubFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A file that does not exist, or whose existence cannot be checked, gives a default result; an
    // existing file that cannot be read counts as malformed.
    if (!std::filesystem::exists(file, ec)) return {};
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        ClubCheckResult unreadable;
        unreadable.status = ClubStatus::Malformed;
        return unreadable;
    }
    ClubCheckResult result = CheckClubText(*bytes);
    // Attributes are judged only for a file whose contents passed both checks.
    if (result.status == ClubStatus::Ok) result.badAttributes = !Writable(file);
    return result;
}

std::string ClubCheckMessage(const ClubCheckResult& result, const std::string& path,
                             const std::function<std::string(const std::string&)>& word) {
    // `word` translates each fixed text; an Ok result with good attributes gives an empty message.
    switch (result.status) {
    case ClubStatus::Missing:
        return word("Can`t find the file") + " \"" + path + "\"!";
    case ClubStatus::Malformed:
    case ClubStatus::Invalid:
        return word("The incorrect file") + " \"" + path + "\"!";
    case ClubStatus::Ok:
        break;
    }
    if (!result.badAttributes) return {};
    return word("The file \"") + path +
           word("\" has incorrect attributes!\n\rThe work of the program will be incorrect!");
}

// The password is padded to five characters. Each character code plus kPasswordOffset, modulo
// 1000, is written as three digits: 'A' (65) gives "906", fifteen digits in all.
std::string EncodePassword(std::string_view password) {
    const std::string padded = PadRight(password, 5);
    std::string field;
    for (const char c : padded) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d",
                      (static_cast<unsigned char>(c) + kPasswordOffset) % 1000);
        field += digits;
    }
    return field;
}

std::string DecodePassword(std::string_view row) {
    std::string password;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string_view digits = Field(row, 45 + 3 * i, 3);
        int code = -1;
        // Digits below the offset mean the sum wrapped past 1000: "041" gives 41 + 1000 - 841 =
        // 200. A triple that is not three digits, or that wraps above 255, becomes '?'.
        if (const auto n = CheckNumber(digits, 3)) {
            if (*n >= kPasswordOffset)
                code = *n - kPasswordOffset;
            else if (*n + 1000 - kPasswordOffset <= 255)
                code = *n + 1000 - kPasswordOffset;
        }
        password += code >= 0 ? static_cast<char>(code) : '?';
    }
    return password;
}

// The value is clamped to ±99.99 in millionths. -1.5 becomes "-1,500000", padded on the left to
// ten characters so that it fills columns 21..30.
std::string RatingText(double rating) {
    if (!std::isfinite(rating)) rating = 0;
    const long long micro = std::clamp<long long>(
        std::llround(rating * 1e6), -kLargestRating * 10000LL, kLargestRating * 10000LL);
    const long long whole = std::llabs(micro) / 1000000;
    const long long fraction = std::llabs(micro) % 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld,%06lld", micro < 0 ? "-" : "", whole, fraction);
    return PadLeft(text, 10);
}

std::string MemberRow(std::string_view name, double rating, int games, int score,
                      std::string_view password) {
    const std::string gamesText = std::to_string(std::clamp(games, 0, kMaxGames));
    const std::string scoreText = std::to_string(std::clamp(score, kMinScore, kMaxScore));
    // Name 20, rating 10 and games 7 end at column 37; the space puts the score at columns 39..44
    // and the password from 45, where the readers expect them.
    return PadRight(OneLine(name), 20) + RatingText(rating) + PadLeft(gamesText, 7) + " " +
           PadLeft(scoreText, 6) + EncodePassword(password);
}

// Averages result / 20 over the games: 4 games at 1.5 and a result of 40 give (6 + 2) / 5 = 1.6.
// The value is rounded to six decimals and clamped to ±99.99; no games after leaves the rating
// unchanged.
double NewRating(int gamesBefore, double ratingBefore, int result, int gamesAfter) {
    if (gamesAfter <= 0) return ratingBefore;
    const double value = (gamesBefore * ratingBefore + result / 20.0) / gamesAfter;
    const double rounded = std::round(value * 1e6) / 1e6;
    if (!std::isfinite(rounded)) return 0;
    return std::clamp(rounded, -99.99, 99.99);
}

std::optional<ClubMember> LoadMember(const std::filesystem::path& file, int position) {
    const auto lines = ReadClubFile(file);
    if (!lines) return std::nullopt;
    return LoadMember(*lines, position);
}

// Games are reported only when all seven places hold digits, not '#'; a free row gets neither
// games nor rating.
MemberListing ListMember(std::string_view row) {
    MemberListing m;
    m.name = FilledField(row, 1, 20);
    m.cycleScore = FilledField(row, 39, 6);
    m.free = IsFreeRow(row);
    if (!m.free) {
        if (FilledField(row, 31, 7).find('#') == std::string::npos)
            m.games = NumberField(row, 31, 7);
        m.rating = ReadRating(row);
    }
    return m;
}

// Places 1..kTopTenRows follow the member rows; name and score come back as raw text, and any
// other place as an empty entry.
TopTenEntry TopTenPlace(const ClubLines& lines, int place) {
    if (place < 1 || place > kTopTenRows) return {};
    const std::string& row = Line(lines, kMemberRows + place);
    return {std::string(Field(row, 1, 20)), std::string(Field(row, 21, 6))};
}

// A free row or a position outside the member rows gives nothing; unreadable numbers load as 0.
std::optional<ClubMember> LoadMember(const ClubLines& lines, int position) {
    if (position < 1 || position > kMemberRows) return std::nullopt;
    const std::string& row = Line(lines, position);
    if (IsFreeRow(row)) return std::nullopt;
    ClubMember member;
    member.name = PadRight(Field(row, 1, 20), 20);
    member.password = DecodePassword(row);
    member.games = NumberField(row, 31, 7).value_or(0);
    member.score = NumberField(row, 39, 6).value_or(0);
    member.rating = RowRating(row);
    return member;
}

bool RemoveMember(ClubLines& lines, int position) {
    if (position < 1 || position > kMemberRows) return false;
    // Rows below move up one place and a free row fills the last, keeping the occupied rows
    // together and in order.
    for (int n = position; n < kMemberRows; ++n)
        Line(lines, n) = Line(lines, n + 1);
    Line(lines, kMemberRows) = FreeMemberRow();
    RenewClubSums(lines);
    return true;
}

InsertResult InsertMember(ClubLines& lines, std::string row) {
    row = PadRight(row, kMemberRowLength);
    InsertResult result;
    const int games = NumberField(row, 31, 7).value_or(0);
    // Every twentieth game completes a cycle. Its score enters the top ten, then the row's score
    // field is reset to 0 before the row is placed.
    if (games > 0 && games % 20 == 0) {
        result.cycleComplete = true;
        result.cycleScore = NumberField(row, 39, 6).value_or(0);
        for (int n = kFirstTopTenLine; n < kMarkerLine; ++n) {
            bool present = false;
            const int score = TopTenScore(Line(lines, n), present);
            // The new entry goes before the first place that is unreadable or not higher, so it
            // ranks above equal scores. The last top-ten row is pushed out; behind ten higher
            // scores the entry goes nowhere.
            if (present && score > result.cycleScore) continue;
            for (int k = kMarkerLine - 1; k > n; --k)
                Line(lines, k) = Line(lines, k - 1);
            Line(lines, n) = std::string(Field(row, 1, 20)) +
                             PadLeft(std::to_string(result.cycleScore), kTopTenRowLength - 20);
            result.place = n - kFirstTopTenLine + 1;
            break;
        }
        row.replace(38, 6, "     0");
    }
    const double rating = RowRating(row);
    // The row goes before the first free row or the first row rated no higher, keeping descending
    // order; the last member row is pushed out.
    for (int n = 1; n <= kMemberRows; ++n) {
        const std::string& old = Line(lines, n);
        if (!IsFreeRow(old) && RowRating(old) > rating) continue;
        for (int k = kMemberRows; k > n; --k)
            Line(lines, k) = Line(lines, k - 1);
        Line(lines, n) = row;
        break;
    }
    RenewClubSums(lines);
    return result;
}

std::optional<ClubLines> ReadClubFile(const std::filesystem::path& file) {
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines = SplitLines(*bytes, kClubLineCount + 1);
    if (!ClubShapeOk(lines)) return std::nullopt;
    ClubLines club;
    std::copy(lines.begin(), lines.end(), club.begin());
    return club;
}

bool WriteClubFile(const std::filesystem::path& file, const ClubLines& lines) {
    // A club file marked read-only is never replaced, whoever runs the program.
    std::error_code ec;
    // Writable is asked only of an existing file, so a missing club file can still be created.
    if (std::filesystem::exists(file, ec) && !Writable(file)) return false;
    return WriteFileReplacing(file, JoinLines({lines.begin(), lines.end()}));
}

bool RemoveMember(const std::filesystem::path& file, int position) {
    // A position outside the member rows changes nothing and counts as success, unlike the
    // in-memory RemoveMember.
    if (position < 1 || position > kMemberRows) return true; // nothing to do
    auto lines = ReadClubFile(file);
    if (!lines) return false;
    RemoveMember(*lines, position);
    return WriteClubFile(file, *lines);
}

std::optional<InsertResult> InsertMember(const std::filesystem::path& file,
                                         const std::string& row) {
    // Position 0 makes UpdateClub's removal a no-op, leaving a plain insert.
    return UpdateClub(file, 0, row);
}

std::optional<InsertResult> UpdateClub(const std::filesystem::path& file, int position,
                                       const std::string& row) {
    auto lines = ReadClubFile(file);
    if (!lines) return std::nullopt;
    // The old row is removed first, so the updated row is placed again by its new rating. The file
    // is written only after both steps, and a failed write gives nothing.
    RemoveMember(*lines, position);
    const InsertResult result = InsertMember(*lines, row);
    if (!WriteClubFile(file, *lines)) return std::nullopt;
    return result;
}

} // namespace zorvan
