/*
 * Checks the club file: a fixed 17-line text of member rows, top-ten lines, a game marker line and
 * a check line carrying sums of character codes. The line-list functions read, insert, move and
 * remove members in rating order and keep the sums current, and the path-taking versions wrap them
 * in one read and one write that leave the file untouched when they fail. Password encoding, the
 * rating formula with its rounding and limits, and field-by-field listing of rows are checked too.
 */
#include "storage/club.h"
#include "storage/file_io.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zorvan {
namespace {

using testing_support::TempFolder;

// Joins the lines into the whole-file text CheckClubText takes.
std::string Text(const ClubLines& lines) {
    return JoinLines({lines.begin(), lines.end()});
}

// A member row with 3 games, a score of 10 and password "pw" unless given.
std::string Row(const char* name, double rating, int games = 3, int score = 10) {
    return MemberRow(name, rating, games, score, "pw");
}

// Members A..D with falling ratings and a free row 5.
ClubLines FourMembers() {
    ClubLines lines = NewClubFile();
    lines[0] = Row("A", 5);
    lines[1] = Row("B", 3);
    lines[2] = Row("C", 1);
    lines[3] = Row("D", -1);
    // Rewrites the check line for the new rows; without it the file would fail its checks, as the
    // hand-edited cases below show.
    RenewClubSums(lines);
    return lines;
}

// Positions count from 1; an empty position reads as "free", otherwise the name up to its first
// space.
std::string NameAt(const ClubLines& lines, int position) {
    const auto member = LoadMember(lines, position);
    if (!member) return "free";
    return member->name.substr(0, member->name.find(' '));
}

// Both language variants must pass, carry their label and mark, and hold no member at any
// position.
TEST(ClubFile, FreshFilePassesItsChecks) {
    for (const bool russian : {false, true}) {
        const ClubLines lines = NewClubFile("idd", russian);
        const ClubCheckResult check = CheckClubText(Text(lines));
        EXPECT_EQ(check.status, ClubStatus::Ok);
        EXPECT_EQ(check.label, "idd");
        EXPECT_EQ(check.russianMark, russian);
        EXPECT_EQ(lines[15].substr(0, 2), "\xA0}") << "game 60's marker";
        for (int p = 1; p <= kMemberRows; ++p)
            EXPECT_FALSE(LoadMember(lines, p)) << p;
    }
}

TEST(ClubFile, ShapeSumsAndMarkerAreChecked) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        ClubStatus want;
    };
    const Case cases[] = {
        {"untouched", [](auto&) {}, ClubStatus::Ok},
        {"line16_of_27", [](auto& l) { l[15].pop_back(); }, ClubStatus::Malformed},
        {"member_row_long", [](auto& l) { l[2] += "#"; }, ClubStatus::Malformed},
        {"eighteen_lines", [](auto& l) { l.push_back(""); }, ClubStatus::Malformed},
        {"sixteen_lines", [](auto& l) { l.pop_back(); }, ClubStatus::Malformed},
        {"name_edited_by_hand", [](auto& l) { l[6][0] = 'Z'; }, ClubStatus::Invalid},
        {"sum_edited_by_hand", [](auto& l) { l[16][15] = l[16][15] == '9' ? '8' : '9'; },
         ClubStatus::Invalid},
        {"sum_not_a_number", [](auto& l) { l[16][25] = ' '; }, ClubStatus::Invalid},
        {"other_game_marker", [](auto& l) { l[15][0] = static_cast<char>(159); },
         ClubStatus::Invalid},
        {"marker_without_brace", [](auto& l) { l[15][1] = ']'; }, ClubStatus::Invalid},
        // Positions 2..10 of the check line are the installation's own.
        {"check_line_head_free", [](auto& l) { l[16].replace(1, 9, "ABCDEFGHI"); }, ClubStatus::Ok},
    };
    const ClubLines base = FourMembers();
    // Each case edits a fresh copy of a valid four-member file: a wrong line count or line length
    // gives Malformed, and content that no longer matches the sums or marker gives Invalid.
    for (const auto& c : cases) {
        std::vector<std::string> lines(base.begin(), base.end());
        c.edit(lines);
        EXPECT_EQ(CheckClubText(JoinLines(lines)).status, c.want) << c.name;
    }
    // An empty text counts as malformed.
    EXPECT_EQ(CheckClubText("").status, ClubStatus::Malformed);
}

