#include "storage/file_io.h"
#include "storage/history.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::TempFolder;

const LocalTime kWhen{2026, 12, 5, 9, 7, 0};

// HKon is fixed at 1, which appears as "  1" in the games column.
HisStr Record(const std::string& name, int result = 12, double rating = -1.234, int kind = 0) {
    HisStr r;
    r.HName = name;
    r.HKon = 1;
    r.HRes = result;
    r.HRei = rating;
    r.Ac = kind;
    return r;
}

// A valid file of `records` records written the way the program writes them.
std::string FileOf(int records) {
    std::vector<std::string> lines;
    for (int i = 0; i < records; ++i)
        lines.push_back(HistoryRecordLine(Record("P"), kWhen));
    lines.push_back(HistoryEndLine());
    lines.push_back(HistoryTotalsLine(lines));
    return JoinLines(lines);
}

TEST(HistoryRecord, FieldsAtTheirPositions) {
    // Columns: 0..14 time and date, 15..65 the name padded to 51, 66..68 the count, 69..78 the
    // result, 79..88 the rating with a comma and two decimals, then 89..98.
    const std::string line = HistoryRecordLine(Record("Alice", -35, -1.236, 3), kWhen);
    ASSERT_EQ(line.size(), kHistoryRecordLength);
    EXPECT_EQ(line.substr(0, 15), "09:0705.12.2026");
    EXPECT_EQ(line.substr(15, 51), "Alice" + std::string(46, ' '));
    EXPECT_EQ(line.substr(66, 3), "  1");
    EXPECT_EQ(line.substr(69, 10), "       -35");
    EXPECT_EQ(line.substr(79, 10), "     -1,24");
    EXPECT_EQ(line.substr(89, 10), "N#########");
    // -1.236 rounds to -1,24 and zero shows as 0,00. A 70-letter name is cut, so the line keeps
    // its fixed length.
    EXPECT_EQ(HistoryRecordLine(Record("x", 0, 0), kWhen).substr(79, 10), "      0,00");
    EXPECT_EQ(HistoryRecordLine(Record(std::string(70, 'n')), kWhen).size(), kHistoryRecordLength);

    const HistoryRow row = ParseHistoryRecord(line);
    EXPECT_EQ(row.time, "09:07");
    EXPECT_EQ(row.date, "05.12.2026");
    EXPECT_EQ(row.rating, "     -1,24");
    EXPECT_EQ(row.type, "Net");
}

TEST(HistoryRecord, CheckDigitsAndEndLine) {
    const std::string end = HistoryEndLine();
    ASSERT_EQ(end.size(), kHistoryRecordLength);
    EXPECT_EQ(end.substr(0, 4), "$\xA0}#");
    // 96 '#' (35) + '$' (36) + 0xA0 (160) + '}' (125).
    long long all = 36 + 160 + 125 + 96 * 35;
    long long even = 160 + 48 * 35;  // position 2, then 4..98
    long long third = 125 + 32 * 35; // position 3, then 6..99
    char want[16];
    std::snprintf(want, sizeof want, "%05lld%05lld%05lld", all, even, third);
    // The last fifteen characters hold three five-digit sums over the first 99 characters,
    // counting positions from 1.
    EXPECT_EQ(end.substr(99), want);
}

TEST(HistoryFile, ValidityAndRecordCount) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        int records;
    };
    const std::string two = FileOf(2);
    std::string edited = two;
    edited[20] = 'Z'; // a player's name changed by hand
    std::string badTotals = two;
    // This changes the last digit of the totals, just before the line end, to a different digit,
    // so the stored sums no longer match.
    badTotals[badTotals.size() - 3] = badTotals[badTotals.size() - 3] == '9' ? '8' : '9';
    const Case cases[] = {
        {"empty_history", FileOf(0), true, 0},
        {"two_records", two, true, 2},
        {"edited_record", edited, false, 0},
        {"edited_totals", badTotals, false, 0},
        {"no_totals_line", two.substr(0, two.size() - 32), false, 0},
        {"short_totals_line", two.substr(0, two.size() - 3) + "\r\n", false, 0},
        {"no_end_line", HistoryRecordLine(Record("P"), kWhen) + "\r\n", false, 0},
        {"nothing", "", false, 0},
        // Lines of 113 characters or fewer are counted as records but not summed.
        {"short_line_counted", "note\r\n" + two, true, 3},
    };
    for (const auto& c : cases) {
        const HistoryCheck check = ReadHistoryText(c.text);
        EXPECT_EQ(check.valid, c.valid) << c.name;
        EXPECT_EQ(check.records, c.records) << c.name;
    }
}

