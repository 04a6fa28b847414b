/*
 * Turns a folder or a zip archive into a ResourcePack whose names_ map a lower-cased file stem to
 * one entry, and finds such packs by a library's name. FolderPack indexes the folder once when
 * built and reads a file on each Data call; ZipPack reads the central directory once in Open, then
 * reopens the archive on each Data call, checks the local header, inflates with zlib and compares
 * the CRC-32. PackCandidates crosses PackFolders() with four spellings of the library name.
 * FindPack and OpenPack walk those paths in order. In both pack kinds the first entry seen for a
 * stem wins and later ones are ignored.
 */
#include "kit/resource_pack.h"

#include "storage/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cstdint>
#include <optional>

namespace zorvan {
namespace {

// Nothing the program asks for comes near this; a larger entry is taken as damage.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;
// Caps the files visited in one folder walk; files past this count are not indexed.
constexpr int kMaxFolderFiles = 20000;

// Last path segment, cut at its last dot, lower-cased: "Sub/Ch07Mod.PNG" gives "ch07mod" and
// "a.b.png" gives "a.b". A dot at position 0 is not an extension, so ".hidden" stays ".hidden".
QString ResourceKey(const QString& fileName) {
    const QString base = fileName.section(QLatin1Char('/'), -1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? base.left(dot) : base).toLower();
}

// Little-endian reads as zip headers store them; the casts to uint8_t stop a signed char from
// sign-extending. U32 of the bytes 01 02 03 04 is 0x04030201.
std::uint32_t U16(const char* p) {
    return static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[1]) << 8;
}
std::uint32_t U32(const char* p) {
    return U16(p) | U16(p + 2) << 16;
}

class FolderPack final : public ResourcePack {
  public:
    explicit FolderPack(const QString& folder) {
        location_ = folder;
        QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        // n counts every visited file, including those dropped as duplicates, so the iterator's
        // order decides which path a repeated stem keeps.
        for (int n = 0; it.hasNext() && n < kMaxFolderFiles; ++n) {
            const QString path = it.next();
            const QString key = ResourceKey(path);
            if (!names_.contains(key)) names_.insert(key, path);
        }
    }
    // The size is checked after opening and before readAll, so an oversized file yields nothing
    // instead of being loaded.
    std::optional<QByteArray> Data(const QString& name) const override {
        const auto it = names_.find(name.toLower());
        if (it == names_.end()) return std::nullopt;
        QFile file(*it);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes) return std::nullopt;
        return file.readAll();
    }
};

// A zip archive with stored or deflated members; anything else (encryption, zip64, sizes
// that do not add up) is refused rather than guessed at.
class ZipPack final : public ResourcePack {
  public:
    // Null only when the directory cannot be read; a readable archive with no usable member still
    // gives a pack, whose Count() is 0.
    static std::unique_ptr<ZipPack> Open(const QString& path) {
        auto pack = std::unique_ptr<ZipPack>(new ZipPack);
        pack->location_ = path;
        return pack->ReadDirectory() ? std::move(pack) : nullptr;
    }

