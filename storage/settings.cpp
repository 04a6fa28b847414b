/*
 * Reads and writes the settings record as a 35-line text file and overlays a remote configuration
 * on it. LoadSettings reads the bytes, trying twice, and hands them to ReadSettingsText. That
 * function resets the record while keeping the world-top-ten group and the paths, decodes the flag
 * string and the numbered lines, and stops at the first line that fails its condition. Only a
 * Complete load leads on to the three fetches of ApplyRemoteConfiguration. SettingsLines and
 * SaveSettings go the other way, writing for each value that loading would reject the default that
 * loading would have used. FontSize and SettingsFields only read the record.
 */
#include "storage/settings.h"

#include "protocol/countries.h"
#include "storage/cipher.h"
#include "storage/cp1251.h"
#include "storage/file_io.h"

#include <algorithm>
#include <array>

namespace zorvan {

// The club server of this project on the local machine; an installation replaces them through
// the remote configuration.
const char* const kBuiltInWorldTopTenPath = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PU2TbdCeOWb0M8rX";
const char* const kBuiltInStatsPath = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PWLCGjMYbc4Eyv";
const char* const kBuiltInAccountsPath = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PDHTBy6rlDuy7KdH3v";
// Deciphered with kServiceKey on each ApplyRemoteConfiguration call; all three remote fetches go
// to this one address.
const char* const kBuiltInConfigAddress = "Ti0tdEl5Lc0w+wYuaUNy/AwRkKh/PWrlaqAix7khUqD";

namespace {

constexpr char kGifOn = '\xE8';  // "и"
constexpr char kGifOff = '\xEB'; // "л"

constexpr const char* kDefaultNick = "Incognito";
constexpr const char* kDefaultCountry = "1-001";
constexpr const char* kDefaultCity = "Moscow";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number line: text that is not a number keeps the current value; out of range is clamped.
void TakeNumber(int& field, std::string_view text, int lo, int hi) {
    // The clamp is done in long long before narrowing, so a huge number still lands on a bound.
    // Example: "200" for a scale with range 50..150 gives 150.
    if (const auto n = ParseDecimal(text))
        field = static_cast<int>(std::clamp<long long>(*n, lo, hi));
}

// Keeps the enciphered form, which is what the file stores, next to the deciphered address, so
// both always come from the same text.
void SetPath(std::string& path, std::string& url, std::string_view enciphered) {
    path = enciphered;
    url = DecipherText(path, kServiceKey);
}

bool ValidCountryCode(std::string_view code) {
    return wire::ParseCountryCode(code).has_value();
}

void ReadFlagString(Settings& s, std::string_view f) {
    // Positions are 1-based, and the bound check makes a short flag string read as absent rather
    // than out of range.
    const auto at = [&](std::size_t pos) { return pos <= f.size() ? f[pos - 1] : '\0'; };
    const auto has = [&](std::size_t pos) { return pos <= f.size(); };
    if (has(1) && at(1) >= '1' && at(1) <= '9') s.Language = at(1) - '0';
    if (has(2)) {
        switch (at(2)) {
        case '0':
            s.SoundOn = false, s.MusicOn = false;
            break;
        case '1':
            s.SoundOn = true, s.MusicOn = true;
            break;
        case '2':
            s.SoundOn = true, s.MusicOn = false;
            break;
        case '3':
            s.SoundOn = false, s.MusicOn = true;
            break;
        default:
            break;
        }
    }
    if (has(3) && at(3) == '0') s.GifAnimationOn = false;
    if (has(4) && at(4) == '0') s.FlyCardsOn = false;
    if (has(5) && at(5) == '2') s.ClubTableMode = 2;
    if (has(6) && at(6) == '1') s.MultiplayerMode = true;
    if (has(7) && at(7) == '0') s.OwnCursor = false;
    if (has(8) && at(8) >= '1' && at(8) <= '6') s.FlightSpeed = at(8) - '0';
    if (has(9) && at(9) >= '1' && at(9) <= '5') s.WindowMode = at(9) - '0';
    // Positions 10 and 11 have no skipping character: any byte there decides the field, so '#'
    // reads as false.
    if (has(10)) s.StatsRegistered = at(10) == 'R';
    if (has(11)) s.LikeSent = at(11) == 'L';
    // Inverted: '0' means the list comes from the server, matching what FlagString writes.
    if (has(12)) s.RadioListFromServer = at(12) == '0';
    // Any digit is taken: '0' is raised to 1, and '8' or '9' are lowered to 7.
    if (has(13) && IsDigit(at(13))) s.CaptionColour = std::clamp(at(13) - '0', 1, 7);
    if (has(14)) s.NewButtons = at(14) == '1';
    if (has(15)) s.AuxWindowCustom = at(15) == '1';
    if (has(16) && at(16) >= '1' && at(16) <= '3') s.AuxWindowStyle = at(16) - '0';
    if (has(17) && (at(17) == '0' || at(17) == '1')) s.MainMenuDesign = at(17) - '0';
    if (has(18) && (at(18) == '0' || at(18) == '1')) s.TableDesign = at(18) - '0';
    if (has(19) && (at(19) == '0' || at(19) == '1')) s.SaluteButtons = at(19) == '1';
    if (has(20) && (at(20) == '0' || at(20) == '1')) s.SaluteCards = at(20) == '1';
}

// Lines 10 onwards, each step ending the loading when its condition fails. `line(n)` is line n.
template <class Line> bool ReadConditionalLines(Settings& s, const Line& line) {
    // A font name needs at least two characters. A shorter line stops the load, and the fonts
    // before it stay set.
    std::string* const fonts[] = {&s.FontLarge, &s.FontSmall, &s.FontSpecial1, &s.FontSpecial2};
    for (int i = 0; i < 4; ++i) {
        if (line(10 + i).size() <= 1) return false;
        *fonts[i] = line(10 + i);
    }
    int* const scales[] = {&s.FontLargeScale, &s.FontSmallScale, &s.FontSpecial1Scale,
                           &s.FontSpecial2Scale};
    for (int i = 0; i < 4; ++i) {
        // Only an empty line stops the load here; scale text that is not a number keeps the
        // current scale and loading goes on.
        if (line(14 + i).empty()) return false;
        TakeNumber(*scales[i], line(14 + i), 50, 150);
    }
    if (line(18).empty()) return false;
    s.PeerAddress = line(19);
    if (line(20).empty()) return false;
    s.PeerPort = line(20);
    if (line(21).empty() || line(22).empty()) return false;
    const std::string& background = line(22);
    // The first two characters are the kind and the third is the colour. Example: "035" gives kind
    // 3 and colour 5, while "039" gives colour 6.
    TakeNumber(s.BackgroundKind, std::string_view(background).substr(0, 2), 1, 10);
    if (background.size() >= 3 && IsDigit(background[2]))
        s.BackgroundColour = std::min(background[2] - '0', 6);
    if (line(23).empty() || line(24).empty()) return false;
    s.PlayerName = line(24);

    // The built-in values go in before the world-top-ten lines are read. A load that stops among
    // those lines therefore leaves the built-ins, not the values kept through the reset.
    SetPath(s.WorldTopTenPath, s.WorldTopTenUrl, kBuiltInWorldTopTenPath);
    SetPath(s.StatsPath, s.StatsUrl, kBuiltInStatsPath);
    s.WorldNick = kDefaultNick;
    s.CountryCode = kDefaultCountry;
    s.City = kDefaultCity;
    s.Sex = "M";

    if (line(26).empty()) return false;
    SetPath(s.WorldTopTenPath, s.WorldTopTenUrl, line(26));
    if (line(27).empty()) return false;
    s.WorldNick = line(27).substr(0, 12);
    // Exactly five characters are needed to go on, but only a code that parses replaces the
    // default. A five-character code that fails to parse keeps the default country.
    if (line(28).size() != 5) return false;
    if (ValidCountryCode(line(28))) s.CountryCode = line(28);
    if (line(29).empty()) return false;
    s.City = line(29).substr(0, 15);
    if (line(30).empty()) return false;
    // Only the first character counts: "Woman" gives "W", and text not starting with M or W gives
    // "M".
    s.Sex = (line(30)[0] == 'M' || line(30)[0] == 'W') ? line(30).substr(0, 1) : "M";
    // An empty path line would leave the statistics without an address: the built-in stays.
    if (!line(31).empty()) SetPath(s.StatsPath, s.StatsUrl, line(31));
    s.SaveGamesAsGif = line(33) == std::string(1, kGifOn);
    TakeNumber(s.GifSource, line(34), 1, 2);
    TakeNumber(s.GifFrameDelay, line(35), 10, 5000);
    return true;
}

// The value after `key` and its separator, up to the next "#" or the end; blanks and line ends
// around it are dropped, since a value ends up as a line of the settings file.
std::optional<std::string> ConfigValue(std::string_view text, std::string_view key) {
    // The first occurrence of `key` anywhere in the text is used. Example: in "AccPath=xyz #
    // note", one separator is skipped after the key and "xyz" is returned.
    const auto at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    // The min keeps begin within the text when the key sits at its very end, giving an empty value
    // instead of an out-of-range substr.
    const std::size_t begin = std::min(text.size(), at + key.size() + 1);
    // When no "#" follows, find gives npos and min turns that into the end of the text.
    const std::size_t end = std::min(text.size(), text.find('#', begin));
    std::string_view value = text.substr(begin, end - begin);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && blank(value.back()))
        value.remove_suffix(1);
    return std::string(value);
}

char Flag(bool on) {
    return on ? '1' : '0';
}

std::string FlagString(const Settings& s) {
    std::string f(20, '#');
    if (s.Language >= 0 && s.Language <= 9) f[0] = static_cast<char>('0' + s.Language);
    // Two booleans share one position: both on gives '1', sound only '2', music only '3', neither
    // '0'. This is the inverse of the switch in ReadFlagString.
    f[1] = s.SoundOn ? (s.MusicOn ? '1' : '2') : (s.MusicOn ? '3' : '0');
    f[2] = Flag(s.GifAnimationOn);
    f[3] = Flag(s.FlyCardsOn);
    if (s.ClubTableMode == 1 || s.ClubTableMode == 2)
        f[4] = static_cast<char>('0' + s.ClubTableMode);
    f[5] = Flag(s.MultiplayerMode);
    f[6] = Flag(s.OwnCursor);
    f[7] =
        (s.FlightSpeed >= 1 && s.FlightSpeed <= 6) ? static_cast<char>('0' + s.FlightSpeed) : '4';
    if (s.WindowMode >= 1 && s.WindowMode <= 5) f[8] = static_cast<char>('0' + s.WindowMode);
    f[9] = s.StatsRegistered ? 'R' : '#';
    f[10] = s.LikeSent ? 'L' : '#';
    f[11] = s.RadioListFromServer ? '0' : '1';
    if (s.CaptionColour >= 1 && s.CaptionColour <= 7)
        f[12] = static_cast<char>('0' + s.CaptionColour);
    f[13] = Flag(s.NewButtons);
    f[14] = Flag(s.AuxWindowCustom);
    f[15] = (s.AuxWindowStyle >= 1 && s.AuxWindowStyle <= 3)
                ? static_cast<char>('0' + s.AuxWindowStyle)
                : '1';
    f[16] = Flag(s.MainMenuDesign == 1);
    f[17] = Flag(s.TableDesign == 1);
    f[18] = Flag(s.SaluteButtons);
    f[19] = Flag(s.SaluteCards);
    return f;
}

} // namespace

