/*
 * Builds test data for resource packs. It makes small encoded images and a silent WAV in memory,
 * assembles ZIP archives byte by byte from named entries, lists the file names a card-back or deck
 * pack holds, and writes folder copies of the same entries to disk. The ZIP writer stores or
 * raw-deflates each entry, then appends the central directory and end record that an archive
 * reader looks up.
 */
#include "pack_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

namespace zorvan::testing {
namespace {

// Multi-byte fields go out least significant byte first, as WAV and ZIP headers store them; Put32
// writes the low 16 bits and then the high.
void Put16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Fills an image with one colour and encodes it with Qt's writer for the named format.
QByteArray Encoded(QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray RawDeflate(const QByteArray& in) {
    z_stream z{};
    // A negative window size asks zlib for raw deflate data with no zlib header or checksum, which
    // is what a ZIP entry with method 8 holds.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the whole output, so the single deflate call with Z_FINISH can
    // finish and total_out is the real length.
    QByteArray out(static_cast<int>(deflateBound(&z, in.size())), 0);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = in.size();
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = out.size();
    deflate(&z, Z_FINISH);
    out.resize(static_cast<int>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

QByteArray PngOf(QSize size, QColor colour) {
    return Encoded(size, colour, "PNG");
}
QByteArray JpegOf(QSize size, QColor colour) {
    return Encoded(size, colour, "JPG");
}

// Writes 16-bit mono PCM silence at 8000 samples a second, so the byte rate is 16000 and each
// block is 2 bytes. For example, 250 ms gives 2000 samples and 4000 data bytes, and the RIFF size
// is that plus 36.
QByteArray WavOf(int millis) {
    const int samples = 8000 * millis / 1000;
    QByteArray out("RIFF");
    Put32(out, 36 + samples * 2);
    out.append("WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1);
    Put32(out, 8000);
    Put32(out, 16000);
    Put16(out, 2);
    Put16(out, 16);
    out.append("data");
    Put32(out, samples * 2);
    out.append(QByteArray(samples * 2, '\0'));
    return out;
}

QByteArray ZipOf(const std::vector<PackFile>& files, bool deflate) {
    QByteArray zip, dir;
    for (const PackFile& f : files) {
        const QByteArray name = f.name.toUtf8();
        const QByteArray body = deflate ? RawDeflate(f.data) : f.data;
        // The CRC covers the uncompressed data. The size fields give the stored body first and the
        // original length second.
        const unsigned crc =
            crc32(0, reinterpret_cast<const Bytef*>(f.data.constData()), f.data.size());
        // The local header's offset is kept for the entry's central directory record.
        const unsigned offset = zip.size();
        zip.append("PK\x03\x04", 4);
        Put16(zip, 20);
        Put16(zip, 0);
        Put16(zip, deflate ? 8 : 0);
        // Time and date are written as zero.
        Put32(zip, 0);
        Put32(zip, crc);
        Put32(zip, body.size());
        Put32(zip, f.data.size());
        Put16(zip, name.size());
        Put16(zip, 0);
        zip.append(name);
        zip.append(body);

        // The central directory record repeats the entry's method, CRC, sizes and name, with zero
        // comment, disk and attribute fields, and ends with the offset of the local header.
        dir.append("PK\x01\x02", 4);
        Put16(dir, 20);
        Put16(dir, 20);
        Put16(dir, 0);
        Put16(dir, deflate ? 8 : 0);
        Put32(dir, 0);
        Put32(dir, crc);
        Put32(dir, body.size());
        Put32(dir, f.data.size());
        Put16(dir, name.size());
        Put16(dir, 0);
        Put16(dir, 0);
        Put16(dir, 0);
        Put16(dir, 0);
        Put32(dir, 0);
        Put32(dir, offset);
        dir.append(name);
    }
    // The end record gives the entry count on this disk and in all, then the directory's size and
    // where it starts. The counts are 16-bit fields.
    const unsigned dirOffset = zip.size();
    zip.append(dir);
    zip.append("PK\x05\x06", 4);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, files.size());
    Put16(zip, files.size());
    Put32(zip, dir.size());
    Put32(zip, dirOffset);
    Put16(zip, 0);
    return zip;
}

void WriteFile(const QString& path, const QByteArray& data) {
    // Creates any missing parent folders first, so a path deep inside a temporary folder can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

// Each of the first count names in the table yields two files, a plain one and an "R" one, both
// ending in code and suffix. count must not exceed the table's ten names.
std::vector<QString> BackNames(const QString& code, const QString& suffix, int count) {
    const char* const backs[] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                 "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
    std::vector<QString> names;
    for (int k = 0; k < count; ++k) {
        names.push_back(QLatin1String(backs[k]) + code + suffix);
        names.push_back(QLatin1String(backs[k]) + QStringLiteral("R") + code + suffix);
    }
    return names;
}

// Yields 36 card names, four suits by nine ranks. The first five ranks take the pips code, the
// next three the courts code and the last the aces code. A plain and a "B" symbol name per suit
// follow, 44 names in all.
std::vector<QString> DeckNames(const QString& pips, const QString& courts, const QString& aces,
                               const QString& symbols, const QString& suffix) {
    const char* const suits[] = {"Ch", "Bu", "Kr", "Pi"};
    const char* const ranks[] = {"06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
    std::vector<QString> names;
    for (const char* suit : suits)
        for (int r = 0; r < 9; ++r) {
            const QString& code = r < 5 ? pips : r < 8 ? courts : aces;
            names.push_back(QLatin1String(suit) + QLatin1String(ranks[r]) + code + suffix);
        }
    for (const char* symbol : {"Cher", "Bubi", "Kres", "Piki"}) {
        names.push_back(QLatin1String(symbol) + symbols);
        names.push_back(QLatin1String(symbol) + symbols + QStringLiteral("B"));
    }
    return names;
}

// Writes each entry as a file of the same name inside folder, giving the folder form of what ZipOf
// would pack.
void WriteFolderPack(const QString& folder, const std::vector<PackFile>& files) {
    for (const PackFile& f : files)
        WriteFile(folder + QLatin1Char('/') + f.name, f.data);
}

} // namespace zorvan::testing
