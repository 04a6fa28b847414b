// zorvan-resgen: draws every built-in picture and synthesises every sound listed in the manifest,
// then writes a Qt resource collection file naming them all.
//   zorvan-resgen MANIFEST ART_DIR OUT_DIR
//   zorvan-resgen --packs OUT_DIR WORDS   (our optional libraries, see packs.cpp)
// A file in ART_DIR with the same file name as an entry replaces the generated one.
#include "art.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace zorvan::art {
namespace {

// Reads tab-separated lines. Blank lines and '#' lines are skipped, and the first remaining line
// is taken as the column names. Each later line needs at least seven fields, of which fields 0 to
// 4 and 6 are used. A short line stops the read with false, and the entries appended before it
// stay in the list.
bool ReadManifest(const QString& path, QList<Entry>& entries) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        const QStringList f = line.split('\t');
        if (f.size() < 7) {
            std::fprintf(stderr, "manifest: bad line: %s\n", qPrintable(line));
            return false;
        }
        Entry e;
        e.name = f[0];
        e.file = f[1];
        e.width = f[2].toInt();
        e.height = f[3].toInt();
        // Frames is kept at 1 or more, so width times frames is never zero because of this field,
        // even when it is blank or not a number.
        e.frames = qMax(1, f[4].toInt());
        e.painter = f[6];
        entries.append(e);
    }
    return true;
}

using Painter = std::function<QImage(const Entry&)>;

// The map is built once, on the first call. Many keys share one painter, which then tells its
// pictures apart by the entry's painter key and name.
const std::map<QString, Painter>& Painters() {
    static const std::map<QString, Painter> painters = {
        {"face", PaintCardFace},
        {"suit", PaintSuitSymbol},
        {"back", PaintBack},
        {"felt", PaintTablePicture},
        {"plate", PaintTablePicture},
        {"frame", PaintTablePicture},
        {"tablo", PaintTablePicture},
        {"noch", PaintTablePicture},
        {"hand", PaintTablePicture},
        {"koloda", PaintTablePicture},
        {"mark", PaintTablePicture},
        {"formbg", PaintTablePicture},
        {"cursor", PaintCursor},
        {"button", PaintButtonPiece},
        {"digit", PaintDigit},
        {"clockbg", PaintDigit},
        {"timer", PaintDigit},
        {"logo", PaintMenuPicture},
        {"intro", PaintMenuPicture},
        {"title", PaintMenuPicture},
        {"candle", PaintMenuPicture},
        {"flame", PaintMenuPicture},
        {"medalglyph", PaintMenuPicture},
        {"lamp", PaintMenuPicture},
        {"star", PaintMenuPicture},
        {"cap", PaintLettering},
        {"elite", PaintLettering},
        {"gcap", PaintLettering},
        {"lenta", PaintLettering},
        {"icon", PaintIcon},
        {"svitok", PaintDialogPicture},
        {"medal", PaintDialogPicture},
        {"place", PaintDialogPicture},
        {"coin", PaintDialogPicture},
        {"avatar", PaintDialogPicture},
        {"portrait", PaintDialogPicture},
        {"advbar", PaintDialogPicture},
        {"advbut", PaintDialogPicture},
        {"shelf", PaintDialogPicture},
        {"radio", PaintDialogPicture},
        {"mp", PaintDialogPicture},
        {"flag", PaintFlag},
        {"anim", PaintAnimation},
    };
    return painters;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(data) == data.size();
}

// Copies a hand-made replacement after checking that a picture has the size the program expects.
bool UseArt(const Entry& e, const QString& art, const QString& target) {
    if (e.painter != "wav" && e.painter != "midi") {
        QImageReader reader(art);
        const QSize size = reader.size();
        // A strip is checked as a whole: a 25x30 entry with 4 frames must measure 100x30. An
        // unreadable file gives an invalid size, which fails the comparison.
        if (size != QSize(e.width * e.frames, e.height)) {
            std::fprintf(stderr, "%s: %dx%d, expected %dx%d\n", qPrintable(art), size.width(),
                         size.height(), e.width * e.frames, e.height);
            return false;
        }
    }
    // The old target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    return QFile::copy(art, target);
}

// Pictures with no larger twin of their own that screens with twice the pixels show: each is
// also drawn at twice the size as NAME@2x.png beside the plain one.
bool DrawnTwice(const Entry& e) {
    static const QStringList painters = {"logo",   "intro", "candle",  "flame", "lamp",
                                         "icon",   "anim",  "shelf",   "radio", "mp",
                                         "cursor", "digit", "clockbg", "timer", "svitok"};
    return painters.contains(e.painter);
}

