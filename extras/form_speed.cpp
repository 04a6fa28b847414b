/*
 * Builds the flight speed dialog: a slider 1..6 with a digit label under each tick, a prompt and,
 * in the grey designs, a picture. Layout is fixed by hand for the purple background and taken from
 * kGrey by header style otherwise. Each slider move writes the speed into the settings and retimes
 * the frame's icon timer, so the animated icon's pace follows the speed. There is no cancel, and
 * closing the dialog only ends exec.
 */
#include "extras/form_speed.h"

#include "extras/adv_document.h"
#include "kit/builtin_resources.h"
#include "kit/font_roles.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>

namespace zorvan {
namespace {

// The controls' tops in each grey header style.
struct SpeedPlaces {
    // client is the dialog height; the others are the tops of the picture, the prompt, the slider,
    // the row of digits and the Ok button.
    int client, image, label, slider, digits, ok;
};
// Indexed by Style() - 1; everything moves down as the header grows, so style 3 puts the slider at
// 155 in a dialog 295 high.
constexpr SpeedPlaces kGrey[3] = {
    {260, 70, 80, 120, 160, 205}, {275, 85, 95, 135, 175, 220}, {295, 105, 115, 155, 195, 240}};

FrameDesign SpeedDesign(const Settings& s) {
    const QString language = FrameLanguageCode(s);
    FrameDesign d;
    d.header = QRect(5, 0, 300, 48);
    d.headerHeights[0] = 48;
    d.headerHeights[1] = 64;
    d.headerHeights[2] = 90;
    d.skinHeader = QStringLiteral("Speed") + language;
    d.caption = QStringLiteral("GCap300");
    d.title = Tr(W::Speed).toUpper();
    d.ribbon = QStringLiteral("GLenta280x090");
    d.ribbonAt = QPoint(10, 0);
    d.ribbonOverlay = QStringLiteral("GFormSpeed") + language;
    d.overlayAt = QPoint(-20, -5);
    d.panelTops[0] = 55;
    d.panelTops[1] = 70;
    d.panelTops[2] = 95;
    d.background = QStringLiteral("GFormSpeed");
    d.overlay = QStringLiteral("GFormSpeed") + language;
    d.iconStrip = QStringLiteral("GIcon48Speed");
    d.iconFrames = 10;
    d.icons = {QPoint(55, 138)};
    // The icon starts at the pace of the stored speed, through the same function the slider uses
    // later.
    d.iconMs = SpeedIconTickMs(s.FlightSpeed);
    return d;
}

} // namespace

TFormSpeed::TFormSpeed(Settings& settings, QWidget* parent)
    : TDialogFrame(settings, SpeedDesign(settings), parent) {
    setWindowTitle(Tr(W::ChoiceOfSpeed));
    Image1 = new QLabel(this);
    Label0 = new QLabel(this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    // Six positions match the six digit labels; a page step of 1 makes a click on the groove move
    // one position.
    TrackBar1->setRange(1, 6);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    const QFont serif = RoleFont(settings, "serif", 20, true);
    Label0->setFont(serif);
    for (int k = 0; k < 6; ++k) {
        Digits[k] = new QLabel(QString::number(k + 1), this);
        Digits[k]->setFont(serif);
    }
    // The colour goes into the WindowText role, the one labels draw their text with.
    const QColor text = Purple() ? PurpleTextColour() : QColor(Qt::black);
    for (QLabel* l : {Label0, Digits[0], Digits[1], Digits[2], Digits[3], Digits[4], Digits[5]}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, text);
        l->setPalette(pal);
    }

    if (Purple()) {
        setFixedSize(340, 280);
        Image1->hide();
        Label0->setGeometry(159, 120, 175, 40);
        TrackBar1->setGeometry(158, 164, 150, 28);
        // Positions set by hand under the slider's ticks, about 25 pixels apart.
        constexpr int kDigitX[6] = {162, 187, 212, 236, 260, 285};
        for (int k = 0; k < 6; ++k)
            Digits[k]->setGeometry(kDigitX[k], 195, 22, 26);
        Button1 = MakeOk(QRect(10, 225, 320, 45), 20);
    } else {
        const SpeedPlaces& at = kGrey[Style() - 1];
        setFixedSize(310, at.client);
        PaintGreyHeader(); // the stripe needs the final width
        Image1->setGeometry(10, at.image, 128, 128);
        Image1->setPixmap(QPixmap::fromImage(BuiltinPicture(QStringLiteral("GSpeed128"))));
        Label0->setGeometry(140, at.label, 165, 40);
        TrackBar1->setGeometry(140, at.slider, 160, 28);
        // 145 + 25k puts the digits at 145, 170, ... 270.
        for (int k = 0; k < 6; ++k)
            Digits[k]->setGeometry(145 + 25 * k, at.digits, 22, 26);
        Button1 = MakeOk(QRect(5, at.ok, 300, 45), 20);
    }
    Label0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitLabel(Label0, Tr(W::SelectFlightSpeed), serif, 2);
    TrackBar1->setCursor(Qt::PointingHandCursor);
    // Clamping shows a stored speed outside 1..6 at the nearest end; the value is set before the
    // connection, so this does not write back to the settings.
    TrackBar1->setValue(std::clamp(settings.FlightSpeed, 1, 6));
    // No cancel: the speed is taken at once, and the icon follows it.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        // The settings change at once, which is why no cancel is offered.
        Options().FlightSpeed = v;
        Timer48->setInterval(SpeedIconTickMs(v));
    });
}

void ShowSpeedDialog(Settings& settings, QWidget* parent) {
    TFormSpeed dialog(settings, parent);
    dialog.exec();
}

} // namespace zorvan
