#pragma once
// Word-table entries as interface text.
#include <QString>

#include <string_view>

namespace zorvan {

// The text of a word-table entry (named by its English text) in the current language; an
// unknown entry is shown as it stands.
QString Tr(std::string_view english);

} // namespace zorvan
