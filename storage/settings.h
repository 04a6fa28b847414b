#pragma once
// The settings record and its file "Zorvan2.ini": 35 CP1251 lines ended by CR LF. Strings are
// CP1251 bytes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvan {

inline constexpr int kGameNumber = 60;
inline constexpr int kSettingsLines = 35;

// The built-in addresses of the online services, enciphered with kServiceKey.
extern const char* const kBuiltInWorldTopTenPath;
extern const char* const kBuiltInStatsPath;
extern const char* const kBuiltInAccountsPath;
extern const char* const kBuiltInConfigAddress;

struct Settings {
    // General and appearance.
    int Language = 0; // 0..9
    bool SoundOn = true;
    bool MusicOn = true;
    bool GifAnimationOn = true;
    bool FlyCardsOn = true;
    int FlightSpeed = 4; // 1..6
    bool OwnCursor = true;
    bool NewButtons = false;
    int WindowMode = 1;    // 1..5
    int CaptionColour = 1; // 1..7
    int ClubTableMode = 1; // 1..2
    bool MultiplayerMode = false;
    int MainMenuDesign = 0; // 0..1
    int TableDesign = 0;    // 0..1
    bool AuxWindowCustom = false;
    int AuxWindowStyle = 2; // 1..3
    bool SaluteButtons = true;
    bool SaluteCards = true;
    bool RadioListFromServer = true;
    // A start without a settings file is a first start: reported once, and the vote still open.
    bool StatsRegistered = false;
    bool LikeSent = false;

    // Cards, backs and background.
    int CardStyle = 0; // 0..47
    int DeckBack = 0;  // 0..12
    bool DeckBackFixed = false;
    int BackgroundKind = 2;   // 1..10
    int BackgroundColour = 0; // 0..6

    // Rules of game 60.
    bool OrderMode = false;
    bool AllGames = false;
    bool LongMatch = false;

    // Fonts of the roles "decor", "serif", "fixed", "conew"; scales 50..150 per cent.
    std::string FontLarge = "Comic Sans MS";
    int FontLargeScale = 100;
    std::string FontSmall = "Comic Sans MS";
    int FontSmallScale = 100;
    std::string FontSpecial1 = "FixedSys";
    int FontSpecial1Scale = 100;
    std::string FontSpecial2 = "Courier New";
    int FontSpecial2Scale = 100;

    // Network duel and player.
    std::string PeerAddress = "127.0.0.1";
    std::string PeerPort = "25666";
    std::string PlayerName = "Mr.X";

    // World top ten and online services: empty until loading reaches the built-in values.
    std::string WorldTopTenPath; // enciphered
    std::string WorldNick;       // at most 12 characters
    std::string CountryCode;     // "1-001": continent digit, "-", country number
    std::string City;            // at most 15 characters
    std::string Sex;             // "M" or "W"
    std::string StatsPath;       // enciphered

    // Recording games as GIF.
    bool SaveGamesAsGif = false; // only in window mode 1
    int GifSource = 1;           // 1..2
    int GifFrameDelay = 1000;    // 10..5000 ms

    // Not stored in the file.
    std::string WorldTopTenUrl; // deciphered copies of the paths
    std::string StatsUrl;
    std::string AccountsPath = kBuiltInAccountsPath; // enciphered
    bool WtGamesOpen = true;
    bool CtGamesOpen = true;
};

// How far loading got.
enum class SettingsLoadEnd {
    NoFile,   // missing or unreadable: every default stands
    TooShort, // fewer than 35 lines: treated as missing
    Stopped,  // a line failed its condition; what came before it was taken
    Complete, // every line taken; the remote configuration follows
};

// The remote configuration document at `url`, or nothing when the request fails. The HTTP
// client is the caller's.
using ConfigFetcher = std::function<std::optional<std::string>(const std::string& url)>;

// Fills `s` from the bytes of a settings file (no fetching).
SettingsLoadEnd ReadSettingsText(Settings& s, std::string_view bytes);

// Fills `s` from `file`; when every line was taken and `fetch` is given, the remote
// configuration is applied too.
SettingsLoadEnd LoadSettings(Settings& s, const std::filesystem::path& file,
                             const ConfigFetcher& fetch = {});

// The three fetches of the remote configuration.
void ApplyRemoteConfiguration(Settings& s, const ConfigFetcher& fetch);

// The 35 lines of the file.
std::vector<std::string> SettingsLines(const Settings& s);

// Writes the file (two attempts). The caller writes nothing while the start-up check of the
// club files has failed, so that settings never outlive a broken installation unnoticed. On failure
// returns the message entry to show, "Can`t save options!"; on success an empty text.
std::string SaveSettings(const Settings& s, const std::filesystem::path& file);

// base × scale / 100 of the role, rounded half to even; 0 for an unknown role.
int FontSize(const Settings& s, int base, std::string_view role);

// Every field as (name, value) in the order of the file's tables, values as CP1251 text.
std::vector<std::pair<std::string, std::string>> SettingsFields(const Settings& s);

} // namespace zorvan