QString TwiceFile(const QString& file) {
    const int dot = file.lastIndexOf('.');
    return file.left(dot) + "@2x" + file.mid(dot);
}

bool Generate(const Entry& e, const QString& target, int scale = 1) {
    if (e.painter == "wav") return WriteFile(target, SynthesiseWav(e.name));
    if (e.painter == "midi") return WriteFile(target, ComposeMidiSong());
    const auto it = Painters().find(e.painter);
    if (it == Painters().end()) {
        std::fprintf(stderr, "%s: unknown painter %s\n", qPrintable(e.name), qPrintable(e.painter));
        return false;
    }
    // The scale is reset straight after the painter returns, so only images made inside that call
    // are enlarged.
    SetPictureScale(scale);
    const QImage image = it->second(e);
    SetPictureScale(1);
    // The expected size is the logical size times the scale. For example, 16x16 with 3 frames at
    // scale 2 must come out 96x32.
    if (image.size() != QSize(e.width * e.frames, e.height) * scale) {
        std::fprintf(stderr, "%s: painted %dx%d, expected %dx%d\n", qPrintable(e.name),
                     image.width(), image.height(), e.width * e.frames * scale, e.height * scale);
        return false;
    }
    if (target.endsWith(".jpg"))
        return image.convertToFormat(QImage::Format_RGB32).save(target, "JPG", 88);
    return image.save(target, "PNG");
}

int Run(const QString& manifest, const QString& artDir, const QString& outDir) {
    QList<Entry> entries;
    if (!ReadManifest(manifest, entries)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(manifest));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QString qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    int replaced = 0;
    for (const Entry& e : entries) {
        const QString target = outDir + "/" + e.file;
        QDir().mkpath(QFileInfo(target).path());
        // Only the file name is looked up, so the art folder is flat: "cards/ace.png" is replaced
        // by ART_DIR/ace.png.
        const QString art = artDir + "/" + QFileInfo(e.file).fileName();
        // A replacement file wins over drawing. The first failure of either kind stops the whole
        // run with exit code 1.
        const bool ok = QFileInfo::exists(art) ? UseArt(e, art, target) : Generate(e, target);
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(e.name));
            return 1;
        }
        replaced += QFileInfo::exists(art) ? 1 : 0;
        qrc += QString("  <file>%1</file>\n").arg(e.file);
        // A hand-made replacement has no larger twin: the plain picture is used everywhere.
        if (QFileInfo::exists(art) || !DrawnTwice(e)) continue;
        const QString twice = TwiceFile(e.file);
        if (!Generate(e, outDir + "/" + twice, 2)) {
            std::fprintf(stderr, "failed: %s at twice the size\n", qPrintable(e.name));
            return 1;
        }
        qrc += QString("  <file>%1</file>\n").arg(twice);
    }
    // The manifest goes along, so that the program can list what it holds.
    QFile::remove(outDir + "/manifest.tsv");
    if (!QFile::copy(manifest, outDir + "/manifest.tsv")) return 1;
    qrc += "  <file>manifest.tsv</file>\n</qresource>\n</RCC>\n";
    // Paths in the collection file are relative to OUT_DIR, where the file itself is written.
    if (!WriteFile(outDir + "/zorvan_resources.qrc", qrc.toUtf8())) return 1;
    std::printf("zorvan-resgen: %lld entries (%d from art) in %lld ms\n",
                static_cast<long long>(entries.size()), replaced,
                static_cast<long long>(clock.elapsed()));
    return 0;
}

} // namespace
} // namespace zorvan::art

int main(int argc, char** argv) {
    // The offscreen platform lets the tool draw text and pictures without a display, unless the
    // caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Both forms take three arguments. The --packs form is tested first so that it is not treated
    // as a manifest path.
    if (argc == 4 && QString::fromLatin1(argv[1]) == "--packs")
        return zorvan::art::WritePacks(QString::fromLocal8Bit(argv[2]),
                                       QString::fromLocal8Bit(argv[3]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: zorvan-resgen MANIFEST ART_DIR OUT_DIR\n"
                             "       zorvan-resgen --packs OUT_DIR WORDS\n");
        // A usage error exits with 2, unlike the 1 returned for a failed run.
        return 2;
    }
    return zorvan::art::Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                            QString::fromLocal8Bit(argv[3]));
}
