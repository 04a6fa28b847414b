/*
 * Tests HistoryBrowser, which lists the history files in a folder's History subfolder and shows
 * the rows of the one selected. Only names that pass the series pattern are listed, newest
 * modification first, in pages of sixteen, each with its state and record count. HistoryFolder
 * backdates each file by a number of hours so the order is fixed. The tests also cover an empty
 * folder, paging and selection limits, keeping the choice across Reload, browsing that writes
 * nothing, and ParseHistoryFileName.
 */
#include "history_fixture.h"
#include "storage/file_io.h"
#include "storage/history_browser.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvan {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using State = HistoryFileItem::State;

using testing_support::ValidHistoryFile;

// History files written `age` hours before a fixed moment, so that their order is known.
struct HistoryFolder {
    TempFolder temp;
    // The extra hour makes even age 0 older than anything created during the test; the
    // newest-first order in the first test relies on this.
    fs::path Put(const std::string& name, const std::string& bytes, int age) {
        const fs::path file = temp / "History" / name;
        fs::create_directories(file.parent_path());
        WriteFileReplacing(file, bytes);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(age + 1));
        return file;
    }
    // The browser gets the base folder and looks in its History subfolder itself.
    std::string Folder() const { return temp.folder(); }
};

std::vector<std::string> Names(const std::vector<HistoryFileItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.path.filename().string());
    return names;
}

TEST(HistoryBrowser, EveryHistoryFileNewestFirstWithItsState) {
    HistoryFolder h;
    const std::string one = ValidHistoryFile({HisStr{"Ann", 1, 5, 0.25, 0}});
    h.Put("Zorvan2_I0001.hst", one, 50);
    h.Put("Zorvan2_I0002.hst",
          ValidHistoryFile({HisStr{"Bob", 1, 7, 1, 0}, HisStr{"Bob", 1, 8, 1, 0}}), 10);
    std::string broken = one;
    broken[20] = 'X'; // the totals no longer agree
    h.Put("Zorvan2_I0003.hst", broken, 30);
    h.Put("Zorvan2_N0001.hst", one, 5);
    // An empty file is listed as Invalid. A directory with a valid series name is listed as
    // Unreadable.
    h.Put("Zorvan2_I0005.hst", "", 40);
    fs::create_directories(h.temp / "History" / "Zorvan2_I0009.hst");
    // These names fail the pattern, by suffix, series letter, number 0 or digit count, so they are
    // skipped despite valid contents: 6 of 12 entries are listed.
    for (const char* other : {"Zorvan2_I0001.hst.bad", "notes.txt", "Zorvan2_X0001.hst",
                              "Zorvan2_I0000.hst", "Zorvan2_I01.hst", "Ann.bmp"})
        h.Put(other, one, 1);

    HistoryBrowser b(h.Folder());
    EXPECT_EQ(b.FileCount(), 6);
    const auto items = b.PageItems();
    ASSERT_EQ(items.size(), 6u);
    // The folder made just now is the newest.
    EXPECT_EQ(Names(items), std::vector<std::string>({"Zorvan2_I0009.hst", "Zorvan2_N0001.hst",
                                                      "Zorvan2_I0002.hst", "Zorvan2_I0003.hst",
                                                      "Zorvan2_I0005.hst", "Zorvan2_I0001.hst"}));
    const std::map<std::string, std::pair<State, int>> expected = {
        {"Zorvan2_I0009.hst", {State::Unreadable, 0}}, {"Zorvan2_N0001.hst", {State::Valid, 1}},
        {"Zorvan2_I0002.hst", {State::Valid, 2}},      {"Zorvan2_I0003.hst", {State::Invalid, 0}},
        {"Zorvan2_I0005.hst", {State::Invalid, 0}},    {"Zorvan2_I0001.hst", {State::Valid, 1}},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.path.filename().string());
        EXPECT_EQ(std::make_pair(item.state, item.records), expected.at(item.path.filename()));
    }
    // The newest item, index 0, is selected by default; it is unreadable, so there are no rows.
    // The invalid item at index 3 has none either.
    EXPECT_EQ(b.Selected(), 0);
    EXPECT_TRUE(b.Rows().empty());
    b.Select(3);
    EXPECT_EQ(b.SelectedItem().state, State::Invalid);
    EXPECT_TRUE(b.Rows().empty());
}

