/*
 * Turns UTF-8 bytes, CP1251 bytes and word-table entries into QString. CP1251 is converted to
 * UTF-8 first, and an entry's text passes through ForDisplay before the conversion.
 */
#include "kit/word_text.h"

#include "storage/cp1251.h"
#include "storage/words.h"

namespace zorvan {

QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Cp1251Text(std::string_view cp1251) {
    return Utf8Text(Cp1251ToUtf8(cp1251));
}

QString WordText(W entry) {
    return Utf8Text(ForDisplay(Word(entry)));
}

QString Tr(std::string_view english) {
    if (const std::optional<W> w = FindWord(english)) return WordText(*w);
    return Utf8Text(english);
}

} // namespace zorvan
