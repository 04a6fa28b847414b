/*
 * Tests the settings store, which saves a Settings value as a 35-line text file and reads it back.
 * The helpers build line vectors from SettingsLines, overwrite single lines by zero-based index,
 * and read them back with Load, which wraps ReadSettingsText. Fields turns SettingsFields into a
 * name-to-text map, so a whole Settings compares at once and each failure names its field. Loading
 * keeps defaults for refused values, clamps numbers into range, and stops at some broken lines.
 * The later tests check that ApplyRemoteConfiguration runs only after a complete load, and how
 * FontSize rounds.
 */
#include "storage/cipher.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvan {
namespace {

using testing_support::TempFolder;

// The lines of a file saved from the defaults.
std::vector<std::string> DefaultLines() {
    // Tests index this vector from zero, so lines[1] is the flag string and lines[34] is the last
    // line.
    return SettingsLines(Settings{});
}

// Loading starts from a default Settings, so any field that loading never reaches, or refuses,
// keeps its default; end is optional and left untouched when null.
Settings Load(const std::vector<std::string>& lines, SettingsLoadEnd* end = nullptr) {
    Settings s;
    const SettingsLoadEnd e = ReadSettingsText(s, JoinLines(lines));
    if (end) *end = e;
    return s;
}

// A map makes EXPECT_EQ over two settings report the differing names; if SettingsFields listed a
// name twice, only its first value would be kept.
std::map<std::string, std::string> Fields(const Settings& s) {
    const auto list = SettingsFields(s);
    return {list.begin(), list.end()};
}

// Every setting away from its default, at the edges of the ranges where that shows a fault.
Settings Unusual() {
    Settings s;
    s.Language = 9;
    s.SoundOn = false;
    s.MusicOn = true;
    s.GifAnimationOn = false;
    s.FlyCardsOn = false;
    // Several values sit on the bounds that loading clamps to in
    // OutOfRangeValuesAreWrittenAsFillsAndLoadedIntoRange: CardStyle 47, FontLargeScale 150 and
    // FontSmallScale 50 come back unchanged only if the bounds include them.
    s.FlightSpeed = 6;
    s.OwnCursor = false;
    s.NewButtons = true;
    s.WindowMode = 1;
    s.CaptionColour = 7;
    s.ClubTableMode = 2;
    s.MultiplayerMode = true;
    s.MainMenuDesign = 1;
    s.TableDesign = 1;
    s.AuxWindowCustom = true;
    s.AuxWindowStyle = 3;
    s.SaluteButtons = false;
    s.SaluteCards = false;
    s.RadioListFromServer = false;
    s.StatsRegistered = true;
    s.LikeSent = true;
    s.CardStyle = 47;
    s.DeckBack = 12;
    s.DeckBackFixed = true;
    s.BackgroundKind = 10;
    s.BackgroundColour = 3;
    s.OrderMode = true;
    s.AllGames = true;
    s.LongMatch = true;
    s.FontLarge = "Liberation Sans";
    s.FontLargeScale = 150;
    s.FontSmall = "DejaVu Serif";
    s.FontSmallScale = 50;
    s.FontSpecial1 = "DejaVu Sans Mono";
    s.FontSpecial1Scale = 120;
    s.FontSpecial2 = "Liberation Mono";
    s.FontSpecial2Scale = 80;
    s.PeerAddress = "192.168.0.7";
    s.PeerPort = "30000";
    s.PlayerName = "\xC8\xE2\xE0\xED"; // "Иван" in CP1251
    // The path is stored enciphered with kServiceKey next to its plain URL; the round trip expects
    // the two to stay consistent.
    s.WorldTopTenPath = EncipherText("http://example.test/top", kServiceKey);
    s.WorldTopTenUrl = "http://example.test/top";
    // Exactly 12 characters, the length WorldTopTenLines shows a nick is cut to.
    s.WorldNick = "Nick12345678";
    // The highest code that continent 6 accepts, per the "continent_6_ends_at_54" case.
    s.CountryCode = "6-054";
    // Exactly 15 characters, the length a city is cut to.
    s.City = "Saint Petersbur";
    s.Sex = "W";
    s.StatsPath = EncipherText("http://example.test/stat", kServiceKey);
    s.StatsUrl = "http://example.test/stat";
    s.SaveGamesAsGif = true;
    s.GifSource = 2;
    s.GifFrameDelay = 5000;
    return s;
}

TEST(Settings, NoFileLeavesEveryDefaultAndEmptyWorldValues) {
    TempFolder temp;
    Settings s;
    // The folder is fresh, so the file cannot exist and NoFile is the only possible outcome.
    EXPECT_EQ(LoadSettings(s, temp / "Zorvan2.ini"), SettingsLoadEnd::NoFile);
    const auto f = Fields(s);
    EXPECT_EQ(f.at("Language"), "0");
    EXPECT_EQ(f.at("SoundOn"), "1");
    EXPECT_EQ(f.at("MusicOn"), "1");
    EXPECT_EQ(f.at("FlightSpeed"), "4");
    EXPECT_EQ(f.at("WindowMode"), "1");
    EXPECT_EQ(f.at("BackgroundKind"), "2");
    EXPECT_EQ(f.at("BackgroundColour"), "0");
    EXPECT_EQ(f.at("FontLarge"), "Comic Sans MS");
    EXPECT_EQ(f.at("FontSmall"), "Comic Sans MS");
    EXPECT_EQ(f.at("FontSpecial1"), "FixedSys");
    EXPECT_EQ(f.at("FontSpecial2"), "Courier New");
    EXPECT_EQ(f.at("FontSpecial2Scale"), "100");
    EXPECT_EQ(f.at("PeerAddress"), "127.0.0.1");
    EXPECT_EQ(f.at("PeerPort"), "25666");
    EXPECT_EQ(f.at("PlayerName"), "Mr.X");
    EXPECT_EQ(f.at("SaluteButtons"), "1");
    EXPECT_EQ(f.at("SaluteCards"), "1");
    EXPECT_EQ(f.at("StatsRegistered"), "0") << "a start without a file is a first start";
    EXPECT_EQ(f.at("LikeSent"), "0") << "the vote is open until it was sent";
    EXPECT_EQ(f.at("SaveGamesAsGif"), "0");
    EXPECT_EQ(f.at("GifFrameDelay"), "1000");
    EXPECT_EQ(f.at("GifSource"), "1");
    // World values stay empty here because loading sets their built-in values only after it has
    // read the player name, which a missing file never reaches.
    for (const char* name :
         {"WorldTopTenPath", "WorldNick", "CountryCode", "City", "Sex", "StatsPath"})
        EXPECT_EQ(f.at(name), "") << name;
}

TEST(Settings, SavedFileIsExactly35Cp1251LinesEndedByCrLf) {
    TempFolder temp;
    const auto file = temp / "Zorvan2.ini";
    Settings s;
    s.BackgroundKind = 2;
    s.DeckBack = 7;
    ASSERT_EQ(SaveSettings(s, file), "");
    const std::string bytes = *ReadWholeFile(file);
    const auto lines = SplitLines(bytes);
    ASSERT_EQ(lines.size(), 35u);
    // SplitLines accepts CR, LF and CR LF, and JoinLines writes CR LF after every line, so the
    // bytes come back unchanged only if each line ends in exactly CR LF, including the last.
    EXPECT_EQ(JoinLines(lines), bytes) << "every line ends with CR LF, and only there";
    EXPECT_EQ(lines[0], "<# General>");
    EXPECT_EQ(lines[1], "011110141##010020011");
    EXPECT_EQ(lines[5], "070");
    EXPECT_EQ(lines[7], "000###");
    EXPECT_EQ(lines[21], "020");
    EXPECT_EQ(lines[32], "\xEB");
    // The last line holds GifFrameDelay, at its default of 1000.
    EXPECT_EQ(lines[34], "1000");
}

TEST(Settings, SavedAndLoadedGivesBackEverySetting) {
    TempFolder temp;
    const auto file = temp / "Zorvan2.ini";
    const Settings saved = Unusual();
    ASSERT_EQ(SaveSettings(saved, file), "");
    EXPECT_EQ(SplitLines(*ReadWholeFile(file))[21], "103");
    Settings loaded;
    ASSERT_EQ(LoadSettings(loaded, file), SettingsLoadEnd::Complete);
    EXPECT_EQ(Fields(loaded), Fields(saved));
    EXPECT_EQ(loaded.WorldTopTenUrl, "http://example.test/top");
    EXPECT_EQ(loaded.StatsUrl, "http://example.test/stat");
    // And once more from the defaults, which must survive a round trip as well.
    const Settings defaults = Load(DefaultLines());
    // The defaults pass through a load, a save and a second load, and must come out the same.
    EXPECT_EQ(Fields(Load(SettingsLines(defaults))), Fields(defaults));
}

// A start without a file leaves the world values empty; what is saved then must load whole,
// or every later line (the GIF settings among them) falls back to its default.
TEST(Settings, SavedAfterAStartWithoutAFileLoadsWhole) {
    // Loading without a file leaves the world fields empty; the save must still produce lines that
    // the next load reads to the end.
    TempFolder temp;
    const auto file = temp / "Zorvan2.ini";
    Settings s;
    ASSERT_EQ(LoadSettings(s, file), SettingsLoadEnd::NoFile);
    s.GifFrameDelay = 3000;
    s.GifSource = 2;
    ASSERT_EQ(SaveSettings(s, file), "");
    Settings loaded;
    ASSERT_EQ(LoadSettings(loaded, file), SettingsLoadEnd::Complete);
    auto want = Fields(s);
    // Empty world values are saved as the built-in ones (see
    // ValueThatWouldStopLoadingIsSavedAsItsDefault), so the reloaded path is the built-in path and
    // the URL is its deciphered text.
    want["WorldTopTenPath"] = kBuiltInWorldTopTenPath;
    want["WorldTopTenUrl"] = DecipherText(kBuiltInWorldTopTenPath, kServiceKey);
    want["StatsPath"] = kBuiltInStatsPath;
    want["StatsUrl"] = DecipherText(kBuiltInStatsPath, kServiceKey);
    // The same replacements that loading puts in place of empty nick, country, city and sex.
    want["WorldNick"] = "Incognito";
    want["CountryCode"] = "1-001";
    want["City"] = "Moscow";
    want["Sex"] = "M";
    EXPECT_EQ(Fields(loaded), want);
}

// A value that loading would refuse is written as the default loading would put in its place.
TEST(Settings, ValueThatWouldStopLoadingIsSavedAsItsDefault) {
    // spoil breaks one field of Unusual; field and want name the value expected after a save and
    // reload.
    struct Case {
        const char* name;
        void (*spoil)(Settings&);
        const char* field;
        std::string want;
    };
    const Case cases[] = {
        {"empty_font", [](Settings& s) { s.FontLarge.clear(); }, "FontLarge", "Comic Sans MS"},
        {"one_char_font", [](Settings& s) { s.FontSpecial2 = "A"; }, "FontSpecial2", "Courier New"},
        {"empty_port", [](Settings& s) { s.PeerPort.clear(); }, "PeerPort", "25666"},
        {"empty_name", [](Settings& s) { s.PlayerName.clear(); }, "PlayerName", "Mr.X"},
        {"empty_nick", [](Settings& s) { s.WorldNick.clear(); }, "WorldNick", "Incognito"},
        {"short_country", [](Settings& s) { s.CountryCode = "1-0"; }, "CountryCode", "1-001"},
        {"unknown_country", [](Settings& s) { s.CountryCode = "9-999"; }, "CountryCode", "1-001"},
        {"empty_city", [](Settings& s) { s.City.clear(); }, "City", "Moscow"},
        {"empty_sex", [](Settings& s) { s.Sex.clear(); }, "Sex", "M"},
        {"empty_world_path", [](Settings& s) { s.WorldTopTenPath.clear(); }, "WorldTopTenPath",
         kBuiltInWorldTopTenPath},
    };
    for (const auto& c : cases) {
        Settings s = Unusual();
        c.spoil(s);
        SettingsLoadEnd end;
        // Saving and loading run in memory through SettingsLines and ReadSettingsText, with no
        // file involved.
        const auto f = Fields(Load(SettingsLines(s), &end));
        EXPECT_EQ(end, SettingsLoadEnd::Complete) << c.name;
        EXPECT_EQ(f.at(c.field), c.want) << c.name;
        // Unusual's 5000 on the last line shows that loading reached the end instead of stopping
        // at the spoiled line.
        EXPECT_EQ(f.at("GifFrameDelay"), "5000") << c.name;
    }
}

TEST(Settings, FlagStringPositions) {
    struct Case {
        const char* name;
        std::string flags;
        std::map<std::string, std::string> want;
    };
    const Case cases[] = {
        {"sound_only", "02", {{"SoundOn", "1"}, {"MusicOn", "0"}}},
        {"music_only", "03", {{"SoundOn", "0"}, {"MusicOn", "1"}}},
        {"both_off", "00", {{"SoundOn", "0"}, {"MusicOn", "0"}}},
        {"unknown_sound_char", "0x", {{"SoundOn", "1"}, {"MusicOn", "1"}}},
        {"language_letter_is_unknown", "a", {{"Language", "0"}}},
        {"language_korean", "9", {{"Language", "9"}}},
        {"speed_out_of_range", "1111111714", {{"FlightSpeed", "4"}, {"WindowMode", "1"}}},
        {"stats_and_like_unset", "000000000##", {{"StatsRegistered", "0"}, {"LikeSent", "0"}}},
        {"stats_and_like_set", "000000000RL", {{"StatsRegistered", "1"}, {"LikeSent", "1"}}},
        {"caption_zero_into_range", "0000000000000", {{"CaptionColour", "1"}}},
        {"caption_letter_keeps_default", "000000000000x", {{"CaptionColour", "1"}}},
        {"designs_other_chars_keep",
         "0000000000000000xxxx",
         {{"MainMenuDesign", "0"},
          {"TableDesign", "0"},
          {"SaluteButtons", "1"},
          {"SaluteCards", "1"}}},
    };
    for (const auto& c : cases) {
        // Only the flag line differs from the defaults, so any changed field must come from the
        // flags.
        auto lines = DefaultLines();
        lines[1] = c.flags;
        const auto f = Fields(Load(lines));
        for (const auto& [name, value] : c.want)
            EXPECT_EQ(f.at(name), value) << c.name << " " << name;
    }
}

// Six names fit in five characters because one character carries both SoundOn and MusicOn; every
// setting taken from a later position must fall back to its default.
TEST(Settings, FlagStringCutToFiveChangesOnlyItsPositions) {
    Settings written = Unusual();
    auto lines = SettingsLines(written);
    lines[1] = lines[1].substr(0, 5);
    const auto f = Fields(Load(lines));
    const auto defaults = Fields(Load(DefaultLines()));
    const std::set<std::string> taken = {"Language",       "SoundOn",    "MusicOn",
                                         "GifAnimationOn", "FlyCardsOn", "ClubTableMode"};
    const auto fromFlags = {"FlightSpeed",         "OwnCursor",       "NewButtons",
                            "WindowMode",          "CaptionColour",   "MultiplayerMode",
                            "MainMenuDesign",      "TableDesign",     "AuxWindowCustom",
                            "AuxWindowStyle",      "SaluteButtons",   "SaluteCards",
                            "RadioListFromServer", "StatsRegistered", "LikeSent"};
    for (const auto& name : taken)
        EXPECT_EQ(f.at(name), Fields(written).at(name)) << name;
    for (const auto* name : fromFlags)
        EXPECT_EQ(f.at(name), defaults.at(name)) << name;
}

// Saving writes fills for values out of range: FlightSpeed 0 becomes the default '4',
// AuxWindowStyle 9 becomes '1', and WindowMode 8 becomes '#'.
TEST(Settings, OutOfRangeValuesAreWrittenAsFillsAndLoadedIntoRange) {
    Settings s;
    s.FlightSpeed = 0;
    s.AuxWindowStyle = 9;
    s.WindowMode = 8;
    const auto lines = SettingsLines(s);
    EXPECT_EQ(lines[1][7], '4');
    EXPECT_EQ(lines[1][15], '1');
    EXPECT_EQ(lines[1][8], '#');

    // Numbers out of range are clamped when loaded, not refused: CardStyle 48 becomes 47, a deck
    // value of 99 becomes 12 with the trailing 1 setting DeckBackFixed, scale 10 becomes 50, scale
    // 9000 becomes 150, kind 99 becomes 10, colour 7 becomes 6, GifSource 0 becomes 1 and delay 5
    // becomes 10.
    auto edited = SettingsLines(Unusual());
    edited[3] = "480";   // CardStyle
    edited[5] = "991";   // DeckBack
    edited[13] = "10";   // FontLargeScale
    edited[14] = "9000"; // FontSmallScale
    edited[21] = "997";  // BackgroundKind, BackgroundColour
    edited[33] = "0";    // GifSource
    edited[34] = "5";    // GifFrameDelay
    const Settings loaded = Load(edited);
    EXPECT_EQ(loaded.CardStyle, 47);
    EXPECT_EQ(loaded.DeckBack, 12);
    EXPECT_TRUE(loaded.DeckBackFixed);
    EXPECT_EQ(loaded.FontLargeScale, 50);
    EXPECT_EQ(loaded.FontSmallScale, 150);
    EXPECT_EQ(loaded.BackgroundKind, 10);
    EXPECT_EQ(loaded.BackgroundColour, 6);
    EXPECT_EQ(loaded.GifSource, 1);
    EXPECT_EQ(loaded.GifFrameDelay, 10);
}

TEST(Settings, TextThatIsNoNumberKeepsTheDefaultAndLoadingGoesOn) {
    // Text that ParseDecimal refuses, such as "12a" or "", keeps the default without stopping the
    // load. For "ab3" the kind part fails and stays 2, while the colour digit 3 is still taken.
    // FontSmallScale and City keep Unusual's values, which shows that the lines after each bad one
    // were read.
    auto lines = SettingsLines(Unusual());
    lines[3] = "x";     // CardStyle
    lines[13] = "12a";  // FontLargeScale
    lines[21] = "ab3";  // BackgroundKind stays, colour taken
    lines[33] = "";     // GifSource
    lines[34] = "soon"; // GifFrameDelay
    SettingsLoadEnd end;
    const Settings s = Load(lines, &end);
    EXPECT_EQ(end, SettingsLoadEnd::Complete);
    EXPECT_EQ(s.CardStyle, 0);
    EXPECT_EQ(s.FontLargeScale, 100);
    EXPECT_EQ(s.FontSmallScale, 50);
    EXPECT_EQ(s.BackgroundKind, 2);
    EXPECT_EQ(s.BackgroundColour, 3);
    EXPECT_EQ(s.GifSource, 1);
    EXPECT_EQ(s.GifFrameDelay, 1000);
    EXPECT_EQ(s.City, "Saint Petersbur");
}

// Each failed condition ends loading: what comes before stays, everything after is default.
TEST(Settings, FailedConditionEndsLoadingThere) {
    // Each case replaces one line with text of a bad length or an empty line; lastTaken is read
    // before that line, and firstDefault comes right after the stop.
    struct Case {
        const char* name;
        int line; // 1-based line to replace
        std::string text;
        std::string lastTaken;    // a field that must still be loaded
        std::string firstDefault; // a field that must keep its default
    };
    const Case cases[] = {
        {"short_deck_line", 6, "07", "CardStyle", "DeckBack"},
        {"one_char_font", 10, "A", "LongMatch", "FontLarge"},
        {"one_char_fourth_font", 13, "A", "FontSpecial1", "FontSpecial2"},
        {"empty_scale", 16, "", "FontSmallScale", "FontSpecial1Scale"},
        {"empty_peer_marker", 18, "", "FontSpecial2Scale", "PeerAddress"},
        {"empty_port", 20, "", "PeerAddress", "PeerPort"},
        {"empty_background", 22, "", "PeerPort", "BackgroundKind"},
        {"empty_name", 24, "", "BackgroundKind", "PlayerName"},
        {"empty_world_path", 26, "", "PlayerName", "WorldNick"},
        {"short_country", 28, "1-0", "WorldNick", "City"},
        {"empty_sex", 30, "", "City", "StatsPath"},
    };
    const Settings full = Unusual();
    const auto want = Fields(full);
    Settings base; // defaults as loading leaves them
    for (const auto& c : cases) {
        auto lines = SettingsLines(full);
        lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        SettingsLoadEnd end;
        const auto f = Fields(Load(lines, &end));
        // Unlike the cases in WorldTopTenLines, these break a length condition, which ends the
        // load instead of putting a default in place.
        EXPECT_EQ(end, SettingsLoadEnd::Stopped) << c.name;
        EXPECT_EQ(f.at(c.lastTaken), want.at(c.lastTaken)) << c.name;
        // This relies on Unusual differing from what loading leaves for each firstDefault field:
        // for example, "Nick12345678" is not the built-in "Incognito" set once the player name
        // passes.
        EXPECT_NE(f.at(c.firstDefault), want.at(c.firstDefault)) << c.name;
        // The last line is never reached, so GifFrameDelay keeps its default.
        EXPECT_EQ(f.at("GifFrameDelay"), "1000") << c.name;
    }
}

TEST(Settings, BuiltInWorldValuesOnceLoadingPassesThePlayerName) {
    auto lines = SettingsLines(Unusual());
    lines[25] = ""; // line 26 empty: loading ends after the built-in values
    const Settings s = Load(lines);
    EXPECT_EQ(s.WorldNick, "Incognito");
    EXPECT_EQ(s.CountryCode, "1-001");
    EXPECT_EQ(s.City, "Moscow");
    EXPECT_EQ(s.Sex, "M");
    EXPECT_EQ(s.WorldTopTenPath, kBuiltInWorldTopTenPath);
    // rfind with start 0 only matches at the beginning, so this is a prefix check on the
    // deciphered built-in URL.
    EXPECT_EQ(s.WorldTopTenUrl.rfind("http://", 0), 0u);
    // StatsUrl is the deciphered StatsPath, even when both come from the built-in values.
    EXPECT_EQ(DecipherText(s.StatsPath, kServiceKey), s.StatsUrl);
}

TEST(Settings, WorldTopTenLines) {
    struct Case {
        const char* name;
        int line;
        std::string text;
        const char* field;
        std::string want;
    };
    const Case cases[] = {
        {"continent_7_refused", 28, "7-001", "CountryCode", "1-001"},
        {"continent_1_ends_at_48", 28, "1-049", "CountryCode", "1-001"},
        {"continent_1_48_taken", 28, "1-048", "CountryCode", "1-048"},
        {"continent_6_ends_at_54", 28, "6-054", "CountryCode", "6-054"},
        {"no_dash", 28, "61054", "CountryCode", "1-001"},
        {"letters", 28, "2-0a1", "CountryCode", "1-001"},
        {"nick_cut_to_12", 27, "ABCDEFGHIJKLMNOP", "WorldNick", "ABCDEFGHIJKL"},
        {"city_cut_to_15", 29, "Rio de Janeiro Grande", "City", "Rio de Janeiro "},
        {"sex_w", 30, "Woman", "Sex", "W"},
        {"sex_lower_w", 30, "w", "Sex", "M"},
        {"sex_other", 30, "X", "Sex", "M"},
        {"gif_only_for_i", 33, "\xE8\xE8", "SaveGamesAsGif", "0"},
        {"gif_off_letter", 33, "\xEB", "SaveGamesAsGif", "0"},
        {"empty_stats_keeps_builtin", 31, "", "StatsPath", kBuiltInStatsPath},
    };
    for (const auto& c : cases) {
        auto lines = SettingsLines(Unusual());
        lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        SettingsLoadEnd end;
        const auto f = Fields(Load(lines, &end));
        EXPECT_EQ(f.at(c.field), c.want) << c.name;
        EXPECT_EQ(end, SettingsLoadEnd::Complete) << c.name;
        EXPECT_EQ(f.at("GifFrameDelay"), "5000") << c.name << ": loading went on";
    }
}

TEST(Settings, FileOfFewerThan35LinesIsTreatedAsMissing) {
    // With one line missing the text counts as too short, and nothing is taken, not even the lines
    // that are present.
    auto lines = SettingsLines(Unusual());
    lines.pop_back();
    SettingsLoadEnd end;
    const Settings s = Load(lines, &end);
    EXPECT_EQ(end, SettingsLoadEnd::TooShort);
    EXPECT_EQ(Fields(s), Fields(Settings{}));
    // Lines beyond the 35th are ignored.
    lines = SettingsLines(Unusual());
    lines.push_back("extra");
    // A 36th line is ignored and the first 35 load as usual.
    EXPECT_EQ(Fields(Load(lines)), Fields(Unusual()));
}

TEST(Settings, GifRecordingOnlyInTheSmallWindow) {
    // Unusual records GIFs with WindowMode 1; with WindowMode 3 the flag comes back false after a
    // save and load.
    Settings s = Unusual();
    s.WindowMode = 3;
    EXPECT_FALSE(Load(SettingsLines(s)).SaveGamesAsGif);
}

TEST(Settings, PlayerNameWithLineBreakCannotShiftTheFile) {
    Settings s = Unusual();
    s.PlayerName = "Bad\r\nName";
    // CR and LF would each start a new line for SplitLines; the count of 35 shows that both were
    // written as spaces, one space for each character.
    const auto lines = SplitLines(JoinLines(SettingsLines(s)));
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(Load(lines).PlayerName, "Bad  Name");
}

TEST(Settings, SaveFailureGivesTheMessage) {
    TempFolder temp;
    // The "missing" folder does not exist, so the write fails and SaveSettings returns this
    // message instead of "".
    EXPECT_EQ(SaveSettings(Settings{}, temp / "missing" / "Zorvan2.ini"), "Can`t save options!");
}

TEST(Settings, RemoteConfiguration) {
    struct Case {
        const char* name;
        // Each reply is optional: nullopt stands for a failed fetch. The replies are '#'-separated
        // key=value texts, and the first, second and third fetches supply the world path, the
        // stats path and the accounts path.
        std::vector<std::optional<std::string>> replies; // fetch 1, 2, 3
        bool ct, wt;
        std::string world, stats, accounts; // plain texts after deciphering; "" = unchanged
    };
    // Paths travel enciphered with kServiceKey, as the settings store them.
    const std::string w = EncipherText("http://w.test/", kServiceKey);
    const std::string st = EncipherText("http://s.test/", kServiceKey);
    const std::string ac = EncipherText("http://a.test/", kServiceKey);
    const Case cases[] = {
        {"all_fail", {std::nullopt, std::nullopt, std::nullopt}, true, true, "", "", ""},
        {"pauses",
         {"CTGamesPause=1#WTGamesPause=1#WTGamesPatt=" + w, "", ""},
         false,
         false,
         "",
         "",
         ""},
        {"new_paths",
         {"WTGamesPatt=" + w + "#", "x=1#StatPath=" + st + "\r\n#", "AccPath=" + ac},
         true,
         true,
         "http://w.test/",
         "http://s.test/",
         "http://a.test/"},
        {"empty_values_keep", {"WTGamesPatt=#", "StatPath=", "AccPath=#"}, true, true, "", "", ""},
    };
    for (const auto& c : cases) {
        // Starting from a loaded Unusual gives set URLs to compare against, and an AccountsPath
        // that, when unchanged, deciphers to the built-in accounts address.
        Settings s = Load(SettingsLines(Unusual()));
        const Settings before = s;
        std::size_t call = 0;
        std::vector<std::string> urls;
        ApplyRemoteConfiguration(s, [&](const std::string& url) {
            urls.push_back(url);
            // Each call takes the next reply in order; the URLs are recorded so the first can be
            // checked against the built-in config address.
            return c.replies[call++];
        });
        // Exactly three fetches happen in every case, even when all of them fail.
        ASSERT_EQ(call, 3u) << c.name;
        EXPECT_EQ(urls[0], DecipherText(kBuiltInConfigAddress, kServiceKey));
        EXPECT_EQ(s.CtGamesOpen, c.ct) << c.name;
        EXPECT_EQ(s.WtGamesOpen, c.wt) << c.name;
        // In the "pauses" case the first reply also carries WTGamesPatt, yet the world URL stays
        // as it was, and the "\r\n" after StatPath in "new_paths" does not reach the URL.
        EXPECT_EQ(s.WorldTopTenUrl, c.world.empty() ? before.WorldTopTenUrl : c.world) << c.name;
        // Path and URL must stay in step: the stored path always deciphers to the URL in use.
        EXPECT_EQ(DecipherText(s.WorldTopTenPath, kServiceKey), s.WorldTopTenUrl) << c.name;
        EXPECT_EQ(s.StatsUrl, c.stats.empty() ? before.StatsUrl : c.stats) << c.name;
        EXPECT_EQ(DecipherText(s.AccountsPath, kServiceKey),
                  c.accounts.empty() ? DecipherText(kBuiltInAccountsPath, kServiceKey) : c.accounts)
            << c.name;
    }
}

TEST(Settings, RemoteConfigurationOnlyAfterACompleteLoad) {
    TempFolder temp;
    const auto file = temp / "Zorvan2.ini";
    int calls = 0;
    const ConfigFetcher fetch = [&](const std::string&) {
        ++calls;
        // The reply holds the bare key with no "=1"; that alone closes CT games, as the last check
        // shows.
        return std::optional<std::string>("CTGamesPause");
    };
    Settings s;
    // Without a file the load ends with NoFile and no fetch happens.
    LoadSettings(s, file, fetch);
    EXPECT_EQ(calls, 0) << "no file";
    auto lines = SettingsLines(Unusual());
    lines[9] = "A";
    ASSERT_TRUE(WriteFileReplacing(file, JoinLines(lines)));
    LoadSettings(s, file, fetch);
    EXPECT_EQ(calls, 0) << "loading stopped early";
    ASSERT_EQ(SaveSettings(Unusual(), file), "");
    LoadSettings(s, file, fetch);
    // Only a complete load triggers the three fetches.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.CtGamesOpen);
}

// FontSize multiplies the size by the scale for a font kind and rounds half to even: "serif" uses
// FontSmallScale (18 × 1.2), "decor" uses FontLargeScale (5 × 1.5), "fixed" uses FontSpecial1Scale
// (11 × 0.5 and 9 × 0.5), "conew" uses FontSpecial2Scale (10 × 1.25), and any other kind gives 0.
TEST(Settings, FontSizeRoundsHalfToEven) {
    Settings s;
    s.FontSmallScale = 120;
    s.FontLargeScale = 150;
    s.FontSpecial1Scale = 50;
    s.FontSpecial2Scale = 125;
    EXPECT_EQ(FontSize(s, 18, "serif"), 22); // 21.6
    EXPECT_EQ(FontSize(s, 5, "decor"), 8);   // 7.5 -> 8
    EXPECT_EQ(FontSize(s, 11, "fixed"), 6);  // 5.5 -> 6
    EXPECT_EQ(FontSize(s, 9, "fixed"), 4);   // 4.5 -> 4
    EXPECT_EQ(FontSize(s, 10, "conew"), 12); // 12.5 -> 12
    EXPECT_EQ(FontSize(s, 10, "other"), 0);
}

} // namespace
} // namespace zorvan