TEST(ClubFile, CheckSumsAddCharacterCodes) {
    ClubLines lines = NewClubFile();
    for (int n = 0; n < 16; ++n)
        lines[static_cast<std::size_t>(n)].assign(lines[n].size(), 'A');
    EXPECT_EQ(ComputeClubSums(lines), (ClubSums{583 * 65, 291 * 65, 194 * 65}));
    RenewClubSums(lines);
    EXPECT_EQ(lines[16].substr(10), "037895018915012610");
}

// The identity function leaves the messages untranslated, so they can be compared as written.
TEST(ClubFile, FileCheckMessages) {
    TempFolder temp;
    const auto identity = [](const std::string& s) { return s; };
    const std::string path = (temp / "Zorvan2.clb").string();

    const ClubCheckResult missing = CheckClubFile(path);
    EXPECT_EQ(missing.status, ClubStatus::Missing);
    EXPECT_EQ(ClubCheckMessage(missing, path, identity), "Can`t find the file \"" + path + "\"!");

    ASSERT_TRUE(WriteFileReplacing(path, "junk"));
    const ClubCheckResult bad = CheckClubFile(path);
    EXPECT_EQ(bad.status, ClubStatus::Malformed);
    EXPECT_EQ(ClubCheckMessage(bad, path, identity), "The incorrect file \"" + path + "\"!");

    ASSERT_TRUE(WriteClubFile(path, FourMembers()));
    const ClubCheckResult good = CheckClubFile(path);
    EXPECT_EQ(good.status, ClubStatus::Ok);
    EXPECT_FALSE(good.badAttributes);
    EXPECT_EQ(ClubCheckMessage(good, path, identity), "");
}

// With only read permission the file still checks as Ok but is flagged; the message passes its
// text parts through the translation function, with the path outside them.
TEST(ClubFile, ReadOnlyFileWarnsAndIsNeverRewritten) {
    TempFolder temp;
    const auto file = temp / "Zorvan2.net";
    ASSERT_TRUE(WriteClubFile(file, FourMembers()));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    const ClubCheckResult check = CheckClubFile(file);
    EXPECT_EQ(check.status, ClubStatus::Ok);
    EXPECT_TRUE(check.badAttributes);
    EXPECT_EQ(ClubCheckMessage(check, "F", [](const std::string& s) { return "<" + s + ">"; }),
              "<The file \">F<\" has incorrect attributes!\n\rThe work of the program will be "
              "incorrect!>");
    // Both changes must refuse the read-only file and leave its bytes as they were.
    const std::string before = *ReadWholeFile(file);
    EXPECT_FALSE(UpdateClub(file, 1, Row("New", 9)));
    EXPECT_FALSE(RemoveMember(file, 1));
    EXPECT_EQ(*ReadWholeFile(file), before);
}

// Each of the first five characters is its code plus 841 as three digits, wrapping past 999: 'a'
// 97 gives 938. Short passwords are padded with 873, which is 32 plus 841, and characters past the
// fifth are dropped.
TEST(ClubPassword, ThreeDigitsPerCharacterAndBack) {
    EXPECT_EQ(EncodePassword("ab"), "938939873873873");
    EXPECT_EQ(EncodePassword("\xFF"), "096873873873873"); // 255 + 841 wraps past 999
    EXPECT_EQ(EncodePassword("longer"), EncodePassword("longe"));
    // The first 44 characters of a free row stand before the password field, so DecodePassword
    // reads it from there.
    std::string row = FreeMemberRow().substr(0, 44);
    // Every fifth byte value, paired with its mirror 255 - c, must round-trip as a five-character
    // password.
    for (int c = 0; c < 256; c += 5) {
        const std::string password{static_cast<char>(c), 'x', static_cast<char>(255 - c), ' ', '1'};
        EXPECT_EQ(DecodePassword(row + EncodePassword(password)), password) << c;
    }
    EXPECT_EQ(DecodePassword(row + "500873873873873"), "?    ");
    // Groups that are too short or not digits decode as '?'.
    EXPECT_EQ(DecodePassword(row + "9x8"), "?????");
}

// Ratings are rounded to six decimals, 1/60 giving 0.016667, and held to plus or minus 99.99;
// RatingText shows ten characters with a comma and six decimals, within the same limits.
TEST(ClubRating, FormulaRoundingAndLimits) {
    EXPECT_DOUBLE_EQ(NewRating(0, 0, 40, 1), 2.0);
    EXPECT_DOUBLE_EQ(NewRating(1, 0, 1, 3), 0.016667);
    EXPECT_DOUBLE_EQ(NewRating(4, 1.5, -30, 5), 0.9);
    EXPECT_DOUBLE_EQ(NewRating(0, 0, 5000, 1), 99.99);
    EXPECT_DOUBLE_EQ(NewRating(0, 0, -5000, 1), -99.99);
    EXPECT_EQ(RatingText(0), "  0,000000");
    EXPECT_EQ(RatingText(-1.5), " -1,500000");
    EXPECT_EQ(RatingText(123), " 99,990000");
    EXPECT_EQ(RatingText(-123), "-99,990000");
}

