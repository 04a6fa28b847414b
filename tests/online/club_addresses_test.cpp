// Where the requests go: the built-in addresses and the option that moves them.
#include "online/club_addresses.h"

#include "protocol/services.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

class ClubServer : public ::testing::Test {
  protected:
    // The option is cleared after every test, so a moved server never carries over to another
    // test.
    void TearDown() override { SetClubServer(""); }
};

// The game carries its addresses enciphered; the club server routes by the paths of the contract.
TEST_F(ClubServer, BuiltInAddressesShareOneServerAtTheServicesPaths) {
    // Each enciphered constant resolves to this origin plus the path from the services contract.
    // The pay page ends in "?sum=", so an amount can be appended, as the refill test's sum=100
    // shows.
    const std::string origin = "http://127.0.0.1:8060";
    const struct {
        const char* enciphered;
        std::string plain;
    } cases[] = {
        {kBuiltInTablesPath, origin + std::string(services::kTablesPath)},
        {kBuiltInAvatarsFolder, origin + std::string(services::kAvatarsFolder)},
        {kBuiltInAddressService, origin + std::string(services::kAddressPath)},
        {kBuiltInNewsPage, origin + std::string(services::kNewsPath)},
        {kBuiltInPayPage, origin + std::string(services::kPayPath) + "?sum="},
        {kBuiltInAdvertising,
         origin + std::string(services::kAdvFolder) + std::string(services::kAdvDocument)},
        {kBuiltInAccountsPath, origin + std::string(services::kAccountsPath)},
        {kBuiltInConfigAddress, origin + std::string(services::kConfigPath)},
        {kBuiltInStatsPath, origin + std::string(services::kStatsPath)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuiltInAddress(c.enciphered), c.plain);
}

TEST_F(ClubServer, OptionMovesOnlyTheBuiltInServer) {
    // The option's trailing '/' is dropped when it is joined to a path.
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:40123/"));
    const struct {
        const char* url;
        const char* routed;
    } cases[] = {
        {"http://127.0.0.1:8060/accounts.php", "http://127.0.0.1:40123/accounts.php"},
        {"http://127.0.0.1:8060/pay.php?sum=100", "http://127.0.0.1:40123/pay.php?sum=100"},
        {"http://127.0.0.1:8060", "http://127.0.0.1:40123"},
        // A path the remote configuration put on another server stays there.
        {"http://club.example:8060/accounts.php", "http://club.example:8060/accounts.php"},
        {"http://127.0.0.1:80600/x", "http://127.0.0.1:80600/x"},
        {"https://127.0.0.1:8060/x", "https://127.0.0.1:8060/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteAddress(c.url), c.routed) << c.url;

    // An empty option restores the built-in server.
    ASSERT_TRUE(SetClubServer(""));
    EXPECT_EQ(RouteAddress("http://127.0.0.1:8060/a"), "http://127.0.0.1:8060/a");
}

TEST_F(ClubServer, MalformedServerIsRefusedAndChangesNothing) {
    ASSERT_TRUE(SetClubServer("https://club.example:443"));
    // Refused are: a missing scheme, a scheme other than http or https, a missing or empty or
    // non-numeric port, a port that is too large, a missing host, a path, and a blank in the host.
    // Each refusal leaves the server set above in place.
    for (const char* bad : {"127.0.0.1:8060", "ftp://h:21", "http://h", "http://h:", "http://:80",
                            "http://h:99999", "http://h:80/path", "http://h:8a", "http://a b:80"})
        EXPECT_FALSE(SetClubServer(bad)) << bad;
    EXPECT_EQ(RouteAddress("http://127.0.0.1:8060/x"), "https://club.example:443/x");
}

TEST_F(ClubServer, OptionInBothSpellings) {
    // The value is accepted as the next argument or after '=', anywhere among the arguments. The
    // option with no value, or no arguments at all, gives nullopt.
    EXPECT_EQ(ClubServerOption({"--club-server", "http://h:1"}), "http://h:1");
    EXPECT_EQ(ClubServerOption({"--data-dir", "d", "--club-server=http://h:2"}), "http://h:2");
    EXPECT_EQ(ClubServerOption({"--club-server"}), std::nullopt);
    EXPECT_EQ(ClubServerOption({}), std::nullopt);
}

// The nick is percent-encoded as one path segment. '/' becomes %2F, so "../etc" cannot leave the
// avatars folder, and blank, '?' and '#' are encoded too. CP1251 bytes are re-encoded as UTF-8
// before percent-encoding.
TEST_F(ClubServer, AvatarAddressKeepsTheNickOneSegment) {
    const struct {
        const char* nick; // CP1251
        const char* address;
    } cases[] = {
        {"Bob_1.x", "http://127.0.0.1:8060/avatars/Bob_1.x.jpg"},
        {"../etc", "http://127.0.0.1:8060/avatars/..%2Fetc.jpg"},
        {"a b?#", "http://127.0.0.1:8060/avatars/a%20b%3F%23.jpg"},
        {"\xC8\xE2", "http://127.0.0.1:8060/avatars/%D0%98%D0%B2.jpg"}, // UTF-8 on the wire
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvatarAddress(c.nick), c.address) << c.nick;
}

} // namespace
} // namespace zorvan
