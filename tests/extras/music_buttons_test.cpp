/*
 * Tests the music buttons against LocalStation, a local HTTP server that answers every /musik/
 * path with a one-second tone and records each requested path. Playlist builds entries from
 * numbered band and song names and turns them into songs under the station's address. The tests
 * cover the song minimum, placement, play and pause, the move to another song after one ends,
 * random choice and the volume bands.
 */
#include "extras/music_buttons.h"
#include "local_station.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace zorvan {
namespace {

// Each line reads Band_N~Song_N.mp3; the tooltip test expects the underscores shown as spaces and
// the two names joined by a colon.
std::vector<Song> Playlist(const LocalStation& station, int count) {
    std::string body;
    for (int i = 1; i <= count; ++i)
        body += "Band_" + std::to_string(i) + "~Song_" + std::to_string(i) + ".mp3\n";
    return ParsePlaylist(body, station.Url("/musik/").toStdString());
}

TEST(MusicButtons, NoPlayerForFourSongs) {
    LocalStation station;
    QWidget window;
    // Four songs are too few: no player is created, it stays hidden and PlayPause does nothing,
    // while five are enough.
    TMusicButtons four(Playlist(station, 4), &window, 1);
    EXPECT_FALSE(four.Created());
    four.Place({760, 500}, true, false);
    EXPECT_FALSE(four.isVisible());
    four.PlayPause();
    EXPECT_FALSE(four.Playing());
    TMusicButtons five(Playlist(station, 5), &window, 1);
    EXPECT_TRUE(five.Created());
}

TEST(MusicButtons, ShownOnlyLargeEnoughAndAfterTheIntro) {
    LocalStation station;
    QWidget window;
    window.resize(1290, 850);
    window.show();
    TMusicButtons player(Playlist(station, 6), &window, 1);
    const struct {
        bool large, intro, shown;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        player.Place(window.size(), c.large, c.intro);
        EXPECT_EQ(player.isVisible(), c.shown);
    }
    // The player sits 10 pixels from the left and 70 above the window's bottom edge.
    EXPECT_EQ(player.pos(), QPoint(10, 850 - 70));
}

TEST(MusicButtons, PlaysPausesAndGoesOnToAnotherSong) {
    LocalStation station;
    QWidget window;
    TMusicButtons player(Playlist(station, 6), &window, 3);
    EXPECT_TRUE(player.toolTip().startsWith(QStringLiteral("Band ")));
    EXPECT_TRUE(player.toolTip().contains(QStringLiteral("  :  Song ")));
    player.PlayPause();
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return player.Stream().state() == RadioStream::State::Playing; }, 10000));
    player.PlayPause();
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Stream().state(), RadioStream::State::Stopped);
    // A song played to its end: another one starts by itself.
    player.PlayPause();
    const size_t before = station.requests.size();
    // The one-second tone ends quickly, so two new requests mean the song started here plus
    // another that followed by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.requests.size() >= before + 2; }, 15000));
    EXPECT_TRUE(player.Playing());
    std::set<std::string> heard;
    for (int i = 0; i < 20; ++i) {
        player.Next();
        heard.insert(player.Current().title);
    }
    EXPECT_GT(heard.size(), 2u); // at random, not in a fixed order
    player.Stream().Stop();
}

TEST(MusicButtons, VolumeButtonBands) {
    LocalStation station;
    QWidget window;
    TMusicButtons player(Playlist(station, 5), &window, 1);
    EXPECT_EQ(player.Volume(), 50);
    // Clicks at x 160 raise the volume by 5 in the lower part, lower it by 5 in the upper part and
    // leave it unchanged in the middle.
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(130 + 30, 50)); // lower part
    EXPECT_EQ(player.Volume(), 55);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(130 + 30, 30)); // the middle
    EXPECT_EQ(player.Volume(), 55);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(130 + 30, 5)); // upper part
    EXPECT_EQ(player.Volume(), 50);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(63, 30)); // between two buttons
    EXPECT_FALSE(player.Playing());
}

} // namespace
} // namespace zorvan