TEST(ClubMembers, RowAndLoadAgree) {
    // The row is the name padded to 20, then a 10-character rating from position 20 and the games
    // and score right-aligned in seven characters each, then the password.
    const std::string row = MemberRow("Alice", -12.345678, 123, -45, "k1");
    ASSERT_EQ(row.size(), kMemberRowLength);
    EXPECT_EQ(row.substr(20, 24), "-12,345678    123    -45");
    ClubLines lines = NewClubFile();
    lines[0] = row;
    const auto member = LoadMember(lines, 1);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->name, "Alice               ");
    EXPECT_EQ(member->password, "k1   ");
    EXPECT_EQ(member->games, 123);
    EXPECT_EQ(member->score, -45);
    EXPECT_DOUBLE_EQ(member->rating, -12.345678);
    EXPECT_FALSE(LoadMember(lines, 2)) << "free row";
    // The new player's position never loads as a member.
    EXPECT_FALSE(LoadMember(lines, kNewPlayerPosition));
}

TEST(ClubMembers, ListingShowsFieldsAsTheyStand) {
    struct Case {
        const char* name;
        std::string row;
        bool free;
        std::optional<int> games;
        std::optional<double> rating;
        std::string cycleScore;
    };
    const std::string member = MemberRow("Ann", -2.5, 27, 140, "pw");
    std::string hashRating = member;
    hashRating[20] = '#';
    std::string badGames = member;
    badGames[32] = 'x';
    // Fields are read one by one: one that does not parse becomes empty while the others are still
    // shown, a free row has no games or rating, and characters missing from a cut row show as '#'.
    const Case cases[] = {
        {"member", member, false, 27, -2.5, "   140"},
        {"free row", FreeMemberRow(), true, std::nullopt, std::nullopt, "######"},
        {"rating field of #", hashRating, false, 27, std::nullopt, "   140"},
        {"unreadable games", badGames, false, std::nullopt, -2.5, "   140"},
        {"cut row", member.substr(0, 40), false, 27, -2.5, "  ####"},
    };
    for (const Case& c : cases) {
        const MemberListing m = ListMember(c.row);
        EXPECT_EQ(m.name.size(), 20u) << c.name;
        EXPECT_EQ(m.free, c.free) << c.name;
        EXPECT_EQ(m.games, c.games) << c.name;
        EXPECT_EQ(m.rating, c.rating) << c.name;
        EXPECT_EQ(m.cycleScore, c.cycleScore) << c.name;
    }
    EXPECT_EQ(ListMember(member).name, PadRight("Ann", 20));
    ClubLines lines = NewClubFile();
    // Top-ten lines hold a 20-character name then a six-character score; place 11 is past the list
    // and comes back empty.
    lines[5] = "Bob" + std::string(17, ' ') + "   321";
    EXPECT_EQ(TopTenPlace(lines, 1).name, "Bob" + std::string(17, ' '));
    EXPECT_EQ(TopTenPlace(lines, 1).score, "   321");
    EXPECT_EQ(TopTenPlace(lines, 11).name, "");
}

TEST(ClubMembers, RemoveMovesRowsUpAndFreesTheLast) {
    ClubLines lines = FourMembers();
    lines[4] = Row("E", -2);
    // Removing position 2 moves rows 3 to 5 up one, frees row 5 and keeps the sums valid.
    EXPECT_TRUE(RemoveMember(lines, 2));
    EXPECT_EQ(NameAt(lines, 1), "A");
    EXPECT_EQ(NameAt(lines, 2), "C");
    EXPECT_EQ(NameAt(lines, 4), "E");
    EXPECT_EQ(NameAt(lines, 5), "free");
    EXPECT_EQ(CheckClubText(Text(lines)).status, ClubStatus::Ok);
    const ClubLines before = lines;
    // The new player's position is refused and the lines stay as they were.
    EXPECT_FALSE(RemoveMember(lines, kNewPlayerPosition));
    EXPECT_EQ(lines, before);
}

