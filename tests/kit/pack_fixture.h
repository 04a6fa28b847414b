#pragma once
// Small resource packs made on the spot: folders and zip archives of pictures and sounds.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace zorvan::testing {

struct PackFile {
    QString name; // member name, e.g. "Ch07Mod.png"
    QByteArray data;
};

QByteArray PngOf(QSize size, QColor colour);
QByteArray JpegOf(QSize size, QColor colour);
// A mono 16-bit PCM WAV of `millis` milliseconds at 8000 Hz.
QByteArray WavOf(int millis);

// A zip archive; members are deflated when `deflate` is set, else stored.
QByteArray ZipOf(const std::vector<PackFile>& files, bool deflate);

// The names of `count` card backs of a back set, upright and turned ("Ob01Mo" + code + suffix,
// "Ob01MoR" + code + suffix, ...).
std::vector<QString> BackNames(const QString& code, const QString& suffix, int count);

// The names a deck style is asked for ("Ch06" + pips code + suffix, ..., "Cher" + symbols
// code and its "B" twin), written out independently of the code under test.
std::vector<QString> DeckNames(const QString& pips, const QString& courts, const QString& aces,
                               const QString& symbols, const QString& suffix);

void WriteFile(const QString& path, const QByteArray& data);
void WriteFolderPack(const QString& folder, const std::vector<PackFile>& files);

} // namespace zorvan::testing
