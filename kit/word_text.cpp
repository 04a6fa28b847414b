#include "kit/word_text.h"

#include "storage/words.h"

namespace zorvan {

QString Tr(std::string_view english) {
    if (const std::optional<W> w = FindWord(english)) {
        const std::string_view text = Word(*w);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()));
}

QString Tr(W entry) {
    return QString::fromStdString(ForDisplay(Word(entry)));
}

} // namespace zorvan