// Every call starts from a fresh record, so a stopped load leaves defaults after the last line it
// took, not the previous values. The accounts path and both open flags return to their defaults
// too.
SettingsLoadEnd ReadSettingsText(Settings& s, std::string_view bytes) {
    // The world-top-ten group and the paths are not in the text: they survive the reset.
    Settings fresh;
    fresh.WorldTopTenPath = s.WorldTopTenPath;
    fresh.WorldNick = s.WorldNick;
    fresh.CountryCode = s.CountryCode;
    fresh.City = s.City;
    fresh.Sex = s.Sex;
    fresh.StatsPath = s.StatsPath;
    fresh.WorldTopTenUrl = s.WorldTopTenUrl;
    fresh.StatsUrl = s.StatsUrl;
    s = std::move(fresh);

    const std::vector<std::string> lines = SplitLines(bytes, kSettingsLines);
    // Fewer than 35 lines returns TooShort with the record already reset.
    if (lines.size() < kSettingsLines) return SettingsLoadEnd::TooShort;
    // Line numbers are 1-based as in the file; the size check above keeps every n up to 35 in
    // range.
    const auto line = [&lines](int n) -> const std::string& { return lines[n - 1]; };

    ReadFlagString(s, line(2));
    TakeNumber(s.CardStyle, line(4), 0, 47);
    SettingsLoadEnd end = SettingsLoadEnd::Stopped;
    if (line(6).size() >= 3) {
        TakeNumber(s.DeckBack, std::string_view(line(6)).substr(0, 2), 0, 12);
        s.DeckBackFixed = line(6)[2] == '1';
        const std::string& game = line(8);
        s.AllGames = game.size() >= 1 && game[0] == '1';
        s.OrderMode = game.size() >= 2 && game[1] == '1';
        s.LongMatch = game.size() >= 3 && game[2] == '1';
        if (ReadConditionalLines(s, line)) end = SettingsLoadEnd::Complete;
    }
    // GIF recording exists only for the small window.
    if (s.WindowMode != 1) s.SaveGamesAsGif = false;
    return end;
}