TEST(HistoryBrowser, NoFolderOrNoFileListsNothing) {
    for (bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists);
        TempFolder temp;
        if (folderExists) fs::create_directories(temp / "History");
        HistoryBrowser b(temp.folder());
        EXPECT_EQ(b.FileCount(), 0);
        // With no files, Selected is -1, PageCount is still 1, and Select(0) picks nothing.
        EXPECT_EQ(b.Selected(), -1);
        EXPECT_EQ(b.PageCount(), 1);
        EXPECT_TRUE(b.PageItems().empty());
        EXPECT_TRUE(b.Rows().empty());
        b.Select(0);
        EXPECT_EQ(b.Selected(), -1);
    }
}

TEST(HistoryBrowser, PagesOfSixteen) {
    HistoryFolder h;
    const std::string one = ValidHistoryFile({HisStr{"Ann", 1, 5, 0.25, 0}});
    for (int n = 1; n <= 20; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Zorvan2_I%04d.hst", n);
        // Ages 99 down to 80, so number 20 is newest. Page 0 holds numbers 20 to 5 and page 1
        // holds numbers 4 to 1.
        h.Put(name, one, 100 - n); // the higher the number the newer
    }
    HistoryBrowser b(h.Folder());
    EXPECT_EQ(b.PageCount(), 2);
    EXPECT_EQ(b.PageItems().size(), 16u);
    EXPECT_EQ(b.PageItems().front().number, 20);
    struct Case {
        int setPage;
        int page;
        std::size_t items;
        int firstNumber;
    };
    // SetPage clamps: 5 goes to the last page, 1, and -3 goes to 0.
    for (const Case c : {Case{1, 1, 4, 4}, Case{5, 1, 4, 4}, Case{-3, 0, 16, 20}}) {
        SCOPED_TRACE(c.setPage);
        b.SetPage(c.setPage);
        EXPECT_EQ(b.Page(), c.page);
        const auto items = b.PageItems();
        ASSERT_EQ(items.size(), c.items);
        EXPECT_EQ(items.front().number, c.firstNumber);
    }
    // Index 17 is on page 1, so selecting it moves the page there; its number is 20-17 = 3.
    b.Select(17);
    EXPECT_EQ(b.Page(), 1);
    EXPECT_EQ(b.SelectedItem().number, 3);
}

TEST(HistoryBrowser, RowsOfTheChosenFileAsStoredWithTheirTypes) {
    HistoryFolder h;
    // Rows keep fields as stored: padded text and a comma decimal. Kinds 0, 3, 1 and 2 show as
    // Local, Net, Account and Tourney.
    h.Put("Zorvan2_I0001.hst",
          ValidHistoryFile({HisStr{"Ann", 1, 12, -1.234, 0}, HisStr{"Ann/Bob", 1, -3, 0, 3},
                            HisStr{"Eve", 1, 40, 99.99, 1}, HisStr{"Joe", 1, 7, 5.5, 2}}),
          1);
    HistoryBrowser b(h.Folder());
    const auto& rows = b.Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].time, "09:07");
    EXPECT_EQ(rows[0].date, "05.12.2026");
    EXPECT_EQ(rows[0].player, "Ann" + std::string(48, ' '));
    EXPECT_EQ(rows[0].games, "  1");
    EXPECT_EQ(rows[0].result, "        12");
    // -1.234 is shown with two decimals, right-aligned in ten columns.
    EXPECT_EQ(rows[0].rating, "     -1,23");
    std::vector<std::string> types;
    for (const auto& r : rows)
        types.push_back(r.type);
    EXPECT_EQ(types, std::vector<std::string>({"Local", "Net", "Account", "Tourney"}));
}

