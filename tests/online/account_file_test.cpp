// The remembered login shared by the family's games.
#include "online/account.h"

#include "storage/cipher.h"
#include "storage/file_io.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

namespace fs = std::filesystem;

// The file holds a header line, the nick, and the password enciphered with kPasswordKey. The plain
// password must not appear anywhere in its bytes.
TEST(RememberedLogin, WrittenFileIsThreeLinesForItsOwnerOnly) {
    testing_support::TempFolder temp;
    const fs::path file = temp / kRememberedLoginFileName;
    ASSERT_TRUE(WriteRememberedLogin(file, "Bob", "secret1"));

    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes);
    const auto lines = SplitLines(*bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Vel User File");
    EXPECT_EQ(lines[1], "Bob");
    EXPECT_EQ(DecipherText(lines[2], kPasswordKey), "secret1");
    EXPECT_EQ(bytes->find("secret1"), std::string::npos);
    // Exactly owner read and write, with no group or other bits, as std::filesystem reports them.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // Replacing a file that someone made readable for all takes the owner-only mode too.
    fs::permissions(file, fs::perms::all);
    ASSERT_TRUE(WriteRememberedLogin(file, "Ann", "pw2345"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadRememberedLogin(file)->nick, "Ann");
}

// A blank, # and $ come back as '-', while the listed punctuation is kept unchanged.
TEST(RememberedLogin, PasswordCharactersTheServicesCannotTakeBecomeDashes) {
    testing_support::TempFolder temp;
    const fs::path file = temp / kRememberedLoginFileName;
    const struct {
        const char* saved;
        const char* read;
    } cases[] = {
        {"pass word", "pass-word"},
        {"#a$b#", "-a-b-"},
        {"Ok!(),-.@_", "Ok!(),-.@_"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteRememberedLogin(file, "Bob", c.saved));
        const auto login = ReadRememberedLogin(file);
        ASSERT_TRUE(login) << c.saved;
        EXPECT_EQ(login->password, c.read);
    }
}

// A missing file, a different header, fewer than three lines, or an empty file gives no login.
TEST(RememberedLogin, OtherFilesGiveNoLogin) {
    testing_support::TempFolder temp;
    const fs::path file = temp / kRememberedLoginFileName;
    EXPECT_FALSE(ReadRememberedLogin(file)) << "missing";
    const struct {
        const char* name;
        std::string bytes;
        bool login;
    } cases[] = {
        {"other_header", "Vel Chat File\r\nBob\r\nxx\r\n", false},
        {"two_lines", "Vel User File\r\nBob\r\n", false},
        {"empty", "", false},
        {"lf_only", "Vel User File\nBob\n" + EncipherText("pw12", kPasswordKey) + "\n", true},
        {"header_with_tail", "Vel User File v2\r\nBob\r\nxx\r\n", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileReplacing(file, c.bytes));
        EXPECT_EQ(ReadRememberedLogin(file).has_value(), c.login) << c.name;
    }
}

TEST(RememberedLogin, DeleteRemovesTheFileAndToleratesItsAbsence) {
    testing_support::TempFolder temp;
    const fs::path file = temp / kRememberedLoginFileName;
    ASSERT_TRUE(WriteRememberedLogin(file, "Bob", "pw12"));
    EXPECT_TRUE(DeleteRememberedLogin(file));
    EXPECT_FALSE(fs::exists(file));
    // Deleting a file that is already gone still reports success.
    EXPECT_TRUE(DeleteRememberedLogin(file));
}

TEST(AccountState, LampsAndStarsFollowTheState) {
    // Each state has its own lamp and star picture name.
    EXPECT_STREQ(AccountLamp(AccountState::NotLoggedIn), "LampR24");
    EXPECT_STREQ(AccountLamp(AccountState::LoggedIn), "LampY24");
    EXPECT_STREQ(AccountLamp(AccountState::PlayingRating), "LampG24");
    EXPECT_STREQ(AccountStar(AccountState::NotLoggedIn), "StarR0");
    EXPECT_STREQ(AccountStar(AccountState::LoggedIn), "StarY0");
    EXPECT_STREQ(AccountStar(AccountState::PlayingRating), "StarG0");
}

} // namespace
} // namespace zorvan