SettingsLoadEnd LoadSettings(Settings& s, const std::filesystem::path& file,
                             const ConfigFetcher& fetch) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) bytes = ReadWholeFile(file); // a second attempt, as for a file busy elsewhere
    if (!bytes) {
        // A missing file still resets the record through the same path, keeping the preserved
        // group.
        ReadSettingsText(s, {});
        return SettingsLoadEnd::NoFile;
    }
    const SettingsLoadEnd end = ReadSettingsText(s, *bytes);
    // A Stopped or TooShort load never fetches, so the accounts path and both open flags stay at
    // their defaults.
    if (end == SettingsLoadEnd::Complete && fetch) ApplyRemoteConfiguration(s, fetch);
    return end;
}

// The same address is fetched three times, and each reply is converted from UTF-8 to CP1251 before
// it is searched. A failed fetch skips only its own step.
void ApplyRemoteConfiguration(Settings& s, const ConfigFetcher& fetch) {
    const std::string address = DecipherText(kBuiltInConfigAddress, kServiceKey);
    const auto get = [&]() -> std::optional<std::string> {
        auto reply = fetch(address);
        if (!reply) return std::nullopt;
        return Utf8ToCp1251(*reply);
    };

    // Games count as open unless a reply that did arrive names the pause keyword; a failed first
    // fetch leaves both open.
    s.CtGamesOpen = true;
    s.WtGamesOpen = true;
    if (const auto doc = get()) {
        s.CtGamesOpen = doc->find("CTGamesPause") == std::string::npos;
        // A world pause wins over a new world path: the path is read only when WTGamesPause is
        // absent.
        if (doc->find("WTGamesPause") != std::string::npos) {
            s.WtGamesOpen = false;
        } else if (const auto path = ConfigValue(*doc, "WTGamesPatt"); path && !path->empty()) {
            // An empty value would erase the path for good once the settings are saved.
            SetPath(s.WorldTopTenPath, s.WorldTopTenUrl, *path);
        }
    }
    if (const auto doc = get()) {
        if (const auto path = ConfigValue(*doc, "StatPath"); path && !path->empty())
            SetPath(s.StatsPath, s.StatsUrl, *path);
    }
    // Reset before the fetch, so a failed or empty third reply leaves the built-in and not a value
    // from an earlier call. A fetched value is stored as received, without SetPath.
    s.AccountsPath = kBuiltInAccountsPath;
    if (const auto doc = get()) {
        if (const auto path = ConfigValue(*doc, "AccPath"); path && !path->empty())
            s.AccountsPath = *path;
    }
}

