// The media family: the radio's station list, the optional libraries' packs, the internet music
// and the "Our games" document, all read from the media folder.
#include "server/club_families.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace zorvan::club {

namespace {

ClubReply NotServed() {
    return ClubReply{404, "not here", "text/plain"};
}

// A song is a plain "artist~title.mp3" file of the music folder and nothing else.
bool IsSongName(const QString& name) {
    return name.endsWith(QLatin1String(".mp3")) && name.contains(u'~') && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.startsWith(u'.') && name.size() <= 255;
}

// A tile picture is a plain PNG name of the adv folder and nothing else.
bool IsAdvPictureName(const QString& name) {
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-]{1,64}\\.png$"));
    return kName.match(name).hasMatch();
}

// A pack is a plain "Vel....dll" file (a zip archive) of the media folder and nothing else.
bool IsPackName(const QString& name) {
    static const QRegularExpression kName(QStringLiteral("^Vel[A-Za-z0-9]{1,40}\\.dll$"));
    return kName.match(name).hasMatch();
}

// A media file as a reply sent from disk, or not served when it cannot be read or is too large.
ClubReply MediaFile(const QString& path, qint64 limit, const char* contentType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return NotServed();
    return ClubReply{200, {}, contentType, path};
}

} // namespace

ClubReply MediaService::StationList() const {
    if (options_.mediaFolder.isEmpty()) return NotServed();
    return MediaFile(QDir(options_.mediaFolder).filePath(QStringLiteral("VelRadio.rad")), 1 << 20,
                     "text/plain; charset=windows-1251");
}

ClubReply MediaService::Pack(const QString& name) const {
    if (options_.mediaFolder.isEmpty() || !IsPackName(name)) return NotServed();
    return MediaFile(QDir(options_.mediaFolder).filePath(name), 512 << 20, "application/zip");
}

ClubReply MediaService::Playlist() const {
    if (options_.mediaFolder.isEmpty()) return NotServed();
    const QDir folder(QDir(options_.mediaFolder).filePath(QStringLiteral("musik")));
    if (!folder.exists()) return NotServed();
    QByteArray page;
    int count = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name))
        if (IsSongName(name) && count++ < 2000) page += name.toUtf8() + "\r\n";
    return ClubReply{200, page, "text/html; charset=utf-8"};
}

ClubReply MediaService::Song(const QString& name) const {
    if (options_.mediaFolder.isEmpty() || !IsSongName(name)) return NotServed();
    return MediaFile(
        QDir(QDir(options_.mediaFolder).filePath(QStringLiteral("musik"))).filePath(name), 64 << 20,
        "audio/mpeg");
}

ClubReply MediaService::AdvDocument() const {
    if (options_.mediaFolder.isEmpty()) return NotServed();
    return MediaFile(QDir(options_.mediaFolder).filePath(QStringLiteral("VelAdv.txt")), 256 << 10,
                     "text/plain; charset=utf-8");
}

ClubReply MediaService::AdvPicture(const QString& name) const {
    if (options_.mediaFolder.isEmpty() || !IsAdvPictureName(name)) return NotServed();
    return MediaFile(
        QDir(QDir(options_.mediaFolder).filePath(QStringLiteral("adv"))).filePath(name), 1 << 20,
        "image/png");
}

} // namespace zorvan::club
