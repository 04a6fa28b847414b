// The level file: the strong level only from the exact line the program writes, the standard
// level from anything else, so that a damaged file can never stop a match.
#include "storage/computer_level.h"
#include "storage/file_io.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zorvan {
namespace {

using testing_support::TempFolder;

// Each case writes its bytes over the same file and reads the level back. Only "strong" alone on
// one line gives the strong level; blanks around it or a missing line end are allowed. A different
// letter case, extra letters, a second line, a NUL byte or blank-only text all give the standard
// level.
TEST(ComputerLevelFile, ReadsOnlyWhatThePlayerChose) {
    const struct {
        const char* name;
        std::string bytes;
        ComputerLevel expected;
    } cases[] = {
        {"strong as written", "strong\r\n", ComputerLevel::kStrong},
        {"strong without a line end", "strong", ComputerLevel::kStrong},
        {"strong between blanks", " \tstrong \n", ComputerLevel::kStrong},
        {"standard", "standard\r\n", ComputerLevel::kStandard},
        {"empty", "", ComputerLevel::kStandard},
        {"a word of another case", "STRONG\r\n", ComputerLevel::kStandard},
        {"a longer word", "stronger\r\n", ComputerLevel::kStandard},
        {"a second line", "strong\r\nstandard\r\n", ComputerLevel::kStandard},
        {"binary", std::string("\0strong\xff", 8), ComputerLevel::kStandard},
        {"blanks only", "  \r\n", ComputerLevel::kStandard},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const auto file = folder / "strength.ini";
        // ASSERT stops the test if the write fails, so a read never judges a file left over from
        // the previous case.
        ASSERT_TRUE(WriteFileReplacing(file, c.bytes)) << c.name;
        EXPECT_EQ(ReadComputerLevel(file), c.expected) << c.name;
    }
}

TEST(ComputerLevelFile, MissingOrUnreadableIsTheStandardLevel) {
    TempFolder folder;
    EXPECT_EQ(ReadComputerLevel(folder / "strength.ini"), ComputerLevel::kStandard);
    // An empty path and a directory under the file's name both count as unreadable and yield the
    // standard level, not an error.
    EXPECT_EQ(ReadComputerLevel({}), ComputerLevel::kStandard);
    // A folder where the file should be.
    std::filesystem::create_directory(folder / "strength.ini");
    EXPECT_EQ(ReadComputerLevel(folder / "strength.ini"), ComputerLevel::kStandard);
}

TEST(ComputerLevelFile, RoundTripsAndReportsAFailedWrite) {
    TempFolder folder;
    const auto file = folder / kComputerLevelFileName;
    // Strong is written first and standard second over one file, so each write must replace the
    // previous text; the standard file is left, and its exact bytes are compared next.
    for (ComputerLevel level : {ComputerLevel::kStrong, ComputerLevel::kStandard}) {
        ASSERT_TRUE(WriteComputerLevel(file, level));
        EXPECT_EQ(ReadComputerLevel(file), level);
    }
    EXPECT_EQ(*ReadWholeFile(file), "standard\r\n");
    // The parent folder does not exist, so the write must report failure by returning false.
    EXPECT_FALSE(
        WriteComputerLevel(folder / "no such folder" / "strength.ini", ComputerLevel::kStrong));
}

} // namespace
} // namespace zorvan
