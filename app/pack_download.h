#pragma once
// The download of an optional library from the club server: fetched on a worker thread into a
// temporary file of the pack folder, checked, and renamed into place, so that a failed, refused
// or cut download leaves the folder exactly as it was and a good one is found at once.
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

namespace zorvan {

// The folder a download installs into: the parent of the program folder (the folder the
// family's games share), or the first pack folder a test or second installation set.
QString PackInstallFolder();

// Whether a downloaded file is what its library must be: a pack that opens and holds the names
// the program reads from it (a whole deck style or back set, a background in both sizes, the
// purple design's background, a language's card names ...); the station list must hold stations.
bool DownloadUsable(const QString& fileName, const QString& path);

class PackDownload : public QObject {
    Q_OBJECT
  public:
    // `fileName` is the library's file name ("VelCards06A.dll"), fetched from `address`.
    PackDownload(QString fileName, QString address, QString folder, QObject* parent = nullptr);
    // Stops the transfer and waits for the worker; nothing is installed then.
    ~PackDownload() override;

    void Start();
    const QString& FileName() const { return fileName_; }

  signals:
    // From the worker thread, queued to the receiver: bytes so far and the size (0 unknown).
    void Progress(qint64 done, qint64 total);
    void Finished(bool installed);

  private:
    bool Run();

    QString fileName_;
    QString address_;
    QString folder_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace zorvan
