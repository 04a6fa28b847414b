#pragma once
// Conversion between the single-byte Windows-1251 text of wire and files and UTF-8.
#include <string>
#include <string_view>

namespace zorvan {

// Every byte has a meaning except 0x98, which becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// Characters without a CP1251 byte, and malformed UTF-8, become `replacement`.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

} // namespace zorvan