std::vector<std::string> SettingsLines(const Settings& s) {
    // Loading stops at the first line that fails its condition, so a value that would fail
    // (an empty one, say, after a start without a file) is written as the default that loading
    // would have put in its place.
    const auto text = [](const std::string& value, std::string_view fallback,
                         std::size_t least = 1) {
        std::string line = OneLine(value);
        return line.size() >= least ? line : std::string(fallback);
    };
    const Settings d;
    // An empty path gets the built-in enciphered text; any other path is written as stored, still
    // enciphered.
    const auto path = [](const std::string& value, const char* builtIn) {
        return value.empty() ? std::string(builtIn) : OneLine(value);
    };
    const auto number = [](int value, int lo, int hi) {
        return std::to_string(std::clamp(value, lo, hi));
    };
    const int back = std::clamp(s.DeckBack, 0, 12);
    std::string deck = (back < 10 ? "0" : "") + std::to_string(back) + Flag(s.DeckBackFixed);
    std::string background = number(s.BackgroundKind, 1, 10) + number(s.BackgroundColour, 0, 6);
    // Kinds 1..9 give two characters, which are padded to three: kind 2 with colour 0 gives "20",
    // then "020". Kind 10 with colour 3 is already "103".
    if (background.size() == 2) background = "0" + background;
    // Six positions, of which loading reads only the first three.
    std::string game = "######";
    game[0] = Flag(s.AllGames);
    game[1] = Flag(s.OrderMode);
    game[2] = Flag(s.LongMatch);
    return {
        "<# General>",
        FlagString(s),
        "<# Cards>",
        number(s.CardStyle, 0, 47),
        "<# Decks>",
        deck,
        "<# Individual>",
        game,
        "<# Fonts>",
        text(s.FontLarge, d.FontLarge, 2),
        text(s.FontSmall, d.FontSmall, 2),
        text(s.FontSpecial1, d.FontSpecial1, 2),
        text(s.FontSpecial2, d.FontSpecial2, 2),
        number(s.FontLargeScale, 50, 150),
        number(s.FontSmallScale, 50, 150),
        number(s.FontSpecial1Scale, 50, 150),
        number(s.FontSpecial2Scale, 50, 150),
        "<# IP & Port>",
        OneLine(s.PeerAddress),
        text(s.PeerPort, d.PeerPort),
        "<# Background>",
        background,
        "<# Name Of Player>",
        text(s.PlayerName, d.PlayerName),
        "<# World Top Ten>",
        path(s.WorldTopTenPath, kBuiltInWorldTopTenPath),
        text(s.WorldNick, kDefaultNick),
        ValidCountryCode(s.CountryCode) ? s.CountryCode : std::string(kDefaultCountry),
        text(s.City, kDefaultCity),
        s.Sex == "W" ? "W" : "M",
        path(s.StatsPath, kBuiltInStatsPath),
        "<# Save Games as GIF>",
        std::string(1, s.SaveGamesAsGif ? kGifOn : kGifOff),
        number(s.GifSource, 1, 2),
        number(s.GifFrameDelay, 10, 5000),
    };
}

