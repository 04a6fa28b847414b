#pragma once
// Records the deals of the table as animated GIF files in "GIFGame": the window is pictured
// every 100 ms while a deal is on, and the frames are written when the deal ends or is left.
#include "storage/gif_recording.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QTimer;
class QWidget;

namespace zorvan {

struct Settings;

class GifRecorder : public QObject {
  public:
    GifRecorder(QWidget* window, const Settings& settings);

    // Recording is asked for and possible: the setting is on and the window is in mode 1.
    bool Wanted() const;
    // Recording a deal right now.
    bool Running() const;
    int Frames() const { return recording_.Frames(); }

    // At the set-up of each deal: an empty recorder, the first picture at once, then a
    // picture every 100 ms.
    void StartRecording();
    // One picture; unchanged pictures are dropped.
    void CaptureFrame();
    // The picture at the end of the deal, which the file always ends with.
    void CaptureFinal();
    // Writes the deal's file under the banner "Creating a GIF..." and empties the recorder,
    // whether the file could be written or not. Returns the file written, or an empty path.
    std::filesystem::path SaveRecording(const std::string& programFolder);

    // Where the banner takes the table's picture from.
    std::function<QImage()> BannerBackground;
    // Told once when a recording could not be written; the table goes on.
    std::function<void(const QString& line1, const QString& line2)> OnFailure;

    QLabel* Banner() const { return banner_; }

  private:
    QImage Grab() const;
    void Take(bool final);
    void ShowBanner();

    QWidget* window_;
    const Settings& settings_;
    QTimer* timer_;
    QLabel* banner_ = nullptr;
    GifRecording recording_;
};

} // namespace zorvan
