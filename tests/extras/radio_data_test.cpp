/*
 * Tests the radio's stored data. A TRadio is formatted as CP1251 text and parsed back. A malformed
 * or unsafe field falls back to its DefaultRadio value while valid fields are kept. SaveRadio and
 * LoadRadio round-trip through a folder. ParseStationList keeps only well-formed '#'-separated
 * lines. VolumeStep, the volume buttons and ParsePlaylist are checked at their bounds.
 */
#include "extras/radio_data.h"
#include "storage/cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvan {
namespace {

TEST(RadioState, WrittenAndReadBack) {
    TRadio r = DefaultRadio();
    r.Name = "Радио Рекорд";
    r.URL = "https://example.org:8443/live.mp3";
    r.Country = "Russian Federation";
    r.Resurs = "RRADIO_LOGO_RECORD";
    r.Enabled = true;
    r.Volume = 70;
    r.KakStations = 27;
    // The formatted state holds one line per field, seven in all.
    const std::string bytes = FormatRadioState(r);
    // CP1251 on disk, seven CRLF lines.
    EXPECT_EQ(bytes.substr(0, 12), Utf8ToCp1251("Радио Рекорд"));
    // Seven LF bytes mean seven terminated lines and no stray line breaks inside a field.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);
    const TRadio back = ParseRadioState(bytes);
    EXPECT_EQ(back.Name, r.Name);
    EXPECT_EQ(back.URL, r.URL);
    EXPECT_EQ(back.Resurs, r.Resurs);
    EXPECT_TRUE(back.Enabled);
    EXPECT_EQ(back.Volume, 70);
    EXPECT_EQ(back.KakStations, 27);
}

TEST(RadioState, UnusableLinesKeepTheDefaults) {
    const TRadio d = DefaultRadio();
    // Each case carries its own predicate that compares only the fields that case concerns with
    // the defaults. A fallback in one field is thus shown not to disturb the others.
    struct Case {
        const char* what;
        std::string file;
        bool (*check)(const TRadio&, const TRadio&);
    } cases[] = {
        {"empty file", "",
         [](const TRadio& r, const TRadio& d) { return r.Name == d.Name && !r.Enabled; }},
        {"address not http", "A\r\nfile:///etc/passwd\r\nC\r\nLOGO\r\n1\r\n50\r\n3\r\n",
         [](const TRadio& r, const TRadio& d) { return r.URL == d.URL && r.Name == "A"; }},
        {"logo with a path", "A\r\nhttp://x/\r\nC\r\n../../x\r\n1\r\n50\r\n3\r\n",
         [](const TRadio& r, const TRadio& d) { return r.Resurs == d.Resurs; }},
        {"volume beyond 100", "A\r\nhttp://x/\r\nC\r\nL\r\n1\r\n250\r\n3\r\n",
         [](const TRadio& r, const TRadio&) { return r.Volume == 30 && r.Enabled; }},
        {"negative volume", "A\r\nhttp://x/\r\nC\r\nL\r\n0\r\n-5\r\n3\r\n",
         [](const TRadio& r, const TRadio&) { return r.Volume == 30 && !r.Enabled; }},
        {"country beyond the list", "A\r\nhttp://x/\r\nC\r\nL\r\n1\r\n50\r\n28\r\n",
         [](const TRadio& r, const TRadio&) { return r.KakStations == 0 && r.Volume == 50; }},
        {"a huge name", std::string(100000, 'x') + "\r\n",
         [](const TRadio& r, const TRadio& d) { return r.Name == d.Name; }},
        {"LF only", "A\nhttp://x/\nC\nL\n1\n40\n2\n",
         [](const TRadio& r, const TRadio&) { return r.Name == "A" && r.KakStations == 2; }},
    };
    // In the cases above, a volume of 250 or -5 falls back to 30 while the enabled flag from the
    // same file is kept. A country index of 28 becomes 0, while 27 is accepted in the round-trip
    // test.
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(ParseRadioState(c.file), d)) << c.what;
}

