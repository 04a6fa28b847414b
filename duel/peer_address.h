#pragma once
// The address and port a player types for a duel. Parts are read as decimal numbers, never
// handed to a parser that takes a leading zero for octal ("010" is ten here).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvan {

// Exactly four parts of 1..3 decimal digits, each 0..255, joined by single dots.
std::optional<std::array<std::uint8_t, 4>> ParsePeerAddress(std::string_view text);
// 1..65535 in decimal digits (at most five).
std::optional<std::uint16_t> ParsePeerPort(std::string_view text);

} // namespace zorvan
