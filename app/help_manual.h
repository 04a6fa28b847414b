#pragma once
// The program's manual: HTML pages of our own in the program's resources, Russian for the
// Russian language and English for every other, written into a folder of the program's and
// opened with the desktop's handler for web pages.
#include <QString>
#include <QUrl>

#include <functional>

namespace zorvan {

// The resource path of the manual for `language`.
QString HelpManualResource(int language);

// Writes the manual into `folder` and opens it with `open`; false when it cannot be written or
// the desktop reports failure.
bool OpenHelpManual(int language, const QString& folder,
                    const std::function<bool(const QUrl&)>& open);

} // namespace zorvan
