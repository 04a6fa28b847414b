/*
 * Converts between CP1251 bytes and UTF-8 by way of Unicode code points. Bytes below 0x80 and the
 * block 0xC0..0xFF map by arithmetic, and only 0x80..0xBF go through the table that both
 * directions share. UTF-8 is decoded one sequence at a time, and each code point is looked up for
 * its byte.
 */
#include "storage/cp1251.h"

#include <array>
#include <cstdint>

namespace zorvan {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Example: 0xC5 gives 0x0410 + 5 = U+0415.
char32_t CodePointOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kHighHalf[byte - 0x80];
}

// The code points passed in here come from CodePointOf and stay below 0x10000, so three bytes
// suffice; U+0415 gives 0xD0 0x95.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int ByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return 0xC0 + static_cast<int>(cp - 0x0410);
    // The U+FFFD entry is skipped, so the replacement character never turns back into a byte.
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] == cp && cp != 0xFFFD) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; returns false (and skips one byte) when it is malformed.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // The lead byte sets the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4; a
    // continuation byte or 11111xxx gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return false;
    }
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so each following continuation byte gives its own
            // replacement; "\xD0A" gives the replacement, then "A".
            ++pos;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return true;
}

} // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, pos, cp)) {
            out += replacement;
            continue;
        }
        const int byte = ByteOf(cp);
        // Code points from four-byte sequences can never match the 16-bit table, so they too give
        // the replacement.
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return out;
}

} // namespace zorvan
