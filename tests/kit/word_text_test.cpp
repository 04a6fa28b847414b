#include "kit/word_text.h"

#include "storage/words.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// A carriage return reaches a widget as a visible glyph: every route to interface text drops it.
TEST(WordText, NoEntryKeepsTheCarriageReturnOfItsLineBreaks) {
    int withBreaks = 0;
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        SetLanguage(lang);
        for (int i = 0; i < kWordCount; ++i) {
            const W entry = static_cast<W>(i);
            if (Word(entry).find(kLineBreak) != std::string_view::npos) ++withBreaks;
            EXPECT_FALSE(WordText(entry).contains(QLatin1Char('\r'))) << WordId(entry);
            EXPECT_EQ(Tr(Word(entry, kEnglish)), WordText(*FindWord(Word(entry, kEnglish))));
        }
    }
    SetLanguage(kEnglish);
    EXPECT_GT(withBreaks, 0);
}

TEST(WordText, UnknownEntriesAndFileBytes) {
    EXPECT_EQ(Tr("no such entry \xc3\xa9"), QStringLiteral("no such entry \u00e9"));
    EXPECT_EQ(Cp1251Text("\xCA\xF7"), QStringLiteral("\u041a\u0447"));
    EXPECT_EQ(Utf8Text(""), QString());
}

} // namespace
} // namespace zorvan
