// The world windows of the menu against the real club server, and without it.
#include "app/form_world.h"
#include "online/rated_play.h"
#include "storage/settings.h"
#include "storage/words.h"

#include "world_club.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::WorldClub;

// Fills the club's local record list with twelve passport entries, reads list 3 back as ten top
// rows plus the passport's own row, then sends a like from the statistics window.
TEST(WorldWindows, ListsAndStatisticsFromTheClub) {
    SetLanguage(kEnglish);
    WorldClub club;
    ASSERT_TRUE(club.server.Running());
    Settings& s = club.s;
    s.StatsUrl = club.server.Origin() + "/stats.php";
    WebClient client;
    // PassportEntry carries these passport fields into each record; the sex 'W' is read back from
    // the list row below.
    s.CountryCode = "1-001";
    s.City = "Tver";
    s.Sex = "W";
    // Twelve entries: the passport's own one falls to place 12 and is shown after the ten.
    for (int i = 0; i < 12; ++i) {
        s.WorldNick = i == 11 ? "Anna" : "Bob" + std::to_string(i);
        // Scores fall from 100 at i = 0 to 89 at i = 11, so Anna's record is the lowest and takes
        // place 12.
        ASSERT_TRUE(SubmitRecord(client, s.WorldTopTenUrl, kGidLocal, PassportEntry(s, 100 - i)));
    }
    // Empty club lines are passed for both club arguments, so the list read here can only come
    // from the server.
    const ClubLines none{};
    const WorldListView view = ReadWorldList(3, s, client, none, none);
    ASSERT_TRUE(view.read);
    EXPECT_EQ(view.entries, 12);
    // Places 1 to 10 fill indexes 0 to 9, and the passport's own row at place 12 follows at index
    // 10.
    ASSERT_EQ(view.rows.size(), 11u);
    EXPECT_EQ(view.rows[0].value, QStringLiteral("100"));
    EXPECT_EQ(view.rows[10].place, 12);
    EXPECT_EQ(view.rows[10].nick, QStringLiteral("Anna"));
    EXPECT_EQ(view.rows[10].sex, 'W');
    EXPECT_FALSE(ReadWorldList(5, s, client, none, none).read) << "no tournament list yet";

    // LikeSent is cleared so that the statistics window opens with its like button enabled.
    s.LikeSent = false;
    TFStat stats(s, client);
    ASSERT_TRUE(stats.LikeButton->isEnabled());
    stats.Like(); // the passport already has a nick: no question
    EXPECT_TRUE(s.LikeSent);
    EXPECT_FALSE(stats.LikeButton->isEnabled());
    EXPECT_EQ(stats.Values[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(stats.Values[3]->text(), QStringLiteral("Anna"));
}

// Each case starts from the nick "Incognito", which the first case shows is refused like a missing
// nick; a one-letter nick, an empty city and a city with '$' are refused too.
TEST(WorldWindows, PassportClosesOnlyWithAUsableNickAndCity) {
    SetLanguage(kEnglish);
    struct Case {
        const char* nick;
        const char* city;
        bool closes;
    } const cases[] = {
        {"Incognito", "Tver", false}, {"A", "Tver", false},   {"Anna", "", false},
        {"Anna", "Tv$er", false},     {"Anna", "Tver", true},
    };
    for (const Case& c : cases) {
        Settings s;
        s.WorldNick = "Incognito";
        TFormServerInfo info(s);
        info.show();
        info.EditNick->setText(QString::fromLatin1(c.nick));
        info.EditCity->setText(QString::fromLatin1(c.city));
        // Sex index 1 is stored as "W", and continent index 1 with country index 3 is stored as
        // "2-003".
        info.ComboSex->setCurrentIndex(1);
        info.ComboContinent->setCurrentIndex(1);
        info.ComboCountry->setCurrentIndex(3);
        info.accept();
        EXPECT_EQ(info.isVisible(), !c.closes) << c.nick << " / " << c.city;
        EXPECT_EQ(s.WorldNick, c.closes ? c.nick : "Incognito") << "nothing kept before it closes";
        if (c.closes) {
            EXPECT_EQ(s.Sex, "W");
            EXPECT_EQ(s.CountryCode, "2-003");
        }
    }
}

TEST(WorldWindows, CycleResultIsSentOnceWithThePassport) {
    SetLanguage(kEnglish);
    WorldClub club;
    ASSERT_TRUE(club.server.Running());
    WebClient client;
    Settings& s = club.s;
    s.WorldNick = "Incognito";
    s.City = "Tver";
    s.CountryCode = "1-001";
    TFormServerWrite write(s, client, 250);
    // With "Incognito" as the nick, the passport counts as having none, so sending stays off.
    EXPECT_FALSE(write.SendButton->isEnabled()) << "no nick in the passport";
    s.WorldNick = "Anna";
    TFormServerWrite ready(s, client, 250);
    ASSERT_TRUE(ready.SendButton->isEnabled());
    ready.Send();
    EXPECT_EQ(ready.Result->text(), QStringLiteral("Your place: 1"));
    EXPECT_FALSE(ready.SendButton->isEnabled());
    // The server holds exactly one record after Send, and the disabled button keeps a second send
    // from being made.
    EXPECT_EQ(CountRecords(client, s.WorldTopTenUrl, kGidLocal), 1);

    // No club server answers on port 1 of the loopback address, so the next Send fails.
    s.WorldTopTenUrl = "http://127.0.0.1:1/records.php";
    TFormServerWrite offline(s, client, 250);
    offline.Send();
    EXPECT_EQ(offline.Result->text(), QStringLiteral("Unable to write the result of the game!"));
    EXPECT_TRUE(offline.SendButton->isEnabled()) << "a failed send may be tried again";
}

TEST(WorldWindows, WithoutTheClubEveryViewSaysNoConnect) {
    SetLanguage(kEnglish);
    Settings s;
    s.WorldTopTenUrl = "http://127.0.0.1:1/records.php";
    s.StatsUrl = "http://127.0.0.1:1/stats.php";
    s.LikeSent = false;
    WebClient client;
    const ClubLines none{};
    // Lists 2 to 5 all need the server; only list 6 is read from the club file that NewClubFile
    // provides.
    for (int list : {2, 3, 4, 5})
        EXPECT_FALSE(ReadWorldList(list, s, client, none, none).read) << list;
    EXPECT_TRUE(ReadWorldList(6, s, client, NewClubFile(), none).read)
        << "the local list is on disk";

    TFStat stats(s, client);
    for (QLabel* v : stats.Values)
        EXPECT_EQ(v->text(), QStringLiteral("No Connect"));
    EXPECT_FALSE(stats.LikeButton->isEnabled());

    // Lists are numbered from 1 and buttons from 0, so list 3 checks button 2 and clicking button
    // 5 selects list 6.
    TFormServerRead lists(s, client, none, none, 3);
    EXPECT_EQ(lists.List(), 3);
    EXPECT_TRUE(lists.ListButtons[2]->isChecked());
    lists.ListButtons[5]->click();
    EXPECT_EQ(lists.List(), 6);
}

} // namespace
} // namespace zorvan
