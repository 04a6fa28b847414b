#pragma once
// Word-table entries as interface text.
#include "storage/word_table.h"

#include <QString>

#include <string_view>

namespace zorvan {

// The text of a word-table entry (named by its English text) in the current language; an
// unknown entry is shown as it stands.
QString Tr(std::string_view english);
// The entry's text in the current language, ready to show (plain LF line breaks).
QString Tr(W entry);

} // namespace zorvan
