#pragma once
// The one way from word-table entries and stored bytes to interface text.
#include "storage/word_table.h"

#include <QString>

#include <string_view>

namespace zorvan {

QString Utf8Text(std::string_view utf8);
// Names and other fields of the data files.
QString Cp1251Text(std::string_view cp1251);

// The entry's text in the current language, with its line breaks as widgets draw them.
QString WordText(W entry);
inline QString Tr(W entry) {
    return WordText(entry);
}
// The same for an entry named by its English text; an unknown entry is shown as it stands.
QString Tr(std::string_view english);

} // namespace zorvan
