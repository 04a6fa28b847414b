/*
 * Looks up compiled-in resources by bare name: BuiltinPath tries each picture extension and then
 * the sound folder, and the data and picture getters read the first match.
 */
#include "kit/builtin_resources.h"

#include "resources/zorvan_resources.h"

#include <QFile>

namespace zorvan {
namespace {

QString BuiltinPath(const QString& name) {
    static const char* const kPlaces[] = {":/pictures/%1.png", ":/pictures/%1.jpg",
                                          ":/pictures/%1.gif", ":/pictures/%1.bmp",
                                          ":/sounds/%1.wav"};
    // A name that is empty or holds a slash gives no path, so callers get empty data or a null
    // picture.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    resources::InitResources();
    for (const char* place : kPlaces) {
        const QString path = QString::fromLatin1(place).arg(name);
        if (QFile::exists(path)) return path;
    }
    return {};
}

} // namespace

QByteArray BuiltinData(const QString& name) {
    const QString path = BuiltinPath(name);
    if (path.isEmpty()) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage BuiltinPicture(const QString& name) {
    const QString path = BuiltinPath(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage BuiltinPicture(const QString& name, qreal ratio) {
    if (ratio > 1) {
        // For name "Ch07" at ratio 1.5 this first tries "Ch07@2x"; at ratio 1 it goes straight to
        // the plain picture.
        QImage twice = BuiltinPicture(name + QStringLiteral("@2x"));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2);
            return twice;
        }
    }
    return BuiltinPicture(name);
}

} // namespace zorvan
