/*
 * Checks and converts the radio's data between file or network bytes and the in-memory structures.
 * Each reader first cuts its input to a fixed size, splits it with Lines, and keeps or drops each
 * line or field on its own, so bad input gives defaults or fewer entries, never an error. Text
 * fields go through CP1251 conversion in both directions, while addresses and logo names are
 * checked as ASCII and copied unchanged. StationsOf, FindStation and ChooseStation work on the
 * list that ParseStationList builds.
 */
#include "extras/radio_data.h"

#include "storage/cp1251.h"
#include "storage/file_io.h"

#include <algorithm>
#include <filesystem>

namespace zorvan {
namespace {

// Bounds on what the network and the files may hand us.
constexpr std::size_t kMaxListBytes = 1 << 20;
constexpr std::size_t kMaxStations = 5000;
constexpr std::size_t kMaxField = 256;
constexpr std::size_t kMaxAddress = 1024;
// 256 KiB. As with the 1 MiB list limit, the cut may leave a partial last line, which then faces
// the same checks as any other line.
constexpr std::size_t kMaxPlaylistBytes = 256 << 10;
constexpr std::size_t kMaxSongs = 2000;

// Splits on "\n" and drops one "\r" before it, so CRLF and LF files read alike. A final newline
// adds no empty line: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Bytes of 0x80 and above pass, so CP1251 letters are allowed.
bool HasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool IsStreamAddress(std::string_view url) {
    return url.size() <= kMaxAddress &&
           (url.starts_with("http://") || url.starts_with("https://")) &&
           url.find(' ') == std::string_view::npos && !HasControl(url);
}

bool IsLogoName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Accepts one to three digits only, so signs and larger numbers fail: "007" gives 7, while "1000"
// and "-1" give nothing.
std::optional<int> Decimal(std::string_view s) {
    if (s.empty() || s.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string Replace(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// Keeps letters, digits and "-_.~" and writes every other byte as "%" and two upper-case hex
// digits: a space becomes "%20", a byte 0xC0 becomes "%C0".
std::string PercentEncoded(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

const std::array<RadioCountry, kRadioCountryCount> kRadioCountries = {{
    {"Russian Federation", "RUS", "ru"},
    {"Ukraine", "UA0", "ua"},
    {"Belarus", "BEL", "by"},
    {"Moldova", "MOL", "md"},
    {"Estonia", "EST", "ee"},
    {"Latvia", "LAT", "lv"},
    {"Lithuania", "LIT", "lt"},
    {"Armenia", "ARM", "am"},
    {"Georgia", "GEO", "ge"},
    {"Azerbaijan", "AZE", "az"},
    {"Kazakhstan", "KZ0", "kz"},
    {"Uzbekistan", "UZ0", "uz"},
    {"USA", "USA", "us"},
    {"Canada", "CAN", "ca"},
    {"United Kingdom", "UK0", "gb"},
    {"Australia", "AUS", "au"},
    {"Deutschland", "DE0", "de"},
    {"France", "FRA", "fr"},
    {"Italy", "ITA", "it"},
    {"Netherlands", "NED", "nl"},
    {"Sweden", "SWE", "se"},
    {"Czech Republic", "CZ0", "cz"},
    {"Spain", "ESP", "es"},
    {"Brazil", "BRA", "br"},
    {"India", "IND", "in"},
    {"China", "CHI", "cn"},
    {"Japan", "JAP", "jp"},
    {"South Korea", "SK0", "kr"},
}};

TRadio DefaultRadio() {
    TRadio r;
    r.Name = "Авторадио Moscow";
    r.URL = "http://127.0.0.1:8000/avtoradio2.mp3";
    r.Country = "Russian Federation";
    r.Resurs = "RRADIO_LOGO_AVTORADIO";
    return r;
}

// Seven CRLF-ended lines, in the order ParseRadioState reads them; text fields are converted to
// CP1251 and numbers are written in decimal.
std::string FormatRadioState(const TRadio& r) {
    std::string out;
    for (const std::string& line :
         {Utf8ToCp1251(r.Name), Utf8ToCp1251(r.URL), Utf8ToCp1251(r.Country),
          Utf8ToCp1251(r.Resurs), std::string(r.Enabled ? "1" : "0"), std::to_string(r.Volume),
          std::to_string(r.KakStations)})
        out += line + "\r\n";
    return out;
}

TRadio ParseRadioState(std::string_view bytes) {
    TRadio r = DefaultRadio();
    // Only the first 64 KiB are read.
    const std::vector<std::string_view> lines = Lines(bytes.substr(0, 64 << 10));
    // A line over the limit or with control bytes leaves the default in place.
    auto text = [&](std::size_t i, std::string& field, std::size_t limit) {
        if (i < lines.size() && lines[i].size() <= limit && !HasControl(lines[i]))
            field = Cp1251ToUtf8(lines[i]);
    };
    text(0, r.Name, kMaxField);
    // The address is kept as raw bytes, without CP1251 conversion.
    if (lines.size() > 1 && IsStreamAddress(lines[1])) r.URL = std::string(lines[1]);
    text(2, r.Country, kMaxField);
    if (lines.size() > 3 && IsLogoName(lines[3])) r.Resurs = std::string(lines[3]);
    // Any value other than exactly "1", an empty line included, means off.
    if (lines.size() > 4) r.Enabled = lines[4] == "1";
    if (lines.size() > 5)
        if (const auto v = Decimal(lines[5]); v && *v <= 100) r.Volume = *v;
    if (lines.size() > 6)
        if (const auto v = Decimal(lines[6]); v && *v < kRadioCountryCount) r.KakStations = *v;
    return r;
}

// Takes the state by value so that an incomplete one can be replaced without touching the caller's
// copy.
bool SaveRadio(TRadio radio, const std::string& folder) {
    if (radio.Name.empty() || radio.URL.empty() || radio.Country.empty() || radio.Resurs.empty())
        radio = DefaultRadio(); // all seven fields, as a fresh installation has them
    return WriteFileReplacing(std::filesystem::path(folder) / kRadioStateFile,
                              FormatRadioState(radio));
}

TRadio LoadRadioState(const std::string& folder) {
    const auto bytes = ReadWholeFile(std::filesystem::path(folder) / kRadioStateFile);
    return bytes ? ParseRadioState(*bytes) : DefaultRadio();
}

std::vector<Station> ParseStationList(std::string_view bytes) {
    std::vector<Station> list;
    for (std::string_view line : Lines(bytes.substr(0, kMaxListBytes))) {
        if (list.size() == kMaxStations) break;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> f;
        // Splits on "#" into at most seven fields: the seventh ends at the next "#" and anything
        // after it is dropped, and a line needs at least six fields to be kept.
        for (std::size_t at = 0; f.size() < 7;) {
            const auto end = line.find('#', at);
            f.push_back(line.substr(at, end - at));
            if (end == std::string_view::npos) break;
            at = end + 1;
        }
        if (f.size() < 6 || f[0].size() != 3 || f[1].size() != 7 || f[2].empty() ||
            f[2].size() > kMaxField || f[3].size() > kMaxField || HasControl(f[2]) ||
            HasControl(f[3]) || !IsStreamAddress(f[4]) || !IsLogoName(f[5]))
            continue;
        list.push_back({std::string(f[0]), std::string(f[1]), Cp1251ToUtf8(f[2]),
                        Cp1251ToUtf8(f[3]), std::string(f[4]), std::string(f[5])});
    }
    return list;
}

// The pointers stay valid only while list is neither changed nor destroyed.
std::vector<const Station*> StationsOf(const std::vector<Station>& list, int country) {
    std::vector<const Station*> out;
    if (country < 0 || country >= kRadioCountryCount) return out;
    for (const Station& s : list)
        if (s.code == kRadioCountries[static_cast<std::size_t>(country)].code) out.push_back(&s);
    return out;
}

const Station* FindStation(const std::vector<Station>& list, std::string_view key) {
    for (const Station& s : list)
        if (s.key == key) return &s;
    return nullptr;
}

void ChooseStation(TRadio& radio, const std::vector<Station>& list, std::string_view key) {
    const Station* s = FindStation(list, key);
    if (!s) {
        radio.Resurs = kUnknownStationLogo;
        return;
    }
    radio.Name = s->name;
    radio.Country = s->country;
    radio.URL = s->url;
    radio.Resurs = s->logo;
}

int VolumeStep(int volume) {
    // Rounds up to tens: 0 gives 0, 1 and 10 give 1, 11 gives 2, 100 gives 10. The clamp turns
    // negative volumes into 0 and volumes over 100 into 10.
    return std::clamp((volume + 9) / 10, 0, 10);
}
int RadioVolumeUp(int volume) {
    return std::min(100, volume + 10);
}
int RadioVolumeDown(int volume) {
    return std::max(0, volume - 10);
}

std::vector<Song> ParsePlaylist(std::string_view body, std::string_view folderAddress) {
    std::vector<Song> songs;
    for (std::string_view line : Lines(body.substr(0, kMaxPlaylistBytes))) {
        if (songs.size() == kMaxSongs) break;
        const auto tilde = line.find('~');
        // A song is a file name in the music folder: nothing that could name another place.
        if (line.size() > kMaxField || tilde == std::string_view::npos || tilde == 0 ||
            !line.ends_with(".mp3") || tilde + 1 >= line.size() - 4 || HasControl(line) ||
            line.find('/') != std::string_view::npos || line.find('\\') != std::string_view::npos ||
            line.find("..") != std::string_view::npos || line.find('%') != std::string_view::npos)
            continue;
        // "Some_Band~Song_Name.mp3" gives the artist "Some Band", the title "Song Name", and the
        // folder address followed by the line unchanged, since every character in it is
        // unreserved.
        songs.push_back(
            {Replace(std::string(line.substr(0, tilde)), '_', ' '),
             Replace(std::string(line.substr(tilde + 1, line.size() - 4 - tilde - 1)), '_', ' '),
             std::string(folderAddress) + PercentEncoded(line)});
    }
    return songs;
}

int PlayerVolumeAfterClick(int volume, int y) {
    // A y from 26 to 34 leaves the volume as it was; the result stays within 0..100.
    if (y > 34) return std::min(100, volume + 5);
    if (y <= 25) return std::max(0, volume - 5);
    return volume;
}

} // namespace zorvan
