// The folder rule, the gradient, GIF names and the file helpers.
#include "storage/file_io.h"
#include "storage/folders.h"
#include "storage/gif_file.h"
#include "storage/gradient.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace zorvan {
namespace {

// The cases show the order of choice. A given data-dir option wins and is cut to one trailing
// slash ("/tmp/d//" becomes "/tmp/d/"). Next comes the executable folder if it is writable, then
// an absolute XDG data folder plus "zorvan-duo/", then HOME plus ".local/share/zorvan-duo/". An
// empty option and a relative XDG value are ignored.
TEST(ProgramFolder, ChoiceFollowsOptionThenWritableExecutableThenXdg) {
    struct Case {
        const char* name;
        FolderInputs in;
        std::string want;
    };
    const Case cases[] = {
        {"option_wins", {"/opt/zd", true, "/tmp/d//", "/x", "/home/u"}, "/tmp/d/"},
        {"writable_exe", {"/opt/zd", true, std::nullopt, "/x", "/home/u"}, "/opt/zd/"},
        {"xdg", {"/usr/bin", false, std::nullopt, "/data", "/home/u"}, "/data/zorvan-duo/"},
        {"home",
         {"/usr/bin", false, std::nullopt, "", "/home/u"},
         "/home/u/.local/share/zorvan-duo/"},
        {"relative_xdg_ignored",
         {"/usr/bin", false, std::nullopt, "rel", "/home/u"},
         "/home/u/.local/share/zorvan-duo/"},
        {"empty_option_ignored", {"/opt/zd", true, std::filesystem::path(), "", ""}, "/opt/zd/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseProgramFolder(c.in), c.want) << c.name;
}

TEST(ProgramFolder, DataDirOptionInBothSpellings) {
    // The option is taken as a separate value or after '='; with no value after it, there is no
    // option.
    EXPECT_EQ(DataDirOption({"--data-dir", "/a"}), std::filesystem::path("/a"));
    EXPECT_EQ(DataDirOption({"-x", "--data-dir=/b"}), std::filesystem::path("/b"));
    EXPECT_EQ(DataDirOption({"--data-dir"}), std::nullopt);
    EXPECT_EQ(DataDirOption({}), std::nullopt);
}

TEST(ProgramFolder, InitSettlesOverrideAndParent) {
    testing_support::TempFolder temp;
    const std::string dir = (temp / "game").string();
    // InitProgramFolder creates the folder and stores it for the process, so ProgramFolder and
    // ParentFolder answer from it afterwards; ParentFolder is the folder above, with a trailing
    // slash.
    EXPECT_EQ(InitProgramFolder({"--data-dir", dir}), dir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(ProgramFolder(), dir + "/");
    EXPECT_EQ(ParentFolder(), temp.folder());
}

TEST(ProgramFolder, FreshFolderIsSeededWithWritableClubFiles) {
    testing_support::TempFolder temp;
    namespace fs = std::filesystem;
    fs::create_directories(temp / "empty");
    fs::create_directories(temp / "install");
    fs::create_directories(temp / "data");
    ASSERT_TRUE(WriteFileReplacing(temp / "install" / kClubFileName, "club"));
    ASSERT_TRUE(WriteFileReplacing(temp / "install" / kNetClubFileName, "net"));
    // The installed club file is made read-only so the test can check that the copy is writable
    // anyway.
    fs::permissions(temp / "install" / kClubFileName, fs::perms::owner_read);
    ASSERT_TRUE(WriteFileReplacing(temp / "data" / kNetClubFileName, "mine"));

    // The sources are searched in order: "empty" has neither file, so both come from "install",
    // but a file already in the data folder is left alone.
    SeedClubFiles(temp / "data", {temp / "empty", temp / "install"});
    EXPECT_EQ(ReadWholeFile(temp / "data" / kClubFileName), "club");
    EXPECT_NE(fs::status(temp / "data" / kClubFileName).permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_EQ(ReadWholeFile(temp / "data" / kNetClubFileName), "mine") << "never overwritten";
}

TEST(VerticalGradient, RowsRunFromFirstToLastColourRoundingHalfToEven) {
    const Rgb red{0xFF, 0x64, 0x64}, white{0xFF, 0xFF, 0xFF};
    // Rows run from 10 up to but not including 45, so there are 35 of them, starting at the first
    // colour and ending at the last.
    const auto rows = VerticalGradient(10, 45, red, white);
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows.front(), red);
    EXPECT_EQ(rows.back(), white);
    // Channel 0 to 3 over three rows: 1.5 rounds to 2 (even).
    const auto halves = VerticalGradient(0, 3, {0, 0, 0}, {3, 1, 5});
    EXPECT_EQ(halves[1], (Rgb{2, 0, 2})); // 1.5 -> 2, 0.5 -> 0, 2.5 -> 2
    EXPECT_EQ(VerticalGradient(5, 6, red, white), std::vector<Rgb>{red});
    // An empty or reversed range gives no rows.
    EXPECT_TRUE(VerticalGradient(5, 5, red, white).empty());
    EXPECT_TRUE(VerticalGradient(6, 5, red, white).empty());
}

TEST(GifFileName, DateAndTimeJoinedByFullStops) {
    // Every part after the year is padded to two digits, with '.' inside the date and time and '-'
    // between them.
    EXPECT_EQ(GifFileName({2026, 3, 7, 9, 5, 1}), "2026.03.07-09.05.01.gif");
    testing_support::TempFolder temp;
    // GifFolder also creates the "GIFGame" folder that it returns.
    EXPECT_EQ(GifFolder(temp.folder()), temp / "GIFGame");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "GIFGame"));
}

TEST(GifFileName, ASecondRecordingOfTheSameSecondGetsANameOfItsOwn) {
    testing_support::TempFolder temp;
    const std::string name = "2026.03.07-09.05.01.gif";
    EXPECT_EQ(FreeGifPath(temp.path(), name), temp / name);
    for (const char* taken : {"2026.03.07-09.05.01.gif", "2026.03.07-09.05.01-2.gif"})
        std::ofstream(temp / taken) << "GIF89a";
    // A taken name gets "-N" before ".gif", counting from 2 to the first free one: with the plain
    // name and "-2" taken, the answer is "-3".
    EXPECT_EQ(FreeGifPath(temp.path(), name), temp / "2026.03.07-09.05.01-3.gif");
}

TEST(FileIo, LinesEndAtCrLfLfOrCr) {
    // CR LF, a lone LF and a lone CR each end one line, and a final terminator does not add an
    // empty line, so "a\r\n\r\n" gives "a" and one empty line.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLines({"a", ""}), "a\r\n\r\n");
}

TEST(FileIo, NumbersAreWholeDecimalTexts) {
    // Leading zeros and a minus sign are accepted; empty text, a bare sign, spaces and trailing
    // letters are refused.
    EXPECT_EQ(ParseDecimal("042"), 42);
    EXPECT_EQ(ParseDecimal("-7"), -7);
    EXPECT_EQ(ParseDecimal(""), std::nullopt);
    EXPECT_EQ(ParseDecimal("-"), std::nullopt);
    EXPECT_EQ(ParseDecimal(" 1"), std::nullopt);
    EXPECT_EQ(ParseDecimal("1x"), std::nullopt);
    // A number too long for the result type still parses instead of giving nullopt; only its size
    // is checked.
    EXPECT_GT(*ParseDecimal("99999999999999999999999999"), 1000000000000LL);
}

TEST(FileIo, FailedReplacementLeavesTheOldFile) {
    testing_support::TempFolder temp;
    const auto file = temp / "f.txt";
    ASSERT_TRUE(WriteFileReplacing(file, "old"));
    // A directory where the temporary file should go makes the write fail, even for root.
    std::filesystem::create_directory(temp / ("f.txt.tmp" + std::to_string(::getpid())));
    EXPECT_FALSE(WriteFileReplacing(file, "new"));
    EXPECT_EQ(ReadWholeFile(file), "old");
}

TEST(FileIo, SymbolicLinkIsWrittenThroughToItsTarget) {
    testing_support::TempFolder temp;
    std::filesystem::create_directory(temp / "real");
    ASSERT_TRUE(WriteFileReplacing(temp / "real" / "f.txt", "old"));
    // Both a relative and an absolute link target are tried; the relative one is resolved from the
    // link's own folder.
    for (const std::filesystem::path& target :
         {std::filesystem::path("real/f.txt"), temp / "real" / "f.txt"}) {
        const auto link = temp / "link.txt";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        ASSERT_TRUE(WriteFileReplacing(link, "new " + target.string()));
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << target;
        EXPECT_EQ(ReadWholeFile(temp / "real" / "f.txt"), "new " + target.string());
    }
}

TEST(FileIo, StaleTemporaryFilesOfGoneProcessesAreRemoved) {
    testing_support::TempFolder temp;
    // The child exits at once with _exit, which skips the test framework's cleanup; after waitpid
    // its id belongs to a process that is gone.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    // Only the first name pairs a settings file name and ".tmp" with the id of a gone process; the
    // others use a living parent, this process, no id, a longer suffix or an empty base name.
    for (const std::string& name :
         {"Zorvan2.ini.tmp" + gone, "Zorvan2.clb.tmp" + alive, "Zorvan2.net.tmp" + own,
          std::string("notes.tmp"), "notes.tmpx" + gone, ".tmp" + gone})
        ASSERT_TRUE(WriteFileReplacing(temp / name, "x"));
    std::filesystem::create_directory(temp / ("folder.tmp" + gone));
    // The count is the number of files removed: one file here, and the folder with a matching name
    // is kept.
    EXPECT_EQ(RemoveStaleTempFiles(temp.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(temp / ("Zorvan2.ini.tmp" + gone)));
    for (const std::string& name :
         {"Zorvan2.clb.tmp" + alive, "Zorvan2.net.tmp" + own, std::string("notes.tmp"),
          "notes.tmpx" + gone, ".tmp" + gone, "folder.tmp" + gone})
        EXPECT_TRUE(std::filesystem::exists(temp / name)) << name;
    // A folder that does not exist gives 0 instead of an error.
    EXPECT_EQ(RemoveStaleTempFiles(temp / "missing"), 0);
}

} // namespace
} // namespace zorvan