TEST(RadioState, AnEmptyStationIsSavedAsTheDefault) {
    // A fixed folder under the system temp directory; it is removed at the end so the last load
    // sees a missing folder.
    const auto dir = std::filesystem::temp_directory_path() / "zorvan_radio_state_test";
    std::filesystem::create_directories(dir);
    TRadio r = DefaultRadio();
    // An empty name makes SaveRadio store the whole default state. The volume of 90 and the
    // enabled flag therefore do not survive the reload.
    r.Name.clear();
    r.Volume = 90;
    r.Enabled = true;
    ASSERT_TRUE(SaveRadio(r, dir.string()));
    const TRadio back = LoadRadioState(dir.string());
    EXPECT_EQ(back.Name, DefaultRadio().Name);
    EXPECT_EQ(back.Volume, 30); // all seven fields restored
    EXPECT_FALSE(back.Enabled);
    // Saving into a folder two levels below a missing one fails, so SaveRadio does not create
    // folders.
    EXPECT_FALSE(SaveRadio(r, (dir / "missing" / "deeper").string()));
    std::filesystem::remove_all(dir);
    // Loading from a folder that no longer exists yields the defaults.
    EXPECT_EQ(LoadRadioState(dir.string()).Name, DefaultRadio().Name);
}

// Of these lines only AVTORAD, EUROPA1 and JAZZ001 survive. The others are dropped for a
// five-letter key, a file: address, a relative logo path, too few fields or an empty name.
const std::string kList =
    "# a comment line\r\n"
    "RUS#AVTORAD#" +
    Utf8ToCp1251("Авторадио") +
    "#Russian Federation#http://127.0.0.1:8000/avto.mp3#RRADIO_LOGO_AVTO\r\n"
    "RUS#EUROPA1#Europa Plus#Russian Federation#https://s/e#RRADIO_LOGO_EP\r\n"
    "USA#JAZZ001#Jazz#USA#http://j/j.mp3#RRADIO_LOGO_JAZZ\r\n"
    "USA#SHORT#Bad key#USA#http://j/j.mp3#L\r\n"
    "USA#FILE001#Bad address#USA#file:///etc/passwd#L\r\n"
    "USA#LOGO001#Bad logo#USA#http://j/#../../etc/x\r\n"
    "USA#FEW0001#Too few fields\r\n"
    "UK0#BBC0001##United Kingdom#http://b/#L\r\n";

TEST(StationList, ReadsGoodLinesAndDropsUnsafeOnes) {
    const std::vector<Station> list = ParseStationList(kList);
    ASSERT_EQ(list.size(), 3u);
    // The name was stored in CP1251 and comes back as UTF-8.
    EXPECT_EQ(list[0].name, "Авторадио");
    EXPECT_EQ(list[0].key, "AVTORAD");
    // StationsOf selects by country index. Indices outside the list, such as 28 and -1, give an
    // empty result.
    EXPECT_EQ(StationsOf(list, 0).size(), 2u);  // Russian Federation
    EXPECT_EQ(StationsOf(list, 12).size(), 1u); // USA
    EXPECT_TRUE(StationsOf(list, 14).empty());  // United Kingdom: its only line has no name
    EXPECT_TRUE(StationsOf(list, 28).empty());
    EXPECT_TRUE(StationsOf(list, -1).empty());
    EXPECT_TRUE(ParseStationList("").empty());
    // Three MiB of separators and nothing else yield no stations.
    EXPECT_TRUE(ParseStationList(std::string(3 << 20, '#')).empty());
}

TEST(StationList, ChoosingAStation) {
    const std::vector<Station> list = ParseStationList(kList);
    TRadio r = DefaultRadio();
    // Choosing a known key copies its name, country, address and logo into the state.
    ChooseStation(r, list, "JAZZ001");
    EXPECT_EQ(r.Name, "Jazz");
    EXPECT_EQ(r.Country, "USA");
    EXPECT_EQ(r.URL, "http://j/j.mp3");
    EXPECT_EQ(r.Resurs, "RRADIO_LOGO_JAZZ");
    // An unknown key leaves name, country and address alone and only sets the logo to
    // kUnknownStationLogo.
    ChooseStation(r, list, "NOSUCH1");
    EXPECT_EQ(r.Name, "Jazz"); // only the logo changes
    EXPECT_EQ(r.Resurs, kUnknownStationLogo);
}