std::string SaveSettings(const Settings& s, const std::filesystem::path& file) {
    const std::string bytes = JoinLines(SettingsLines(s));
    // The second write is tried only when the first fails.
    if (WriteFileReplacing(file, bytes) || WriteFileReplacing(file, bytes)) return {};
    return "Can`t save options!";
}

int FontSize(const Settings& s, int base, std::string_view role) {
    int scale = 0;
    if (role == "decor")
        scale = s.FontLargeScale;
    else if (role == "serif")
        scale = s.FontSmallScale;
    else if (role == "fixed")
        scale = s.FontSpecial1Scale;
    else if (role == "conew")
        scale = s.FontSpecial2Scale;
    else
        return 0;
    // The product is taken in long long. Example: base 15 at scale 50 gives 750/100 = 7.5, rounded
    // to 8, while base 13 gives 6.5, rounded to 6.
    return static_cast<int>(DivRoundHalfEven(static_cast<long long>(base) * scale, 100));
}

// Ints appear as decimal text, booleans as "1" or "0" and strings unchanged, so the paths appear
// enciphered and the URL fields deciphered. The fields not stored in the file come last.
std::vector<std::pair<std::string, std::string>> SettingsFields(const Settings& s) {
    const auto n = [](int v) { return std::to_string(v); };
    const auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    return {
        {"Language", n(s.Language)},
        {"SoundOn", b(s.SoundOn)},
        {"MusicOn", b(s.MusicOn)},
        {"GifAnimationOn", b(s.GifAnimationOn)},
        {"FlyCardsOn", b(s.FlyCardsOn)},
        {"FlightSpeed", n(s.FlightSpeed)},
        {"OwnCursor", b(s.OwnCursor)},
        {"NewButtons", b(s.NewButtons)},
        {"WindowMode", n(s.WindowMode)},
        {"CaptionColour", n(s.CaptionColour)},
        {"ClubTableMode", n(s.ClubTableMode)},
        {"MultiplayerMode", b(s.MultiplayerMode)},
        {"MainMenuDesign", n(s.MainMenuDesign)},
        {"TableDesign", n(s.TableDesign)},
        {"AuxWindowCustom", b(s.AuxWindowCustom)},
        {"AuxWindowStyle", n(s.AuxWindowStyle)},
        {"SaluteButtons", b(s.SaluteButtons)},
        {"SaluteCards", b(s.SaluteCards)},
        {"RadioListFromServer", b(s.RadioListFromServer)},
        {"StatsRegistered", b(s.StatsRegistered)},
        {"LikeSent", b(s.LikeSent)},
        {"CardStyle", n(s.CardStyle)},
        {"DeckBack", n(s.DeckBack)},
        {"DeckBackFixed", b(s.DeckBackFixed)},
        {"BackgroundKind", n(s.BackgroundKind)},
        {"BackgroundColour", n(s.BackgroundColour)},
        {"OrderMode", b(s.OrderMode)},
        {"AllGames", b(s.AllGames)},
        {"LongMatch", b(s.LongMatch)},
        {"FontLarge", s.FontLarge},
        {"FontLargeScale", n(s.FontLargeScale)},
        {"FontSmall", s.FontSmall},
        {"FontSmallScale", n(s.FontSmallScale)},
        {"FontSpecial1", s.FontSpecial1},
        {"FontSpecial1Scale", n(s.FontSpecial1Scale)},
        {"FontSpecial2", s.FontSpecial2},
        {"FontSpecial2Scale", n(s.FontSpecial2Scale)},
        {"PeerAddress", s.PeerAddress},
        {"PeerPort", s.PeerPort},
        {"PlayerName", s.PlayerName},
        {"WorldTopTenPath", s.WorldTopTenPath},
        {"WorldNick", s.WorldNick},
        {"CountryCode", s.CountryCode},
        {"City", s.City},
        {"Sex", s.Sex},
        {"StatsPath", s.StatsPath},
        {"SaveGamesAsGif", b(s.SaveGamesAsGif)},
        {"GifSource", n(s.GifSource)},
        {"GifFrameDelay", n(s.GifFrameDelay)},
        {"WorldTopTenUrl", s.WorldTopTenUrl},
        {"StatsUrl", s.StatsUrl},
        {"AccountsPath", s.AccountsPath},
        {"WtGamesOpen", b(s.WtGamesOpen)},
        {"CtGamesOpen", b(s.CtGamesOpen)},
    };
}

} // namespace zorvan
