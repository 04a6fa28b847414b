/*
 * Checks a typed dotted IPv4 address and a port number digit by digit. The address is split at
 * dots, and each part, like the port, goes through one shared decimal reader that refuses signs,
 * spaces and too many digits.
 */
#include "duel/peer_address.h"

namespace zorvan {
namespace {

// A run of 1..maxDigits decimal digits and nothing else.
std::optional<unsigned> Decimal(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

} // namespace

std::optional<std::array<std::uint8_t, 4>> ParsePeerAddress(std::string_view text) {
    std::array<std::uint8_t, 4> parts{};
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.');
        // A dot must follow each of the first three parts and none the fourth. "1.2.3" fails at
        // the third part and "1.2.3.4.5" at the fourth.
        if ((dot == std::string_view::npos) != (i == 3)) return std::nullopt;
        const auto value = Decimal(text.substr(0, dot), 3);
        if (!value || *value > 255) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(*value);
        if (i < 3) text.remove_prefix(dot + 1);
    }
    return parts;
}

std::optional<std::uint16_t> ParsePeerPort(std::string_view text) {
    const auto value = Decimal(text, 5);
    // Five digits allow up to 99999, so the range check also rejects "65536"; "0" is refused here
    // too.
    if (!value || *value < 1 || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

} // namespace zorvan