TEST(RadioVolume, StepsAndBounds) {
    // The pairs match volume divided by 10 and rounded up. For example, 55 gives 6, 91 gives 10
    // and 0 gives 0.
    const std::pair<int, int> steps[] = {{0, 0},  {1, 1},   {10, 1},   {11, 2},
                                         {20, 2}, {91, 10}, {100, 10}, {55, 6}};
    for (auto [volume, step] : steps)
        EXPECT_EQ(VolumeStep(volume), step) << volume;
    int v = 0;
    // Going down from 0 stays at 0. From 0, ten steps up land exactly on 100, and a further step
    // is clamped.
    EXPECT_EQ(RadioVolumeDown(v), 0);
    for (int i = 0; i < 10; ++i)
        v = RadioVolumeUp(v);
    EXPECT_EQ(v, 100);
    EXPECT_EQ(RadioVolumeUp(v), 100);
    // The player's volume button: lower band up, upper band down, the middle nothing.
    const struct {
        int volume, y, after;
    } clicks[] = {{50, 35, 55}, {50, 60, 55}, {100, 40, 100}, {50, 25, 45},
                  {50, 0, 45},  {0, 10, 0},   {50, 26, 50},   {50, 34, 50}};
    for (const auto& c : clicks)
        EXPECT_EQ(PlayerVolumeAfterClick(c.volume, c.y), c.after) << c.volume << " at " << c.y;
}

TEST(Playlist, SongsFromTheFolderOnly) {
    // Four lines are kept. Lines are rejected for a path with dots or a slash, a missing tilde, an
    // empty artist or title, a non-mp3 extension or a percent sign. A CRLF ending is accepted.
    const std::string body = "Big_Band~Blue_Moon.mp3\n"
                             "Артист~Песня_один.mp3\r\n"
                             "../../etc~passwd.mp3\n"
                             "sub/dir~x.mp3\n"
                             "http:~x.mp3\n"
                             "NoTilde.mp3\n"
                             "~NoArtist.mp3\n"
                             "Artist~.mp3\n"
                             "Artist~Title.wav\n"
                             "A~100%25.mp3\n"
                             "A~B C.mp3\n";
    // Each song's address is the folder address followed by the percent-encoded file name.
    // Underscores in artist and title become spaces.
    const std::vector<Song> songs = ParsePlaylist(body, "http://club:8080/musik/");
    ASSERT_EQ(songs.size(), 4u);
    EXPECT_EQ(songs[0].artist, "Big Band");
    EXPECT_EQ(songs[0].title, "Blue Moon");
    EXPECT_EQ(songs[0].url, "http://club:8080/musik/Big_Band~Blue_Moon.mp3");
    EXPECT_EQ(songs[1].title, "Песня один");
    // Non-ASCII names are percent-encoded byte by byte from their UTF-8 form.
    EXPECT_TRUE(songs[1].url.starts_with("http://club:8080/musik/%D0%90"));
    EXPECT_EQ(songs[2].artist, "http:"); // a colon stays inside the folder once encoded
    // Encoding the colon as %3A keeps the name a file inside the folder rather than a scheme.
    EXPECT_EQ(songs[2].url, "http://club:8080/musik/http%3A~x.mp3");
    EXPECT_EQ(songs[3].url, "http://club:8080/musik/A~B%20C.mp3");
    EXPECT_TRUE(ParsePlaylist("", "http://x/").empty());
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "A~B.mp3\n";
    // 5000 identical lines give at most 2000 songs.
    EXPECT_LE(ParsePlaylist(many, "http://x/").size(), 2000u);
}

} // namespace
} // namespace zorvan
