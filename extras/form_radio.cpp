/*
 * Builds the radio dialog over a RadioController, which keeps the state (country index, station
 * name, logo resource, on or off, volume); the dialog reads that state and forwards each user
 * action to it. A country change refills the station list. A station choice, the switch and the
 * volume buttons each call the controller and then Redraw, which repaints the switch, the volume
 * display and the logo from the picture callback. keys_ holds the station keys in row order, so a
 * list row maps back to its key.
 */
#include "extras/form_radio.h"

#include "extras/radio.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace zorvan {
namespace {

// The flag pictures of the system's flag set, by ISO code.
QIcon Flag(const char* iso) {
    return QIcon(QStringLiteral("/usr/share/flags/countries/16x11/%1.png").arg(QLatin1String(iso)));
}

// The controls stand under the frame's header and stripe.
int ControlsTop(int stripeTop) {
    // A 12-pixel gap below the panel top.
    return stripeTop + 12;
}

// The caption is 330 by 64, the ribbon is shifted 25 pixels right and the overlay by (5, -5).
FrameDesign RadioDesign(const Settings& s) {
    const QString language = FrameLanguageCode(s);
    FrameDesign d;
    d.header = QRect(5, 0, 330, 48);
    d.headerHeights[0] = 48;
    d.headerHeights[1] = 64;
    d.headerHeights[2] = 90;
    d.skinHeader = QStringLiteral("Radio") + language;
    d.caption = QStringLiteral("GCap300");
    d.captionSize = QSize(330, 64);
    d.title = Tr(W::Radio).toUpper();
    d.ribbon = QStringLiteral("GLenta280x090");
    d.ribbonAt = QPoint(25, 0);
    d.ribbonOverlay = QStringLiteral("GFormRadio") + language;
    d.overlayAt = QPoint(5, -5);
    d.panelTops[0] = 55;
    d.panelTops[1] = 70;
    d.panelTops[2] = 95;
    d.background = QStringLiteral("GFormRadio");
    return d;
}

} // namespace

TFormRadio::TFormRadio(Settings& settings, RadioController& radio, RadioPictures pictures,
                       QWidget* parent)
    : TDialogFrame(settings, RadioDesign(settings), parent), radio_(radio),
      pictures_(std::move(pictures)) {
    setWindowTitle(Tr(W::VelInternetRadio));
    // The purple background carries its own title; the grey designs have the frame's header.
    const int top = Purple() ? 10 : ControlsTop(RadioDesign(settings).panelTops[Style() - 1]);
    setFixedSize(340, 320);
    if (!Purple()) PaintGreyHeader(); // the stripe needs the final width
    // Two columns under the header whatever its height: the lists and Ok on the left, the
    // switch, the logo and the volume on the right.
    const int bottom = 320 - 6;
    CountryList = new QComboBox(this);
    CountryList->setGeometry(10, top, 170, 24);
    for (const RadioCountry& c : kRadioCountries)
        CountryList->addItem(Flag(c.iso), QString::fromLatin1(c.name));
    StationList = new QListWidget(this);
    // The list runs from top + 30 down to 42 above bottom, which leaves the 36-high Ok button and
    // a 6-pixel gap; with top 82 the list covers 112..272, 160 pixels high.
    StationList->setGeometry(10, top + 30, 170, bottom - 42 - (top + 30));
    Switch = new QLabel(this);
    Switch->setGeometry(190, top, 140, 40);
    Switch->setCursor(Qt::PointingHandCursor);
    Switch->installEventFilter(this);
    Logo = new QLabel(this);
    Logo->setGeometry(190, top + 44, 140, 110);
    VolumeDisplay = new QLabel(this);
    VolumeDisplay->setGeometry(220, top + 158, 80, 50);
    ButtonMinus = DialogButton(Options(), QStringLiteral("-"), this);
    ButtonMinus->setGeometry(190, top + 169, 28, 28);
    ButtonPlus = DialogButton(Options(), QStringLiteral("+"), this);
    ButtonPlus->setGeometry(302, top + 169, 28, 28);
    // Ok closes the dialog; the radio keeps playing.
    ButtonOk = MakeOk(QRect(10, bottom - 36, 170, 36), 20);

    // The index is set before the connection is made, so the initial selection does not call
    // ChooseCountry.
    CountryList->setCurrentIndex(radio_.State().KakStations);
    // The controller changes country first, because FillStations reads the new country from its
    // state.
    connect(CountryList, &QComboBox::currentIndexChanged, this, [this](int index) {
        radio_.ChooseCountry(index);
        FillStations();
    });
    connect(StationList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Ignores the -1 that an empty list reports and any row without a key.
        if (row < 0 || row >= static_cast<int>(keys_.size())) return;
        // Choosing the station that is already current does not ask the controller again.
        if (radio_.State().Name == StationList->item(row)->text().toStdString()) return;
        radio_.ChooseStation(keys_[static_cast<size_t>(row)]);
        StationList->setToolTip(QString::fromStdString(radio_.State().Name));
        Redraw();
    });
    connect(ButtonPlus, &QPushButton::clicked, this, [this] {
        radio_.VolumeUp();
        Redraw();
    });
    connect(ButtonMinus, &QPushButton::clicked, this, [this] {
        radio_.VolumeDown();
        Redraw();
    });
    FillStations();
    Redraw();
}

