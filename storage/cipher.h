#pragma once
// The program's text cipher: a keyed byte stream turned into printable text. It keeps service
// addresses out of plain sight in files and binaries; it is not meant to withstand analysis.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvan {

// One fixed key per family of values; a value is deciphered with the key it was enciphered with.
inline constexpr std::uint16_t kServiceKey = 47251;  // addresses of services and documents
inline constexpr std::uint16_t kPasswordKey = 30517; // the remembered login's password

// Plain CP1251 bytes to text of the 64-character alphabet: 1 byte gives 2 characters, 2 give 3,
// 3 give 4.
std::string EncipherText(std::string_view plain, std::uint16_t key);

// The inverse; characters outside the alphabet read as its first character.
std::string DecipherText(std::string_view enciphered, std::uint16_t key);

} // namespace zorvan
