/*
 * Turns bytes into text of a 64-character alphabet and back. Enciphering runs the bytes through a
 * key stream, then packs each group of up to three bytes, lowest first, into six-bit indices into
 * kAlphabet. Deciphering unpacks through kReverse and runs the same stream the other way.
 */
#include "storage/cipher.h"

#include <array>

namespace zorvan {
namespace {

constexpr std::string_view kAlphabet =
    "9vW1FRUMphDirsB0TkPQZ4Oao8uNHLG5ly/IYtxbXqm7ESg3c+V6fKJnjdzAe2Cw";
static_assert(kAlphabet.size() == 64);

constexpr std::array<std::uint8_t, 256> MakeReverse() {
    std::array<std::uint8_t, 256> reverse{};
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        reverse[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return reverse;
}
constexpr std::array<std::uint8_t, 256> kReverse = MakeReverse();

// The key advances with the enciphered byte in both directions, so one routine serves both.
std::string StreamStep(std::string_view in, std::uint16_t key, bool enciphering) {
    std::string out(in.size(), '\0');
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto input = static_cast<std::uint8_t>(in[i]);
        // Each byte is XORed with the high byte of the running key.
        const auto output = static_cast<std::uint8_t>(input ^ (key >> 8));
        out[i] = static_cast<char>(output);
        // Both directions feed the key the enciphered byte, so they produce the same key sequence;
        // the new key wraps to 16 bits.
        const std::uint8_t c = enciphering ? output : input;
        key = static_cast<std::uint16_t>((c + key) * 39389u + 86187u);
    }
    return out;
}

} // namespace

std::string EncipherText(std::string_view plain, std::uint16_t key) {
    const std::string bytes = StreamStep(plain, key, true);
    std::string text;
    // This is the exact output size: 4 bytes form groups of 3 and 1, giving 4 + 2 = 6 characters,
    // and (4 * 4 + 2) / 3 = 6.
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < n; ++k)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + k])) << (8 * k);
        // n bytes need n + 1 six-bit characters: one byte 0xAB gives indices 43 and 2.
        for (std::size_t k = 0; k <= n; ++k)
            text += kAlphabet[(v >> (6 * k)) & 63];
    }
    return text;
}

std::string DecipherText(std::string_view enciphered, std::uint16_t key) {
    std::string bytes;
    bytes.reserve(enciphered.size() * 3 / 4);
    for (std::size_t i = 0; i < enciphered.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, enciphered.size() - i);
        if (n < 2) break; // a lone character carries no whole byte
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < n; ++k)
            v |= static_cast<std::uint32_t>(kReverse[static_cast<unsigned char>(enciphered[i + k])])
                 << (6 * k);
        // n characters carry n - 1 whole bytes; the bits left over are dropped.
        for (std::size_t k = 0; k + 1 < n; ++k)
            bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    return StreamStep(bytes, key, false);
}

} // namespace zorvan
