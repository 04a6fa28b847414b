/*
 * Records the window as a GIF: while its timer runs, every 100 ms tick grabs the window and adds
 * the frame to recording_. StartRecording clears any earlier frames and starts the timer only when
 * GIFs are wanted in window mode 1. SaveRecording stops the timer, shows a banner while it encodes
 * and writes a file at a free name, and reports a failed write through OnFailure. It clears the
 * recording in every case, so each recording starts afresh.
 */
#include "table/gif_recorder.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/resize_png.h"
#include "storage/gif_file.h"
#include "storage/local_time.h"
#include "storage/settings.h"
#include "table/window_support.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace zorvan {
namespace {

constexpr int kTickMs = 100;
// Banner size in window pixels; ShowBanner centres it with half of each dimension.
constexpr int kBannerW = 175, kBannerH = 40;

} // namespace

GifRecorder::GifRecorder(QWidget* window, const Settings& settings)
    : QObject(window), window_(window), settings_(settings), timer_(new QTimer(this)) {
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { CaptureFrame(); });
}

bool GifRecorder::Wanted() const {
    return settings_.SaveGamesAsGif && settings_.WindowMode == 1;
}

bool GifRecorder::Running() const {
    return timer_->isActive();
}

void GifRecorder::StartRecording() {
    // Cleared even when not wanted, so a stale recording never outlives a start; the first frame
    // is taken at once instead of after the first tick.
    recording_.Clear();
    if (!Wanted()) return;
    timer_->start();
    CaptureFrame();
}

QImage GifRecorder::Grab() const {
    QImage picture;
    QSize size = window_->size();
    // Source 2 grabs the frame's area of the screen. Otherwise, or when there is no screen, the
    // widget itself is grabbed.
    if (settings_.GifSource == 2) {
        // The whole window with its frame, and whatever lies over it on the screen.
        if (QScreen* screen = window_->screen()) {
            const QRect r = window_->frameGeometry();
            picture = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
            size = r.size();
        }
    }
    if (picture.isNull()) picture = window_->grab().toImage();
    // A screen of smaller pixels gives more of them: the recording keeps the window's own size.
    if (!picture.isNull() && picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // RGB32 gives four bytes per pixel, which the PictureView in Take relies on.
    return picture.convertToFormat(QImage::Format_RGB32);
}

void GifRecorder::CaptureFrame() {
    Take(false);
}

void GifRecorder::CaptureFinal() {
    Take(true);
}

void GifRecorder::Take(bool final) {
    // Nothing is taken once the timer has stopped or the setting has been turned off.
    if (!Running() || !settings_.SaveGamesAsGif) return;
    const QImage picture = Grab();
    // The view points into `picture`'s bits, which live until Take returns; the stride is
    // bytesPerLine / 4 pixels.
    const PictureView view{reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                           picture.width(), picture.height(),
                           static_cast<std::size_t>(picture.bytesPerLine() / 4)};
    if (final)
        recording_.CaptureFinal(view, settings_.GifFrameDelay);
    else
        recording_.Capture(view, settings_.GifFrameDelay);
}

void GifRecorder::ShowBanner() {
    // 87.5 and 20 are half the banner's 175 and 40, which centres it in the window.
    const int left = static_cast<int>(std::lround(window_->width() / 2.0 - 87.5));
    const int top = static_cast<int>(std::lround(window_->height() / 2.0 - 20));
    const qreal ratio = window_->devicePixelRatioF();
    QImage picture = DeviceImage(QSize(kBannerW, kBannerH), ratio);
    picture.fill(Qt::black);
    QPainter p(&picture);
    // A black fill is used, or the piece of BannerBackground under the banner when that is set;
    // the bar picture is stretched over it.
    if (BannerBackground)
        DrawImagePart(p, QPoint(0, 0), BannerBackground(), QRect(left, top, kBannerW, kBannerH));
    QImage bar = BuiltinPicture(QStringLiteral("AdvBar3")).convertToFormat(QImage::Format_ARGB32);
    ResizePng(bar, picture.width(), picture.height());
    bar.setDevicePixelRatio(ratio);
    p.drawImage(0, 0, bar);
    p.setFont(RoleFace(settings_, "decor", FontSize(settings_, 20, "serif")));
    p.setPen(QColor(0xFF, 0x00, 0x00));
    CentreText(p, Tr("Creating a GIF..."), 0, kBannerW, 10);
    p.end();
    if (!banner_) banner_ = new QLabel(window_);
    banner_->setGeometry(left, top, kBannerW, kBannerH);
    banner_->setPixmap(QPixmap::fromImage(picture));
    banner_->show();
    banner_->raise();
    // repaint draws the banner at once, so it is visible before the encoding and writing that
    // follow.
    banner_->repaint();
}

std::filesystem::path GifRecorder::SaveRecording(const std::string& programFolder) {
    const bool wasRunning = Running();
    timer_->stop();
    std::filesystem::path written;
    // Saving happens only with the setting on, the timer running at the call and frames present;
    // otherwise nothing is written and the result is empty.
    if (settings_.SaveGamesAsGif && wasRunning && !recording_.Empty()) {
        ShowBanner();
        const std::filesystem::path folder = GifFolder(programFolder);
        const std::string bytes = recording_.Encode();
        const std::filesystem::path file =
            folder.empty() ? std::filesystem::path() : FreeGifPath(folder, GifFileName(LocalNow()));
        if (!file.empty() && WriteGifFile(file, bytes))
            written = file;
        else if (OnFailure)
            OnFailure(
                Tr("Error of disk writing!"),
                QString::fromStdString(
                    (folder.empty() ? std::filesystem::path(programFolder) / "GIFGame" : folder)
                        .string()));
        // The banner is deleted once the write has finished or failed.
        delete banner_;
        banner_ = nullptr;
    }
    recording_.Clear();
    return written;
}

} // namespace zorvan
