/*
 * Copies the language's manual page out of the resources into a folder and passes its file URL to
 * the caller's opener, whose answer is returned; a failed read or write returns false before the
 * opener is called.
 */
#include "app/help_manual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorvan {

QString HelpManualResource(int language) {
    return language == 1 ? QStringLiteral(":/help/manual_ru.html")
                         : QStringLiteral(":/help/manual_en.html");
}

bool OpenHelpManual(int language, const QString& folder,
                    const std::function<bool(const QUrl&)>& open) {
    const QString resource = HelpManualResource(language);
    QFile page(resource);
    if (!page.open(QIODevice::ReadOnly)) return false;
    // A browser cannot read the program's resources: the page goes beside the program.
    const QString path = QDir(folder).filePath(QFileInfo(resource).fileName());
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier copy
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.readAll()) < 0 || !file.commit())
        return false;
    return open(QUrl::fromLocalFile(path));
}

} // namespace zorvan
