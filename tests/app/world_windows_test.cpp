// The world windows of the menu against the real club server, and without it.
#include "app/form_world.h"
#include "online/rated_play.h"
#include "storage/settings.h"
#include "storage/words.h"

#include "club_server_process.h"
#include "temp_folder.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::ClubServerProcess;
using testing_support::TempFolder;

TEST(WorldWindows, ListsAndStatisticsFromTheClub) {
    SetLanguage(kEnglish);
    TempFolder temp;
    ClubServerProcess server(temp.path());
    ASSERT_TRUE(server.Running());
    Settings s;
    s.WorldTopTenUrl = server.Origin() + "/records.php";
    s.StatsUrl = server.Origin() + "/stats.php";
    WebClient client;
    s.CountryCode = "1-001";
    s.City = "Tver";
    s.Sex = "W";
    // Twelve entries: the passport's own one falls to place 12 and is shown after the ten.
    for (int i = 0; i < 12; ++i) {
        s.WorldNick = i == 11 ? "Anna" : "Bob" + std::to_string(i);
        ASSERT_TRUE(SubmitRecord(client, s.WorldTopTenUrl, kGidLocal, PassportEntry(s, 100 - i)));
    }
    const ClubLines none{};
    const WorldListView view = ReadWorldList(3, s, client, none, none);
    ASSERT_TRUE(view.read);
    EXPECT_EQ(view.entries, 12);
    ASSERT_EQ(view.rows.size(), 11u);
    EXPECT_EQ(view.rows[0].value, QStringLiteral("100"));
    EXPECT_EQ(view.rows[10].place, 12);
    EXPECT_EQ(view.rows[10].nick, QStringLiteral("Anna"));
    EXPECT_EQ(view.rows[10].sex, 'W');
    EXPECT_FALSE(ReadWorldList(5, s, client, none, none).read) << "no tournament list yet";

    s.LikeSent = false;
    TFStat stats(s, client);
    ASSERT_TRUE(stats.LikeButton->isEnabled());
    stats.Like(); // the passport already has a nick: no question
    EXPECT_TRUE(s.LikeSent);
    EXPECT_FALSE(stats.LikeButton->isEnabled());
    EXPECT_EQ(stats.Values[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(stats.Values[3]->text(), QStringLiteral("Anna"));
}

TEST(WorldWindows, WithoutTheClubEveryViewSaysNoConnect) {
    SetLanguage(kEnglish);
    Settings s;
    s.WorldTopTenUrl = "http://127.0.0.1:1/records.php";
    s.StatsUrl = "http://127.0.0.1:1/stats.php";
    s.LikeSent = false;
    WebClient client;
    const ClubLines none{};
    for (int list : {2, 3, 4, 5})
        EXPECT_FALSE(ReadWorldList(list, s, client, none, none).read) << list;
    EXPECT_TRUE(ReadWorldList(6, s, client, NewClubFile(), none).read)
        << "the local list is on disk";

    TFStat stats(s, client);
    for (QLabel* v : stats.Values)
        EXPECT_EQ(v->text(), QStringLiteral("No Connect"));
    EXPECT_FALSE(stats.LikeButton->isEnabled());

    TFormServerRead lists(s, client, none, none, 3);
    EXPECT_EQ(lists.List(), 3);
    EXPECT_TRUE(lists.ListButtons[2]->isChecked());
    lists.ListButtons[5]->click();
    EXPECT_EQ(lists.List(), 6);
}

} // namespace
} // namespace zorvan
