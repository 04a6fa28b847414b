/*
 * RadioController ties the radio's saved state, the station list and the stream together, and
 * TRadioWidget draws them. Every change, including each state change the stream reports, ends in
 * Changed, which calls OnChanged so the widget and the dialog redraw. The widget reads the
 * controller's state on each Redraw and passes left clicks to Toggle.
 */
#include "extras/radio.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "storage/file_io.h"
#include "storage/words.h"

#include <QMouseEvent>
#include <QPainter>

#include <filesystem>

namespace zorvan {

RadioController::RadioController(std::string folder) : folder_(std::move(folder)) {
    stream_.OnState = [this](RadioStream::State) { Changed(); };
}

void RadioController::LoadRadio(bool logoPackPresent, bool listFromServer,
                                const std::function<std::optional<std::string>()>& download) {
    namespace fs = std::filesystem;
    fromServer_ = listFromServer;
    std::optional<std::string> list;
    // A failed download gives no list, which makes the radio unusable below; a list that arrives
    // is kept on disk under kServerStationListFile.
    if (listFromServer) {
        list = download ? download() : std::nullopt;
        if (list) WriteFileReplacing(fs::path(folder_) / kServerStationListFile, *list);
    } else {
        list = ReadWholeFile(fs::path(folder_) / kStationListFile);
    }
    // Stops any running stream before the state it plays is replaced.
    stream_.Stop();
    radio_ = logoPackPresent && list ? LoadRadioState(folder_) : DefaultRadio();
    // Set after loading, since a loaded or default state comes with CanUse false.
    radio_.CanUse = logoPackPresent && list.has_value();
    stations_ = list ? ParseStationList(*list) : std::vector<Station>{};
    // Overrides the saved Enabled, so an unusable radio never starts a stream.
    if (!radio_.CanUse) radio_.Enabled = false;
    if (radio_.Enabled) stream_.Play(QString::fromStdString(radio_.URL), radio_.Volume);
    Changed();
}

bool RadioController::Save() const {
    return SaveRadio(radio_, folder_);
}

void RadioController::Toggle() {
    if (!radio_.CanUse) return;
    radio_.Enabled = !radio_.Enabled;
    if (radio_.Enabled)
        stream_.Play(QString::fromStdString(radio_.URL), radio_.Volume);
    else
        stream_.Stop();
    Changed();
}

void RadioController::ChooseCountry(int country) {
    if (country < 0 || country >= kRadioCountryCount) return;
    radio_.KakStations = country;
    Changed();
}

void RadioController::ChooseStation(std::string_view key) {
    // With an unknown key only the logo changes, so the stream restarts on the previous address.
    zorvan::ChooseStation(radio_, stations_, key);
    // Stopping first means that choosing a station restarts it even when it is already playing.
    stream_.Stop();
    if (radio_.Enabled) stream_.Play(QString::fromStdString(radio_.URL), radio_.Volume);
    Changed();
}

void RadioController::VolumeUp() {
    radio_.Volume = RadioVolumeUp(radio_.Volume);
    stream_.SetVolume(radio_.Volume);
    Changed();
}

void RadioController::VolumeDown() {
    radio_.Volume = RadioVolumeDown(radio_.Volume);
    stream_.SetVolume(radio_.Volume);
    Changed();
}

void RadioController::Changed() {
    if (OnChanged) OnChanged();
}

TRadioWidget::TRadioWidget(RadioController& radio, QWidget* parent)
    : QWidget(parent), radio_(radio) {
    setFixedSize(220, 125);
    setCursor(Qt::PointingHandCursor);
}

void TRadioWidget::Redraw(const QImage& background) {
    background_ = background;
    const qreal ratio = devicePixelRatioF();
    // The face is built at the screen's pixel ratio so the pictures stay sharp.
    face_ = DeviceImage(size(), ratio, QImage::Format_ARGB32_Premultiplied);
    face_.fill(QColor(0x00, 0x80, 0x00));
    QPainter p(&face_);
    if (!background_.isNull()) p.drawImage(0, 0, background_);
    p.drawImage(0, 71, BuiltinPicture(QStringLiteral("GPolkaNw"), ratio));
    p.drawImage(37, 6, BuiltinPicture(QStringLiteral("GRadioA"), ratio));
    const TRadio& r = radio_.State();
    // Drawn over the radio set as its state light: the B picture when the radio is unusable, G
    // when it is on, R when it is off.
    p.drawImage(37, 6,
                BuiltinPicture(!r.CanUse   ? QStringLiteral("GRadioB")
                               : r.Enabled ? QStringLiteral("GRadioG")
                                           : QStringLiteral("GRadioR"),
                               ratio));
    setToolTip(QString::fromStdString(std::string(Word(W::VelInternetRadio)) + ": " + r.Name));
    update();
}

void TRadioWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, face_);
}

// The right button is the radio's own: the window's pop-up menu does not open over it.
void TRadioWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void TRadioWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Any button, left or right, only reports that the radio is unavailable.
    if (!radio_.State().CanUse) {
        if (OnUnavailable) OnUnavailable();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        radio_.Toggle();
        // Redrawn with the kept background so the state light follows the toggle at once.
        Redraw(background_);
    } else if (event->button() == Qt::RightButton && OnDialog) {
        OnDialog();
    }
}

} // namespace zorvan
