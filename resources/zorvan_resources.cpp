/*
 * Compiled-in pictures, sounds and the song are exposed through Qt's resource system, and their
 * sizes and frame counts come from a tab-separated manifest that is parsed once. `InitResources`
 * registers the linked-in rcc data once, and a namespace-scope initializer calls it before `main`.
 * `Manifest` backs `FindEntry`, which in turn gives `LoadPicture` its frame size and
 * `CursorHotspot` its note.
 */
#include "resources/zorvan_resources.h"

#include <QFile>
#include <QRegularExpression>
#include <QResource>

// The rcc data is linked into the binary as an object; this symbol marks its start.
extern "C" const uchar _binary_zorvan_resources_rcc_start[];

namespace zorvan::resources {

void InitResources() {
    // A function-local static runs the registration only once, even when callers race.
    static const bool registered = QResource::registerResource(_binary_zorvan_resources_rcc_start);
    Q_UNUSED(registered);
}

namespace {
// Registered before main, like the code rcc generates, so plain ":/" paths work everywhere.
const bool kRegisteredAtStart = (InitResources(), true);
} // namespace

const QList<PictureInfo>& Manifest() {
    static const QList<PictureInfo> entries = [] {
        InitResources();
        QList<PictureInfo> out;
        QFile file(":/manifest.tsv");
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
        bool header = true;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#')) continue;
            // The first line that is neither blank nor a comment is the header row and is skipped.
            if (std::exchange(header, false)) continue;
            const QStringList f = line.split('\t');
            if (f.size() < 7) continue;
            // A frame count that is missing, 0 or not a number becomes 1, so the division into
            // frames always has at least one.
            out.append({f[0], ":/" + f[1], f[2].toInt(), f[3].toInt(), qMax(1, f[4].toInt()),
                        f[5] == "chosen", f[6], f.size() > 7 ? f[7] : QString()});
        }
        return out;
    }();
    return entries;
}

// The returned pointer points into the static manifest list and stays valid for the whole run.
const PictureInfo* FindEntry(const QString& name) {
    for (const PictureInfo& e : Manifest())
        if (e.name == name) return &e;
    return nullptr;
}

QString PicturePath(const QString& name) {
    InitResources();
    const QString png = ":/pictures/" + name + ".png";
    // A missing PNG falls back to the JPEG path without checking that it exists.
    if (QFile::exists(png)) return png;
    return ":/pictures/" + name + ".jpg";
}

QString SoundPath(const QString& name) {
    return ":/sounds/" + name + ".wav";
}

QString MidiSongPath() {
    return ":/music/MidiSong.mid";
}

QImage LoadPicture(const QString& name, int frame) {
    InitResources();
    QImage strip(PicturePath(name));
    if (strip.isNull() || frame < 0) return strip;
    const PictureInfo* e = FindEntry(name);
    if (!e || frame >= e->frames) return {};
    // Frame k is cut at x = k * width; for a 32-pixel-wide frame, frame 2 starts at x = 64. A
    // frame at or past the count gives a null image.
    return strip.copy(frame * e->width, 0, e->width, e->height);
}

QPoint CursorHotspot(const QString& name) {
    const PictureInfo* e = FindEntry(name);
    if (!e) return {};
    static const QRegularExpression hotspot("hotspot=(\\d+),(\\d+)");
    const QRegularExpressionMatch m = hotspot.match(e->note);
    // A note holding "hotspot=5,7" gives QPoint(5, 7).
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint();
}

} // namespace zorvan::resources
