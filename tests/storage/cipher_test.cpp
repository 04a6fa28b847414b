/*
 * Checks EncipherText and DecipherText with 16-bit keys: how long the text gets, which characters
 * it uses, that random bytes under random keys come back unchanged, and that both the key and the
 * position in the text change the output. Broken or short input must decipher to a shorter result
 * without failing.
 */
#include "storage/cipher.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zorvan {
namespace {

// Each full group of three bytes gives four characters and a leftover of n bytes gives n + 1; 7
// bytes are two groups, 8 characters, plus one byte, 2 more, for 10.
TEST(Cipher, TextLengthFollowsGroupsOfThreeBytes) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4},
                                                         {4, 6}, {5, 7}, {6, 8}, {7, 10}};
    for (const auto& [plain, text] : cases)
        EXPECT_EQ(EncipherText(std::string(plain, 'x'), kServiceKey).size(), text) << plain;
}

// Feeds every byte value once; the output may use only letters, digits, '+' and '/', and must use
// all 64 of them.
TEST(Cipher, EnciphersToTheAlphabetOnly) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = EncipherText(all, kPasswordKey);
    std::set<char> used(text.begin(), text.end());
    for (const char c : used)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') << c;
    EXPECT_EQ(used.size(), 64u) << "a long text uses the whole alphabet";
}

TEST(Cipher, RoundTripsEveryByteStringAndKey) {
    // A fixed seed keeps any failing trial repeatable; keys are cut to 16 bits and lengths run
    // from 0 to 39.
    std::mt19937 rng(60);
    for (int trial = 0; trial < 2000; ++trial) {
        const auto key = static_cast<std::uint16_t>(rng());
        std::string plain(rng() % 40, '\0');
        for (char& c : plain)
            c = static_cast<char>(rng());
        ASSERT_EQ(DecipherText(EncipherText(plain, key), key), plain) << "key " << key;
    }
    // A long text drives the key through a great many of its 65536 values.
    std::string longText(200000, '\0');
    for (char& c : longText)
        c = static_cast<char>(rng());
    EXPECT_EQ(DecipherText(EncipherText(longText, 0), 0), longText);
}

TEST(Cipher, KeyAndStreamBothMatter) {
    const std::string plain = "http://127.0.0.1/";
    // The same text under two keys must differ, and the wrong key must not bring it back.
    EXPECT_NE(EncipherText(plain, 1), EncipherText(plain, 2));
    EXPECT_NE(DecipherText(EncipherText(plain, 1), 2), plain);
    // The stream step makes equal bytes encipher differently along the text.
    const std::string same = EncipherText(std::string(12, 'a'), kServiceKey);
    // Twelve equal bytes fill three whole groups, and the first two four-character groups must
    // still differ.
    EXPECT_NE(same.substr(0, 4), same.substr(4, 4));
}

TEST(Cipher, OddInputsDecipherWithoutHarm) {
    EXPECT_EQ(DecipherText("", 7), "");
    EXPECT_EQ(DecipherText("A", 7).size(), 0u);     // a lone character carries no byte
    EXPECT_EQ(DecipherText("AAAAA", 7).size(), 3u); // the fifth character is dropped
    // In these cases the length alone decides the output size: five characters give three bytes
    // even when none of them is in the alphabet.
    EXPECT_EQ(DecipherText("\xFF\x01 ~!", 7).size(), 3u);
}

} // namespace
} // namespace zorvan