    std::optional<QByteArray> Data(const QString& name) const override {
        const auto it = names_.find(name.toLower());
        if (it == names_.end()) return std::nullopt;
        // names_ maps the key to the member's full name, and members_ is keyed by that name.
        const Member& m = members_.value(*it);
        QFile file(location_);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m.localOffset)) return std::nullopt;
        // The local header has 30 fixed bytes. Its own name and extra lengths, at 26 and 28,
        // decide where the data starts: offset 100 with name 10 and extra 4 puts data at 144.
        const QByteArray local = file.read(30);
        if (local.size() != 30 || U32(local.constData()) != 0x04034b50) return std::nullopt;
        const qint64 dataAt =
            m.localOffset + 30 + U16(local.constData() + 26) + U16(local.constData() + 28);
        if (dataAt + m.packedSize > file.size() || !file.seek(dataAt)) return std::nullopt;
        const QByteArray packed = file.read(m.packedSize);
        if (packed.size() != m.packedSize) return std::nullopt;
        QByteArray out;
        // Stored data must already have its final size.
        if (m.method == 0) {
            if (m.packedSize != m.size) return std::nullopt;
            out = packed;
        } else {
            // Raw deflate (negative window bits, no zlib header) into a buffer of the declared
            // size. Z_FINISH in one call means data longer than m.size cannot end the stream. That
            // entry is refused, as is one that ends short.
            out.resize(m.size);
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
            z.avail_in = static_cast<uInt>(packed.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            const int rc = inflate(&z, Z_FINISH);
            const uLong produced = z.total_out;
            inflateEnd(&z);
            if (rc != Z_STREAM_END || produced != static_cast<uLong>(m.size)) return std::nullopt;
        }
        // The CRC is taken over the final bytes for both methods and must equal the central
        // directory's value.
        const uLong crc =
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.constData()),
                  static_cast<uInt>(out.size()));
        if (crc != m.crc) return std::nullopt;
        return out;
    }

  private:
    // One central-directory record, kept so Data can find and check the member later.
    struct Member {
        qint64 localOffset = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        std::uint32_t crc = 0;
        int method = 0;
    };

    // The end record is searched from the back because a comment may follow it. Its count,
    // directory size and directory offset then drive a walk over count headers. Each header has 46
    // fixed bytes followed by a name, an extra field and a comment.
    bool ReadDirectory() {
        QFile file(location_);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const qint64 fileSize = file.size();
        if (fileSize < 22) return false;
        // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
        const qint64 tailSize = std::min<qint64>(fileSize, 22 + 65535);
        if (!file.seek(fileSize - tailSize)) return false;
        const QByteArray tail = file.read(tailSize);
        if (tail.size() != tailSize) return false;
        qint64 end = -1;
        // Scanning downward from the last place a whole record fits finds the signature nearest
        // the end.
        for (qint64 i = tail.size() - 22; i >= 0; --i) {
            if (U32(tail.constData() + i) == 0x06054b50) {
                end = i;
                break;
            }
        }
        if (end < 0) return false;
        const char* e = tail.constData() + end;
        const std::uint32_t count = U16(e + 10);
        const qint64 dirSize = U32(e + 12), dirOffset = U32(e + 16);
        // The directory must lie wholly inside the file.
        if (dirOffset + dirSize > fileSize || !file.seek(dirOffset)) return false;
        const QByteArray dir = file.read(dirSize);
        if (dir.size() != dirSize) return false;
        qint64 at = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            // A header that is cut short or lacks its signature fails the whole directory rather
            // than being skipped.
            if (at + 46 > dir.size()) return false;
            const char* h = dir.constData() + at;
            if (U32(h) != 0x02014b50) return false;
            const std::uint32_t flags = U16(h + 8), method = U16(h + 10);
            const qint64 nameLen = U16(h + 28), extraLen = U16(h + 30), commentLen = U16(h + 32);
            if (at + 46 + nameLen > dir.size()) return false;
            Member m;
            m.method = static_cast<int>(method);
            m.crc = U32(h + 16);
            m.packedSize = U32(h + 20);
            m.size = U32(h + 24);
            m.localOffset = U32(h + 42);
            // Flag bit 0x800 marks a UTF-8 name; any other name is read as Latin-1.
            const QString name = (flags & 0x800) ? QString::fromUtf8(h + 46, nameLen)
                                                 : QString::fromLatin1(h + 46, nameLen);
            // The cursor moves on before the usability test, so a skipped member still leads to
            // the next header. Name 12, extra 0 and comment 0 advance by 58.
            at += 46 + nameLen + extraLen + commentLen;
            // Usable means: bit 0 clear, method 0 or 8, size within kMaxEntryBytes, packed size
            // and offset below the file size, and the name not ending in '/'. An unusable member
            // is passed over and does not fail the directory.
            const bool usable = !(flags & 1) && (method == 0 || method == 8) &&
                                m.size <= kMaxEntryBytes && m.packedSize < fileSize &&
                                m.localOffset < fileSize && !name.endsWith(QLatin1Char('/'));
            if (!usable) continue;
            const QString key = ResourceKey(name);
            if (key.isEmpty() || names_.contains(key)) continue;
            names_.insert(key, name);
            members_.insert(name, m);
        }
        return true;
    }

    QHash<QString, Member> members_;
};

