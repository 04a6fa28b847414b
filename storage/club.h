#pragma once
// The club files "Zorvan2.clb" (games against the computer) and "Zorvan2.net" (duels): five
// member rows, the top ten, a marker line and a check line, 17 CP1251 lines ended by CR LF.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

inline constexpr int kClubLineCount = 17;
inline constexpr int kMemberRows = 5;
inline constexpr int kTopTenRows = 10;
inline constexpr std::size_t kMemberRowLength = 59;
inline constexpr std::size_t kTopTenRowLength = 26;
inline constexpr std::size_t kMarkerLineLength = 28;
inline constexpr int kNewPlayerPosition = 6; // 7 and 8 stand for account and online players

using ClubLines = std::array<std::string, kClubLineCount>; // line n is [n - 1]

struct ClubSums {
    int all = 0, even = 0, third = 0;
    friend bool operator==(const ClubSums&, const ClubSums&) = default;
};

// The member row of a free place.
std::string FreeMemberRow();
// An unused top-ten row: any score beats it.
std::string EmptyTopTenRow();

// A valid club file with five free member rows and an empty top ten. `label` is the
// installation label (3 characters); `russian` marks the file of a Russian edition.
ClubLines NewClubFile(std::string_view label = "zdo", bool russian = false);

// 17 lines of the fixed lengths.
bool ClubShapeOk(const std::vector<std::string>& lines);

// Over the 583 characters of lines 1..16.
ClubSums ComputeClubSums(const ClubLines& lines);
void RenewClubSums(ClubLines& lines);

enum class ClubStatus {
    Ok,
    Missing,   // "Can`t find the file"
    Malformed, // wrong shape: "The incorrect file"
    Invalid,   // check sums or marker line wrong: "The incorrect file"
};

struct ClubCheckResult {
    ClubStatus status = ClubStatus::Missing;
    bool badAttributes = false; // the program may not rewrite the file
    bool russianMark = false;   // the check line begins with "1"
    std::string label;          // the installation label, positions 7..9 of the check line
    ClubLines lines;            // the file's lines when the shape was right
};

// The checks of one file's bytes (shape, sums, marker line), without the attribute check.
ClubCheckResult CheckClubText(std::string_view bytes);

// The start-up check of a club file, including whether the program may rewrite it (the file
// and its folder writable).
ClubCheckResult CheckClubFile(const std::filesystem::path& file);

// The message of a failed or doubtful check, or an empty text. `word` gives the text of a word
// entry named by its English text in the current language.
std::string ClubCheckMessage(const ClubCheckResult& result, const std::string& path,
                             const std::function<std::string(const std::string&)>& word);

// A member as the game uses it.
struct ClubMember {
    std::string name;     // 20 characters, padded with blanks
    std::string password; // 5 characters, padded with blanks
    int games = 0;
    int score = 0; // of the current cycle of 20 games
    double rating = 0;
};

// Password field: each of the 5 characters (blank-padded) as its code + 841 in three digits;
// codes from 159 on wrap past 999 (1000 is "000") so that every byte keeps to three digits.
std::string EncodePassword(std::string_view password);
// From positions 45..59 of a member row; a number that no byte encodes gives "?".
std::string DecodePassword(std::string_view row);

// The rating in its 10-character form ("  0,000000"), limited to -99.99..99.99.
std::string RatingText(double rating);

// The member row of a player.
std::string MemberRow(std::string_view name, double rating, int games, int score,
                      std::string_view password);

// New rating after a game: (games before × rating before + result ÷ 20) ÷ games after, to six
// decimals, limited to -99.99..99.99.
double NewRating(int gamesBefore, double ratingBefore, int result, int gamesAfter);

// The member at position 1..5; nothing for a free row or another position.
std::optional<ClubMember> LoadMember(const ClubLines& lines, int position);
std::optional<ClubMember> LoadMember(const std::filesystem::path& file, int position);

// A member row as the club lists show it, free rows included: the name and the cycle score as
// they stand (missing characters read as "#"), the games and the rating where they read as
// numbers.
struct MemberListing {
    std::string name; // 20 characters
    bool free = true;
    std::optional<int> games;
    std::optional<double> rating; // none for a free row or a rating field that starts with "#"
    std::string cycleScore;       // 6 characters
};
MemberListing ListMember(std::string_view row);

// Top-ten place 1..10: the name (20 characters) and the score (6) as they stand.
struct TopTenEntry {
    std::string name, score;
};
TopTenEntry TopTenPlace(const ClubLines& lines, int place);

// Positions 1..5: the rows below move up and row 5 becomes free. Other positions: nothing.
// True when the lines changed.
bool RemoveMember(ClubLines& lines, int position);

// The top-ten place (1..10, 0 when not entered) and the cycle score of an insertion.
struct InsertResult {
    int place = 0;
    int cycleScore = 0;
    bool cycleComplete = false;
};
// Puts `row` in: at the end of a cycle its score first enters the top ten and is then reset.
InsertResult InsertMember(ClubLines& lines, std::string row);

// The file-level updates: the club file is read, changed and written back whole through a
// temporary file. They fail (false, file unchanged) when the file does not read as a club file
// or cannot be written; "Error of disk writing!" is the message for the latter.
bool RemoveMember(const std::filesystem::path& file, int position);
std::optional<InsertResult> InsertMember(const std::filesystem::path& file, const std::string& row);
// The end of a game in one write: the player's old row leaves and the new row enters, so that
// a failure can never lose the member between the two steps.
std::optional<InsertResult> UpdateClub(const std::filesystem::path& file, int position,
                                       const std::string& row);

// Reading gives nothing unless the file has the club file's shape; writing refuses a file that
// the program may not write.
std::optional<ClubLines> ReadClubFile(const std::filesystem::path& file);
bool WriteClubFile(const std::filesystem::path& file, const ClubLines& lines);

} // namespace zorvan
