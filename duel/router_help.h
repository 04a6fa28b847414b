#pragma once
// The page behind the Welcome dialog's "?" button: how the other player gets through a router
// to the host. It is built from the word table in the current language, written into a folder
// of the program's and opened with the desktop's handler for web pages.
#include <QString>

#include <string>

namespace zorvan {

// The whole page, UTF-8 HTML.
std::string RouterHelpHtml();
// Writes the page into `folder` and opens it; false when it cannot be written or opened.
bool OpenRouterHelp(const QString& folder);

} // namespace zorvan