// Signals are blocked so that clear() and setCurrentRow do not fire currentRowChanged and choose a
// station again; rows and keys_ grow together and stay parallel.
void TFormRadio::FillStations() {
    const QSignalBlocker quiet(StationList);
    StationList->clear();
    keys_.clear();
    const int country = radio_.State().KakStations;
    const QIcon flag = Flag(kRadioCountries[static_cast<size_t>(country)].iso);
    for (const Station* s : StationsOf(radio_.Stations(), country)) {
        StationList->addItem(new QListWidgetItem(flag, QString::fromStdString(s->name)));
        keys_.push_back(s->key);
        // Selects the row of the current station by name, silently because of the blocker.
        if (s->name == radio_.State().Name) StationList->setCurrentRow(StationList->count() - 1);
    }
}

QString TFormRadio::SwitchPicture() const {
    return radio_.State().Enabled ? QStringLiteral("RRADIO_MAING") : QStringLiteral("RRADIO_MAINR");
}

QString TFormRadio::VolumePicture() const {
    // Two digits padded with zero: step 3 gives "RRADIO_VOLUME03".
    return QStringLiteral("RRADIO_VOLUME%1")
        .arg(VolumeStep(radio_.State().Volume), 2, 10, QChar('0'));
}

// The logo is composed on a transparent image the size of the label: the frame picture at the
// origin, then the station's logo at (15,15). When the pack lacks the station's resource the
// picture is null, and kUnknownStationLogo is drawn in its place.
void TFormRadio::Redraw() {
    Switch->setPixmap(QPixmap::fromImage(pictures_(SwitchPicture())));
    VolumeDisplay->setPixmap(QPixmap::fromImage(pictures_(VolumePicture())));
    QImage logo(Logo->size(), QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.drawImage(0, 0, pictures_(QStringLiteral("RRADIO_RAMKA")));
    QImage station = pictures_(QString::fromStdString(radio_.State().Resurs));
    if (station.isNull()) station = pictures_(QString::fromLatin1(kUnknownStationLogo));
    p.drawImage(15, 15, station);
    p.end();
    Logo->setPixmap(QPixmap::fromImage(logo));
}

bool TFormRadio::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Switch && event->type() == QEvent::MouseButtonRelease) {
        radio_.Toggle();
        Redraw();
        // Returning true consumes the release, so the base filter never sees it.
        return true;
    }
    return TDialogFrame::eventFilter(watched, event);
}

} // namespace zorvan