TEST(ClubMembers, InsertByRating) {
    struct Case {
        const char* name;
        double rating;
        std::vector<std::string> want; // names of positions 1..5
    };
    // Ratings are 5, 3, 1 and -1: -50 drops to the free row 5, an equal rating of 3 goes above B,
    // and 7 goes to the top.
    const Case cases[] = {
        {"negative_takes_free_row", -50, {"A", "B", "C", "D", "N"}},
        {"equal_goes_above", 3, {"A", "N", "B", "C", "D"}},
        {"best", 7, {"N", "A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        ClubLines lines = FourMembers();
        InsertMember(lines, Row("N", c.rating));
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(NameAt(lines, p), c.want[static_cast<std::size_t>(p - 1)]) << c.name << p;
        EXPECT_EQ(CheckClubText(Text(lines)).status, ClubStatus::Ok) << c.name;
    }
    // A full club drops its last row for a better player and ignores a worse one.
    ClubLines full = FourMembers();
    full[4] = Row("E", -2);
    // E at -2 holds the last row; N at -1.5 beats it and takes its place, while W at -80 beats no
    // one and is left out.
    InsertMember(full, Row("N", -1.5));
    EXPECT_EQ(NameAt(full, 5), "N");
    InsertMember(full, Row("W", -80));
    EXPECT_EQ(NameAt(full, 5), "N");
}

TEST(ClubMembers, CompleteCycleEntersTheTopTenAndResetsTheScore) {
    ClubLines lines = FourMembers();
    // 20 games complete a cycle: the score of 30 goes into the top ten at place 1 and the member's
    // own score is reset to 0.
    auto result = InsertMember(lines, Row("First", 1, 20, 30));
    EXPECT_TRUE(result.cycleComplete);
    EXPECT_EQ(result.place, 1);
    EXPECT_EQ(result.cycleScore, 30);
    EXPECT_EQ(lines[5], "First                   30");
    const int at = [&] {
        for (int p = 1; p <= 5; ++p)
            if (NameAt(lines, p) == "First") return p;
        return 0;
    }();
    ASSERT_NE(at, 0);
    EXPECT_EQ(LoadMember(lines, at)->score, 0);

    // The tie at 30 goes above First, pushing First down to the next line; Low at -4 comes third.
    result = InsertMember(lines, Row("Tie", 1, 40, 30));
    EXPECT_EQ(result.place, 1) << "ties go above the older entry";
    EXPECT_EQ(lines[6].substr(0, 5), "First");
    result = InsertMember(lines, Row("Low", 1, 60, -4));
    EXPECT_EQ(result.place, 3);
    // 19 games do not complete a cycle, so the top ten stays as it was.
    result = InsertMember(lines, Row("Mid", 1, 19, 99));
    EXPECT_FALSE(result.cycleComplete);
    EXPECT_EQ(lines[5].substr(0, 3), "Tie");

    // Ten entries of 50 fill the list, so a cycle score of 10 gets no place.
    for (int i = 0; i < 10; ++i)
        InsertMember(lines, Row("Good", 1, 20, 50));
    result = InsertMember(lines, Row("Bad", 1, 20, 10));
    EXPECT_EQ(result.place, 0) << "below all ten";
    EXPECT_EQ(CheckClubText(Text(lines)).status, ClubStatus::Ok);
}

TEST(ClubMembers, FileUpdateIsOneWriteAndFailsWithoutHarm) {
    TempFolder temp;
    const auto file = temp / "Zorvan2.clb";
    ASSERT_TRUE(WriteClubFile(file, FourMembers()));
    // B rated 6 now outranks A, so the update moves it to position 1.
    const auto result = UpdateClub(file, 2, Row("B", 6, 4, 12));
    ASSERT_TRUE(result);
    const ClubCheckResult check = CheckClubFile(file);
    ASSERT_EQ(check.status, ClubStatus::Ok);
    EXPECT_EQ(NameAt(check.lines, 1), "B");
    EXPECT_EQ(NameAt(check.lines, 2), "A");
    EXPECT_EQ(NameAt(check.lines, 5), "free");

    EXPECT_TRUE(RemoveMember(file, 1));
    EXPECT_EQ(NameAt(*ReadClubFile(file), 1), "A");

    const std::string before = *ReadWholeFile(file);
    // A folder with the temporary file's name, which includes the process id, blocks the write, so
    // the insert must fail and leave the file as it was.
    std::filesystem::create_directory(temp / ("Zorvan2.clb.tmp" + std::to_string(::getpid())));
    EXPECT_FALSE(InsertMember(file, Row("X", 50)));
    EXPECT_EQ(*ReadWholeFile(file), before);
    // A file that does not exist cannot be updated.
    EXPECT_FALSE(UpdateClub(temp / "none.clb", 1, Row("X", 50)));
}

} // namespace
} // namespace zorvan