// An empty list means PackFolders builds its default.
QStringList& FolderOverride() {
    static QStringList folders;
    return folders;
}

} // namespace

// QImage::fromData picks the decoder from the bytes themselves, so the extension plays no part.
QImage ResourcePack::Picture(const QString& name) const {
    const std::optional<QByteArray> data = Data(name);
    return data ? QImage::fromData(*data) : QImage();
}

// A non-empty override is returned as given. The default adds the program folder and its parent,
// then the executable's folder and its parent, then share/zorvan-duo beside them. Later entries
// are skipped when an equal string is already in the list.
QStringList PackFolders() {
    if (!FolderOverride().isEmpty()) return FolderOverride();
    QStringList folders{QString::fromStdString(ProgramFolder()),
                        QString::fromStdString(ParentFolder())};
    // An installation keeps its packs beside the executable, or in share/zorvan-duo beside its
    // bin folder, even when the program folder is the per-user data folder.
    QDir executable(QString::fromStdString(ExecutableFolder().string()));
    const QString installed =
        QDir::cleanPath(executable.absoluteFilePath(QStringLiteral("../share/zorvan-duo"))) +
        QLatin1Char('/');
    // up 0 adds the executable's folder, up 1 its parent; the loop stops early when cdUp fails.
    for (int up = 0; up < 2; ++up) {
        const QString path = executable.absolutePath() + QLatin1Char('/');
        if (!folders.contains(path)) folders << path;
        if (!executable.cdUp()) break;
    }
    if (!folders.contains(installed)) folders << installed;
    return folders;
}

void SetPackFolders(const QStringList& folders) {
    FolderOverride() = folders;
}

// A directory always gives a FolderPack; a file is tried as a zip and may give null; any other
// path gives null.
std::unique_ptr<ResourcePack> OpenPackAt(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return std::make_unique<FolderPack>(info.absoluteFilePath());
    if (info.isFile()) return ZipPack::Open(info.absoluteFilePath());
    return nullptr;
}

namespace {

// Every place a library's pack may lie, in the order they are tried.
QStringList PackCandidates(const QString& libraryName) {
    // For "VelCards06A.dll" the names are "VelCards06A.dll", "VelCards06A", "VelCards06A.zip" and
    // "VelCards06A.dll.zip". All four are tried in one folder before the next folder.
    QString stem = libraryName;
    if (stem.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) stem.chop(4);
    const QStringList names{libraryName, stem, stem + QLatin1String(".zip"),
                            libraryName + QLatin1String(".zip")};
    QStringList paths;
    for (const QString& folder : PackFolders())
        for (const QString& name : names)
            if (!name.isEmpty()) paths << QDir(folder).filePath(name);
    return paths;
}

} // namespace

// Takes the first path that exists even if it would not open, so its answer can differ from the
// pack OpenPack returns.
QString FindPack(const QString& libraryName) {
    for (const QString& path : PackCandidates(libraryName))
        if (QFileInfo::exists(path)) return path;
    return {};
}

std::unique_ptr<ResourcePack> OpenPack(const QString& libraryName) {
    for (const QString& path : PackCandidates(libraryName)) {
        if (!QFileInfo::exists(path)) continue;
        // A candidate that exists but fails to open is passed over for the next one.
        if (auto pack = OpenPackAt(path)) return pack;
    }
    return nullptr;
}

} // namespace zorvan
