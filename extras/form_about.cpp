/*
 * Builds the modal About dialog on the frame design whose background is GFormAbout. The dialog
 * holds the icon, caption, logo and portrait pictures, two small animations, the credit lines, a
 * light panel with the site and mail links, and an OK button. Each picture and animation frame is
 * painted over the background under its label, and each text label is fitted to its box in the
 * serif role font. The links are plain labels: the dialog filters their mouse releases and hands
 * the stored address to OpenLink, falling back to Notice when mail cannot be opened. ShowAbout
 * plays the opening sound and runs the dialog until it closes.
 */
#include "extras/form_about.h"

#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/sound_player.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <random>

namespace zorvan {
namespace {

constexpr const char* kVersion = "V 5.7f";
// Labels whose box starts at or below this y sit on the links panel, so Text leaves them their own
// colour even in the purple design.
constexpr int kLinkPanelTop = 316;

FrameDesign AboutDesign() {
    FrameDesign d;
    d.background = QStringLiteral("GFormAbout");
    return d;
}

void Colour(QLabel* label, QColor colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// OpenLink and Notice default to the desktop URL handler and the kit's notice. They are public
// members, so they can be replaced before a click.
TFormAbout::TFormAbout(Settings& settings, const AboutLinks& links, QWidget* parent)
    : TDialogFrame(settings, AboutDesign(), parent),
      OpenLink([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      Notice([](const QString& text) { ShowNotice(text); }), animTimer_(new QTimer(this)) {
    setWindowTitle(Tr(W::About));
    setFixedSize(440, 425);
    BuildPictures();
    BuildCredits();
    BuildLinks(links);
    Button1 = MakeOk(QRect(10, 378, 170, 32), 20);
    // The pictures must be built before this check. It starts the 100 ms timer only when animation
    // is switched on and the first strip gave frames.
    if (settings.GifAnimationOn && !anim1_.empty()) {
        connect(animTimer_, &QTimer::timeout, this, &TFormAbout::StepAnimations);
        animTimer_->start(100);
    }
    // Stopping on finished ensures no animation step runs after the dialog closes.
    connect(this, &QDialog::finished, animTimer_, &QTimer::stop);
}

// The image is drawn unscaled at the top left of a copy of the background under r, so its
// transparent parts show the design rather than the label's own fill.
QLabel* TFormAbout::Picture(QRect r, const QImage& image) {
    auto* label = new QLabel(this);
    label->setGeometry(r);
    QImage shown = BackgroundUnder(r);
    QPainter p(&shown);
    p.drawImage(0, 0, image);
    p.end();
    label->setPixmap(QPixmap::fromImage(shown));
    return label;
}

// On the purple background the labels take the design's text colour; on the light panel of
// the links they keep their own.
QLabel* TFormAbout::Text(QRect r, const QString& words, QColor grey, bool wrap) {
    const QFont font = RoleFont(Options(), "serif", 16);
    auto* label = new QLabel(this);
    label->setGeometry(r);
    label->setWordWrap(wrap);
    // For example, Label2 at y 76 takes PurpleTextColour in the purple design, while Label11 at y
    // 318 keeps its teal.
    Colour(label, Purple() && r.y() < kLinkPanelTop ? PurpleTextColour() : grey);
    if (wrap)
        FitLabelInBox(label, words, font);
    else
        FitLabel(label, words, font);
    return label;
}

void TFormAbout::BuildPictures() {
    // The device pixel ratio goes to every picture load except the portrait's.
    const qreal ratio = devicePixelRatioF();
    Image1 = Picture(QRect(10, 10, 48, 48), BuiltinPicture(QStringLiteral("GIcon48"), ratio));
    ImageCap =
        Picture(QRect(66, 14, 244, 40),
                SizedForDevice(BuiltinPicture(QStringLiteral("Cap") + FrameLanguageCode(Options())),
                               QSize(244, 40), ratio));
    Image3 = Picture(QRect(366, 4, 64, 64), BuiltinPicture(QStringLiteral("Logo"), ratio));
    Image2 = Picture(QRect(10, 72, 170, 210), BuiltinPicture(QStringLiteral("Portrait")));
    anim1_ = StripFrames(BuiltinPicture(QStringLiteral("GAbout1"), ratio), QSize(48, 48));
    anim2_ = StripFrames(BuiltinPicture(QStringLiteral("GAbout2"), ratio), QSize(48, 48));
    // An empty strip leaves its label showing only the background, and StepAnimations skips that
    // label.
    RxGIFAn1 = Picture(QRect(30, 300, 48, 48), anim1_.empty() ? QImage() : anim1_[0]);
    RxGIFAn2 = Picture(QRect(112, 300, 48, 48), anim2_.empty() ? QImage() : anim2_[0]);
}

void TFormAbout::BuildCredits() {
    const QColor teal(0x00, 0x80, 0x80), purple(0x80, 0x00, 0x80);
    Label2 =
        Text(QRect(kTextX, 76, kTextWidth, 20), QString::fromLatin1(kVersion), QColor(Qt::blue));
    Label3 = Text(QRect(kTextX, 96, kTextWidth, 20), Tr(W::ReleaseDate), QColor(Qt::red));
    Label4 = Text(QRect(kTextX, 116, kTextWidth, 20), Tr(W::AuthorsTown), QColor(0x00, 0x00, 0x80));
    LabelPhp1 = Text(QRect(kTextX, 144, kTextWidth, 20), Tr(W::ProgrammingPhp), teal);
    LabelPhp2 = Text(QRect(kTextX, 164, kTextWidth, 20), Tr(W::IntroCredit), purple);
    Label7 = Text(QRect(kTextX, 190, kTextWidth, 20), Tr(W::AuthorOfIdea), teal);
    Label8 = Text(QRect(kTextX, 210, kTextWidth, 20), Tr(W::Unknown), purple);
    Label9 = Text(QRect(kTextX, 236, kTextWidth, 20), Tr(W::SeparateThanks), teal);
    Label10 = Text(QRect(kTextX, 256, kTextWidth, 58), Tr(W::Thanks), purple, true);
    Label10->setToolTip(Tr(W::MoreInHelp));
}

// The site (one of the two, by chance) and the mail, on their own light panel.
void TFormAbout::BuildLinks(const AboutLinks& links) {
    const QColor teal(0x00, 0x80, 0x80);
    Panel = new QWidget(this);
    Panel->setGeometry(kTextX - 4, kLinkPanelTop, kTextWidth + 4, 82);
    Panel->setAutoFillBackground(true);
    QPalette panel = Panel->palette();
    panel.setColor(QPalette::Window,
                   Purple() ? QColor(0xF0, 0xD2, 0xFF) : QColor(0xF0, 0xF0, 0xF0));
    Panel->setPalette(panel);
    Panel->lower();
    Label11 = Text(QRect(kTextX, 318, kTextWidth, 20), Tr(W::OfficialSite), teal);
    std::mt19937 rng(std::random_device{}());
    // Each opening picks index 0 or 1 with equal chance, so links.sites needs at least two
    // entries.
    const QString site = links.sites[std::uniform_int_distribution<int>(0, 1)(rng)];
    LabelSite = Text(QRect(kTextX, 338, kTextWidth, 20), site, QColor(Qt::blue));
    Label12 = Text(QRect(kTextX, 358, kTextWidth, 20), Tr(W::EmailAbout), teal);
    LabelMail = Text(QRect(kTextX, 378, kTextWidth, 20), links.mail, QColor(Qt::blue));
    for (QLabel* link : {LabelSite, LabelMail}) {
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    // eventFilter reads the address back from this property when the link is clicked.
    LabelSite->setProperty("address", site);
    LabelMail->setProperty("address", links.mail);
}

// frame_ grows by one each tick, and each strip takes it modulo its own length, so strips of
// different lengths cycle on their own; at frame_ 7 a three-frame strip shows its frame 1. Each
// frame is painted on a fresh copy of the background, so earlier frames never show through.
void TFormAbout::StepAnimations() {
    ++frame_;
    const auto show = [this](QLabel* label, const std::vector<QImage>& frames) {
        if (frames.empty()) return;
        QImage shown = BackgroundUnder(label->geometry());
        QPainter p(&shown);
        p.drawImage(0, 0, frames[static_cast<size_t>(frame_) % frames.size()]);
        p.end();
        label->setPixmap(QPixmap::fromImage(shown));
    };
    show(RxGIFAn1, anim1_);
    show(RxGIFAn2, anim2_);
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == LabelSite || watched == LabelMail) &&
        event->type() == QEvent::MouseButtonRelease) {
        const QString address = watched->property("address").toString();
        if (watched == LabelSite) {
            OpenLink(QUrl(address));
        } else if (!OpenLink(QUrl(QStringLiteral("mailto:") + address))) {
            Notice(Tr(W::AutoMethodFailed));
        }
        // Returning true consumes the release, and every other event goes on to the base filter.
        return true;
    }
    return TDialogFrame::eventFilter(watched, event);
}

void ShowAbout(Settings& settings, const AboutLinks& links, QWidget* parent) {
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    // The dialog lives on the stack: exec blocks until it closes, and the dialog is destroyed on
    // return.
    TFormAbout dialog(settings, links, parent);
    dialog.exec();
}

} // namespace zorvan