TEST(HistoryAppend, StartsTheSeriesAndKeepsItValid) {
    TempFolder temp;
    for (int i = 1; i <= 3; ++i) {
        // Each of the three appends into an empty folder goes to file 1 of series I, created under
        // History, and returns an empty message.
        const auto result = AppendHistory(temp.folder(), Record("P" + std::to_string(i)), kWhen);
        EXPECT_EQ(result.fileNumber, 1);
        EXPECT_EQ(result.message, "");
    }
    const auto file = temp / "History" / "Zorvan2_I0001.hst";
    EXPECT_EQ(HistoryFilePath(temp.folder(), 'I', 1), file);
    const HistoryCheck check = ReadHistoryFile(file);
    ASSERT_TRUE(check.valid);
    ASSERT_EQ(check.records, 3);
    EXPECT_EQ(ParseHistoryRecord(check.lines[2]).player.substr(0, 2), "P3");
}

TEST(HistoryAppend, FileOf839TakesOneMoreThenTheNextNumberStarts) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "History");
    const auto first = HistoryFilePath(temp.folder(), 'I', 1);
    ASSERT_TRUE(WriteFileReplacing(first, FileOf(839)));
    // 839 + 1 fills file 1 to 840, so the next record starts file 2 and leaves file 1 untouched.
    EXPECT_EQ(AppendHistory(temp.folder(), Record("X"), kWhen).fileNumber, 1);
    EXPECT_EQ(ReadHistoryFile(first).records, 840);
    EXPECT_EQ(AppendHistory(temp.folder(), Record("Y"), kWhen).fileNumber, 2);
    EXPECT_EQ(ReadHistoryFile(HistoryFilePath(temp.folder(), 'I', 2)).records, 1);
    EXPECT_EQ(ReadHistoryFile(first).records, 840);
}

TEST(HistoryAppend, InvalidFileIsKeptAsideNotLost) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "History");
    const auto first = HistoryFilePath(temp.folder(), 'I', 1);
    ASSERT_TRUE(WriteFileReplacing(first, "damaged"));
    // The damaged text moves to a .bad copy, and a new file 1 starts with the one record.
    EXPECT_EQ(AppendHistory(temp.folder(), Record("X"), kWhen).fileNumber, 1);
    EXPECT_EQ(ReadHistoryFile(first).records, 1);
    auto kept = first;
    kept += ".bad";
    EXPECT_EQ(ReadWholeFile(kept), "damaged");
}

TEST(HistoryAppend, WriteFailureGivesTheMessage) {
    TempFolder temp;
    // A file where the folder "History" should be.
    ASSERT_TRUE(WriteFileReplacing(temp / "History", "x"));
    const auto result = AppendHistory(temp.folder(), Record("X"), kWhen);
    // A fileNumber of 0 marks that nothing was saved.
    EXPECT_EQ(result.fileNumber, 0);
    EXPECT_EQ(result.message, "Cann`t save history!");
}

TEST(HistoryAppend, UnreadableFileIsLeftAloneAndTheFailureReported) {
    TempFolder temp;
    const auto first = HistoryFilePath(temp.folder(), 'I', 1);
    // A folder where the file should be: it cannot be read, so it is not judged corrupt.
    std::filesystem::create_directories(first / "inside");
    const auto result = AppendHistory(temp.folder(), Record("X"), kWhen);
    EXPECT_EQ(result.fileNumber, 0);
    EXPECT_EQ(result.message, "Cann`t save history!");
    EXPECT_TRUE(std::filesystem::is_directory(first / "inside"));
    auto kept = first;
    kept += ".bad";
    // An unreadable path is not renamed, so no .bad copy appears.
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
} // namespace zorvan
