/*
 * Downloads one optional pack or the station list on a worker thread, and installs it only after
 * checking its contents. Run removes leftover parts, downloads into a hidden temporary file beside
 * the target, checks it with DownloadUsable and renames it into place. Progress is emitted in
 * coarse steps, and Finished reports the outcome. The destructor sets stop_, which makes the
 * progress callback return false, and then waits for the thread.
 */
#include "app/pack_download.h"

#include "extras/radio_data.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "online/file_download.h"
#include "storage/folders.h"
#include "storage/words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zorvan {
namespace {

// Far above any pack we make; a larger reply is refused rather than written out.
constexpr qint64 kLargestDownload = 512LL << 20;

// An empty list counts as missing, so a style or set without names never passes.
bool HoldsAll(const ResourcePack& pack, const QStringList& names) {
    if (names.isEmpty()) return false;
    for (const QString& name : names)
        if (!pack.Has(name)) return false;
    return true;
}

// True when at least one style from first to last has both of its picture sets.
bool WholeDeckIn(const ResourcePack& pack, int first, int last) {
    for (int style = first; style <= last; ++style)
        if (HoldsAll(pack, DeckPictureNames(style, false) + DeckPictureNames(style, true)))
            return true;
    return false;
}

bool WholeBackSetIn(const ResourcePack& pack) {
    for (int set = 1; set <= kMaxDeckBack; ++set)
        if (HoldsAll(pack,
                     BackPictureNames(set, QString()) + BackPictureNames(set, QStringLiteral("B"))))
            return true;
    return false;
}

// Looks for any kind from 1 to 10 and colour from 0 to 6 whose two pictures are both present.
bool BackgroundIn(const ResourcePack& pack) {
    for (int kind = 1; kind <= 10; ++kind)
        for (int colour = 0; colour <= 6; ++colour)
            if (pack.Has(BackgroundPictureName(kind, colour, false)) &&
                pack.Has(BackgroundPictureName(kind, colour, true)))
                return true;
    return false;
}

// Each language needs all 36 cards (four suits by ranks 6 to 14) with its voice suffix; one
// complete language is enough.
bool CardNamesIn(const ResourcePack& pack) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string_view code = VoiceLanguageCode(language);
        QStringList names;
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 6; rank <= 14; ++rank)
                names << CardPictureName(suit, rank) + QStringLiteral("Voice") +
                             QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
        if (HoldsAll(pack, names)) return true;
    }
    return false;
}

// A stale part of an earlier run that was ended mid-transfer.
void RemoveParts(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    // The name begins with a dot, so hidden files must be listed too.
    const QStringList parts = dir.entryList(
        {QLatin1Char('.') + fileName + QStringLiteral(".part-*")}, QDir::Files | QDir::Hidden);
    for (const QString& part : parts)
        QFile::remove(dir.filePath(part));
}

} // namespace

QString PackInstallFolder() {
    const QStringList folders = PackFolders();
    // If the folder list is empty, value(0, parent) gives the parent folder as well.
    const QString parent = QString::fromStdString(ParentFolder());
    // A test or second installation that set its own folders installs into the first of them.
    return folders.contains(parent) ? parent : folders.value(0, parent);
}

bool DownloadUsable(const QString& fileName, const QString& path) {
    if (fileName == QLatin1String(kStationListFile)) {
        QFile file(path);
        // The station list is capped at 1 MiB and must parse into at least one station.
        if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20)) return false;
        const QByteArray bytes = file.readAll();
        return !ParseStationList(std::string_view(bytes.constData(), bytes.size())).empty();
    }
    if (!QFileInfo(path).isFile()) return false;
    const auto pack = OpenPackAt(path);
    if (!pack) return false;
    if (fileName == QLatin1String(kDeckLibraryA)) return WholeDeckIn(*pack, 1, 31);
    // The second library passes with either a whole deck of styles 32 to 39 or a complete back
    // set.
    if (fileName == QLatin1String(kDeckLibraryB))
        return WholeDeckIn(*pack, 32, 39) || WholeBackSetIn(*pack);
    if (fileName == QLatin1String(kDeckLibraryC)) return WholeDeckIn(*pack, 40, kMaxCardStyle);
    if (fileName == QLatin1String(kBackgroundLibrary)) return BackgroundIn(*pack);
    if (fileName == QLatin1String(kGraphicsLibrary)) return pack->Has(QStringLiteral("BGLilu"));
    if (fileName == QLatin1String(kVoiceLibrary)) return CardNamesIn(*pack);
    // The calendar and the radio logos: any picture the pack holds is drawn where it fits.
    return pack->Count() > 0;
}

PackDownload::PackDownload(QString fileName, QString address, QString folder, QObject* parent)
    : QObject(parent), fileName_(std::move(fileName)), address_(std::move(address)),
      folder_(std::move(folder)) {}

PackDownload::~PackDownload() {
    // The progress callback then returns false, so the join below need not wait for the whole
    // transfer.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void PackDownload::Start() {
    // A second call does nothing while the thread object exists, so each PackDownload runs at most
    // once.
    if (worker_.joinable()) return;
    worker_ = std::thread([this] {
        const bool installed = Run();
        // Finished is emitted from the worker thread.
        emit Finished(installed);
    });
}

bool PackDownload::Run() {
    QDir().mkpath(folder_);
    RemoveParts(folder_, fileName_);
    QTemporaryFile part(
        QDir(folder_).filePath(QLatin1Char('.') + fileName_ + QStringLiteral(".part-XXXXXX")));
    if (!part.open()) return false;
    const QString partPath = part.fileName();
    part.close(); // written below through its own handle; removed with `part` unless renamed
    qint64 shown = -1;
    const DownloadOutcome outcome =
        DownloadToFile(address_.toStdString(), std::filesystem::path(partPath.toStdString()),
                       kLargestDownload, [this, &shown](std::int64_t done, std::int64_t total) {
                           // A step of 1/200 or 64 KB is enough for the bar; the rest would flood
                           // the queue.
                           const qint64 step = total > 0 ? std::max<qint64>(total / 200, 1) : 65536;
                           // For example, a total of 10,000,000 gives a step of 50,000 bytes; the
                           // first call and the call where done equals total always report.
                           if (shown < 0 || done - shown >= step || done == total) {
                               shown = done;
                               emit Progress(done, total);
                           }
                           return !stop_.load();
                       });
    // A stopped, failed or unusable download leaves the part for QTemporaryFile to remove.
    if (outcome != DownloadOutcome::Done || stop_ || !DownloadUsable(fileName_, partPath))
        return false;
    // rename() replaces the name in one step: the folder never shows half a pack.
    std::error_code error;
    std::filesystem::rename(partPath.toStdString(), QDir(folder_).filePath(fileName_).toStdString(),
                            error);
    if (error) return false;
    // The part now carries the pack's name, so it must not be removed when part goes out of scope.
    part.setAutoRemove(false);
    return true;
}

} // namespace zorvan
