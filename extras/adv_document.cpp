/*
 * Reads the advertising document as plain text. The count key sets a range, four distinct
 * advertisement numbers are drawn from it, and each number's picture, name and link are looked up
 * by key. Picture and link are kept only if they are http(s) addresses with no spaces or control
 * characters. Also maps a flight speed to the speed icon's tick interval.
 */
#include "extras/adv_document.h"

#include <algorithm>
#include <cstdio>

namespace zorvan {
namespace {

constexpr std::size_t kMaxValue = 512;

bool IsWebAddress(std::string_view s) {
    return (s.starts_with("http://") || s.starts_with("https://")) &&
           std::none_of(s.begin(), s.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

std::string Key(int number, char field) {
    char key[16];
    // number % 1000 keeps the key at three digits: 7 with 'N' gives "SecAdv007N=".
    std::snprintf(key, sizeof key, "SecAdv%03d%c=", number % 1000, field);
    return key;
}

} // namespace

std::optional<int> AdvCount(std::string_view document) {
    const auto at = document.find("SecAdv0000=");
    // The key is 11 characters and three digits must follow it, hence at + 14.
    if (at == std::string_view::npos || at + 14 > document.size()) return std::nullopt;
    const std::string_view digits = document.substr(at + 11, 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Only counts above 3 pass, so the draw in ReadAdvTiles has at least four numbers to pick
    // from. "260" becomes 4, and "003" is refused.
    const int n = ((digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0')) % 256;
    if (n <= 3) return std::nullopt;
    return n;
}

std::string AdvValue(std::string_view document, std::string_view key) {
    const auto at = document.find(key);
    if (at == std::string_view::npos) return {};
    std::string_view value = document.substr(at + key.size());
    // With no "##", find returns npos, which loses to 512 in min, and substr then stops at the
    // document's end.
    value = value.substr(0, std::min(value.find("##"), kMaxValue));
    return std::string(value);
}

std::array<int, 4> DrawFourAdverts(int count, std::mt19937& rng) {
    std::array<int, 4> drawn{};
    // The range is at least 1..4, so four distinct values exist and the redraw loop below can
    // finish.
    std::uniform_int_distribution<int> pick(1, std::max(count, 4));
    for (int i = 0; i < 4; ++i) {
        int n;
        do {
            n = pick(rng);
        } while (std::find(drawn.begin(), drawn.begin() + i, n) != drawn.begin() + i);
        drawn[static_cast<std::size_t>(i)] = n;
    }
    return drawn;
}

std::optional<std::array<AdvTile, 4>> ReadAdvTiles(std::string_view document, std::mt19937& rng) {
    const auto count = AdvCount(document);
    if (!count) return std::nullopt;
    std::array<AdvTile, 4> tiles;
    const std::array<int, 4> numbers = DrawFourAdverts(*count, rng);
    for (std::size_t i = 0; i < 4; ++i) {
        AdvTile& t = tiles[i];
        t.picture = AdvValue(document, Key(numbers[i], 'I'));
        t.name = AdvValue(document, Key(numbers[i], 'N'));
        t.link = AdvValue(document, Key(numbers[i], 'L'));
        // A number whose keys are absent yields empty strings, which fail this test and stay
        // empty.
        if (!IsWebAddress(t.picture)) t.picture.clear();
        if (!IsWebAddress(t.link)) t.link.clear();
    }
    return tiles;
}

int SpeedIconTickMs(int flightSpeed) {
    static constexpr int kMs[] = {110, 95, 80, 65, 40, 25};
    // Speeds below 1 or above 6 are clamped: 0 gives 110 ms and 9 gives 25 ms.
    return kMs[std::clamp(flightSpeed, 1, 6) - 1];
}

} // namespace zorvan