TEST(HistoryBrowser, ItemTexts) {
    HistoryFileItem item;
    item.series = 'N';
    item.number = 42;
    item.modified = {2026, 3, 7, 10, 0, 0};
    // The prefix, the series letter, the number zero-padded to four digits, then the modification
    // date as day.month.year.
    EXPECT_EQ(item.Text(), "File N0042 07.03.2026");
    EXPECT_EQ(item.Text("Datei "), "Datei N0042 07.03.2026");
}

TEST(HistoryBrowser, TheChoiceAndTheRowLastForTheRun) {
    HistoryFolder h;
    const std::string one = ValidHistoryFile({HisStr{"Ann", 1, 5, 0.25, 0}});
    h.Put("Zorvan2_I0001.hst", one, 30);
    h.Put("Zorvan2_I0002.hst", one, 20);
    HistoryBrowser b(h.Folder());
    // Index 1 is number 1, the older file. After Reload the selection follows the file, not its
    // index, and the remembered row is kept.
    b.Select(1);
    b.RememberRow(3);
    h.Put("Zorvan2_I0003.hst", one, 10); // a newer file arrives
    b.Reload();
    EXPECT_EQ(b.SelectedItem().number, 1);
    EXPECT_EQ(b.RememberedRow(), 3);
    fs::remove(h.temp / "History" / "Zorvan2_I0001.hst");
    b.Reload();
    EXPECT_EQ(b.SelectedItem().number, 3); // gone: the newest is chosen
}

TEST(HistoryBrowser, ViewingNeverWritesAFile) {
    HistoryFolder h;
    const std::string one = ValidHistoryFile({HisStr{"Ann", 1, 5, 0.25, 0}});
    std::string broken = one;
    broken.resize(broken.size() - 5);
    // The files include a truncated one, one of 5000 empty lines and a binary one, so every read
    // path runs.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"Zorvan2_I0001.hst", one},
             {"Zorvan2_I0002.hst", broken},
             {"Zorvan2_I0003.hst", std::string(5000, '\n')},
             {"Zorvan2_N0001.hst", std::string("$\xA0}\r\n\x01\x02", 7)}})
        h.Put(name, bytes, 5);
    // Each snapshot records every file's bytes and modification time, so any write or touch while
    // browsing makes the two differ.
    const auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& e : fs::directory_iterator(h.temp / "History"))
            files[e.path().filename().string()] = {*ReadWholeFile(e.path()),
                                                   fs::last_write_time(e.path())};
        return files;
    };
    const auto before = snapshot();
    HistoryBrowser b(h.Folder());
    for (int p = 0; p < b.PageCount(); ++p) {
        b.SetPage(p);
        b.PageItems();
    }
    for (int i = 0; i < b.FileCount(); ++i) {
        b.Select(i);
        b.SelectedItem();
        b.Rows();
    }
    b.Reload();
    EXPECT_TRUE(snapshot() == before);
}

TEST(HistoryFileName, OnlyTheSeriesNames) {
    struct Case {
        const char* name;
        bool ok;
        char series;
        int number;
    };
    // Only the exact prefix, an upper-case series letter, exactly four digits that are not all
    // zero, and the .hst ending are accepted. A rejected name leaves series and number at 0.
    const Case cases[] = {
        {"Zorvan2_I0001.hst", true, 'I', 1},
        {"Zorvan2_N9999.hst", true, 'N', 9999},
        {"Zorvan2_I0000.hst", false, 0, 0},
        {"Zorvan2_i0001.hst", false, 0, 0},
        {"Zorvan2_I00a1.hst", false, 0, 0},
        {"Zorvan2_I00001.hst", false, 0, 0},
        {"Zorvan2_I0001.hst.bad", false, 0, 0},
        {"Zorvan3_I0001.hst", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char series = 0;
        int number = 0;
        EXPECT_EQ(ParseHistoryFileName(c.name, series, number), c.ok);
        EXPECT_EQ(series, c.series);
        EXPECT_EQ(number, c.number);
    }
}

} // namespace
} // namespace zorvan
