#pragma once
// The internet radio's data: its saved state, the station list and the music playlist. All of it
// comes from files and the network, so every reader bounds what it accepts and keeps nothing it
// cannot use. Plain C++; texts are UTF-8 in memory and CP1251 in the files.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

// The radio's state.
struct TRadio {
    bool CanUse = false;
    std::string Name;
    std::string URL;
    std::string Country;
    std::string Resurs; // the station's logo in the radio logo pack
    bool Enabled = false;
    int Volume = 30;     // 0..100 in steps of 10
    int KakStations = 0; // the country chosen in the radio dialog
};
TRadio DefaultRadio();

inline constexpr const char* kRadioStateFile = "VelRadio.ini";
inline constexpr const char* kStationListFile = "VelRadio.rad";
inline constexpr const char* kServerStationListFile = "VelRadio.ser";
inline constexpr const char* kUnknownStationLogo = "RRADIO_LOGO_RADIOUN";
inline constexpr const char* kRadioLogoPack = "VelRadio02";

// The seven lines of the state file; reading starts from the defaults and keeps them for lines
// that are missing or unusable.
std::string FormatRadioState(const TRadio& radio);
TRadio ParseRadioState(std::string_view bytes);
// Saves the state into `folder`; an incomplete station (an empty name, address, country or
// logo) is saved as the default one. False when the file could not be written.
bool SaveRadio(TRadio radio, const std::string& folder);
// The saved state of `folder`, or the defaults.
TRadio LoadRadioState(const std::string& folder);

// The countries of the radio dialog in list order.
struct RadioCountry {
    const char* name;
    const char* code; // three characters, as in the station list
    const char* iso;  // two letters, for the flag
};
inline constexpr int kRadioCountryCount = 28;
extern const std::array<RadioCountry, kRadioCountryCount> kRadioCountries;

struct Station {
    std::string code, key, name, country, url, logo;
};
// Lines "CODE#KEY....#name#country#address#logo"; "#" lines are comments. Lines that do not
// hold a usable station (a key of other than 7 characters, an address that is not http(s), a
// logo name with other than letters, digits and "_") are left out.
std::vector<Station> ParseStationList(std::string_view bytes);
std::vector<const Station*> StationsOf(const std::vector<Station>& list, int country);
const Station* FindStation(const std::vector<Station>& list, std::string_view key);
// Choosing a station: its name, country, address and logo, or only the unknown logo when the
// key is not in the list.
void ChooseStation(TRadio& radio, const std::vector<Station>& list, std::string_view key);

// The volume display's step, "00" .. "10": 0 for 0, 1 for 1..10, ... 10 for 91..100.
int VolumeStep(int volume);
int RadioVolumeUp(int volume);   // + 10, at most 100
int RadioVolumeDown(int volume); // - 10, at least 0

// The internet music player's playlist: lines "artist~title.mp3".
struct Song {
    std::string artist, title, url;
};
// `folderAddress` ends with "/"; every song's address is it followed by the line, encoded.
// Lines that could leave the folder or are not "artist~title.mp3" are left out.
std::vector<Song> ParsePlaylist(std::string_view body, std::string_view folderAddress);
inline constexpr int kMinPlaylistSongs = 5; // fewer: no player
// The player's volume button: a click at y > 34 raises by 5, at y <= 25 lowers by 5; the
// band between does nothing.
int PlayerVolumeAfterClick(int volume, int y);

} // namespace zorvan
