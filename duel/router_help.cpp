/*
 * Builds the router help page from the current language's word table, with one escaped paragraph
 * per non-empty line. It saves the page as routerc.html in the given folder and asks the desktop
 * to open it.
 */
#include "duel/router_help.h"

#include "kit/word_text.h"
#include "storage/words.h"

#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace zorvan {

std::string RouterHelpHtml() {
    const QString title = WordText(W::RouterHelpTitle);
    QString body;
    for (const QString& line :
         WordText(W::RouterHelpText).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        body += QStringLiteral("<p>%1</p>\n").arg(line.toHtmlEscaped());
    // The two-argument arg fills %1 (title and heading) and %2 in one pass, so a "%1" inside the
    // help text is not substituted again.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<title>%1</title></head>\n<body>\n<h1>%1</h1>\n%2</body></html>\n")
        .arg(title.toHtmlEscaped(), body)
        .toStdString();
}

bool OpenRouterHelp(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("routerc.html"));
    QSaveFile file(path);
    const std::string page = RouterHelpHtml();
    // The page is only committed when open and write both succeed. The result is false at the
    // first failing step, before anything is opened.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(page.data(), static_cast<qint64>(page.size())) < 0 || !file.commit())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zorvan
