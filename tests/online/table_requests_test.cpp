// The table service requests of the game against the real club server on a fresh database.
#include "online/account_requests.h"
#include "online/table_requests.h"

#include "club_server_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::ClubServerProcess;
using testing_support::TempFolder;

// Each test starts its own club server on a new temporary folder and registers Anna through
// accounts.php, so every test begins with exactly one account and no played matches.
class TableRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT here returns from SetUp, and gtest then skips the test body, so no
        // request is sent to a server that never started.
        ASSERT_TRUE(server_.Running()) << "the club server did not start";
        tables_ = server_.Origin() + "/tables.php";
        TVelUser u;
        u.Nick = "Anna";
        u.Pw = "secret1";
        u.City = "Hanoi";
        u.Country1 = "Vietnam";
        u.Country2 = "2-050";
        u.EMail = "anna@mail.ru";
        u.DateR = "01.02.2003";
        ASSERT_EQ(RegisterAccount(client_, server_.Origin() + "/accounts.php", u),
                  RegisterResult::Created);
        anna_ = u;
    }

    // temp_ must stay declared before server_, because members are built in declaration order and
    // the server is given temp_.path().
    TempFolder temp_;
    ClubServerProcess server_{temp_.path()};
    WebClient client_;
    std::string tables_;
    TVelUser anna_;
};

TEST_F(TableRequests, ListAndServerInfoOfAFreshServer) {
    const auto info = ReadTables(client_, tables_);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Host, "127.0.0.1");
    EXPECT_GT(info->BasePort, 0);
    // Tables are indexed from 1, and each one listens on BasePort plus its number, so with
    // BasePort 7000, table 4 would be at 7004.
    for (int t = 1; t <= kTableCount; ++t) {
        EXPECT_EQ(info->Tables[t].Port, info->BasePort + t) << t;
        EXPECT_TRUE(info->Tables[t].Seat1.Empty()) << t;
        EXPECT_TRUE(info->Tables[t].Seat2.Empty()) << t;
    }
    const auto server = ReadServerInfo(client_, tables_);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->State, 'Y');
    EXPECT_EQ(server->Welcome, "Welcome to the World Online Tournament!");
    const auto seat = ReadSeat(client_, tables_, 4, 2);
    ASSERT_TRUE(seat);
    EXPECT_TRUE(seat->Empty());
}

TEST_F(TableRequests, OwnFiguresBeforeTheFirstMatch) {
    const auto own = ReadOwnRating(client_, tables_, "Anna");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Kon, 0);
    // An unknown nick gives an empty result rather than zero figures.
    EXPECT_FALSE(ReadOwnRating(client_, tables_, "Nobody")) << "no such account";
    const auto top = ReadTourTopTen(client_, tables_, TourList::kRating);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->empty()) << "nobody has played";
    // With nobody rated yet, a score of 0 already ranks first.
    EXPECT_EQ(ReadOwnTourPlace(client_, tables_, TourList::kScore, 0), 1);
}

TEST(TableRequestsOffline, NothingReadWithoutAService) {
    WebClient client;
    // Nothing answers at this origin, so each read is empty, and a seat change reports kRefused
    // rather than failing in some other way.
    const std::string dead = "http://127.0.0.1:9/tables.php";
    EXPECT_FALSE(ReadTables(client, dead));
    EXPECT_FALSE(ReadServerInfo(client, dead));
    TVelUser u;
    EXPECT_EQ(SetSeat(client, dead, u, 1, 1, SeatAction::kTake, {}).Result, SeatReply::kRefused);
}

TEST(TableRequestsOffline, OnlyAProperNickNamesAPictureFile) {
    const std::filesystem::path folder = "/data/History";
    EXPECT_EQ(SeatPicturePath(folder, "Anna_1"), folder / "Anna_1.bmp");
    // Path separators of either kind, an empty or one-letter nick, and a space are all rejected,
    // so none of them can form a file name.
    for (const char* nick : {"../../etc/passwd", "a/b", "a\\b", "", "X", "Anna Bella"})
        EXPECT_FALSE(SeatPicturePath(folder, nick)) << nick;
}

} // namespace
} // namespace zorvan
