#pragma once
// The word table: every text the program shows, in ten languages, compiled in from
// resources/words.tsv. Texts are UTF-8; a line break inside a text is LF followed by CR.
#include "storage/word_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// Language indices, in the order of the texts of every entry.
enum LanguageIndex : int {
    kEnglish = 0,
    kRussian = 1,
    kGerman = 2,
    kFrench = 3,
    kSpanish = 4,
    kChinese = 5,
    kItalian = 6,
    kCzech = 7,
    kJapanese = 8,
    kKorean = 9,
};
inline constexpr int kLanguageCount = 10;

// The line break used inside texts of the table.
inline constexpr std::string_view kLineBreak = "\n\r";

// The text with each line break reduced to a plain LF: toolkits draw the CR as a visible glyph.
std::string ForDisplay(std::string_view text);

// The language that Word() answers in. Whoever applies the settings sets it; an index outside
// 0..9 selects English, so a text fetch can never fail.
void SetLanguage(int language);
int Language();

// The entry's text in the current language, or in the given one (English when out of range).
std::string_view Word(W entry);
std::string_view Word(W entry, int language);

// The entry whose English text, or else whose identifier, is `key`; the first in table order
// when several entries share an English text.
std::optional<W> FindWord(std::string_view key);
std::string_view WordId(W entry);

// The heading of the club table: the entry that follows "Mode" by `clubTableMode` places
// (1 score, 2 rating); other values count as 1.
W ClubHeading(int clubTableMode);

// The language's name in its own script, as the language list of the options dialog shows it.
std::string_view LanguageName(int language);
// Suffix of the pictures that carry text ("Eng", "Rus", ...); Japanese and Korean use "Eng".
std::string_view PictureLanguageCode(int language);
// Suffix of the spoken card names and the large flags: as above, but "Jap" and "Kor".
std::string_view VoiceLanguageCode(int language);

} // namespace zorvan
