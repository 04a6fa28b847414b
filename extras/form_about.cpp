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

TFormAbout::TFormAbout(Settings& settings, const AboutLinks& links, QWidget* parent)
    : TDialogFrame(settings, AboutDesign(), parent),
      OpenLink([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      Notice([](const QString& text) { ShowNotice(text); }), animTimer_(new QTimer(this)) {
    setWindowTitle(Tr(W::About));
    setFixedSize(440, 425);
    const auto picture = [this](QRect r, QImage image) {
        auto* label = new QLabel(this);
        label->setGeometry(r);
        QImage shown = BackgroundUnder(r);
        QPainter p(&shown);
        p.drawImage(0, 0, image);
        p.end();
        label->setPixmap(QPixmap::fromImage(shown));
        return label;
    };
    const qreal ratio = devicePixelRatioF();
    Image1 = picture(QRect(10, 10, 48, 48), BuiltinPicture(QStringLiteral("GIcon48"), ratio));
    ImageCap =
        picture(QRect(66, 14, 244, 40),
                SizedForDevice(BuiltinPicture(QStringLiteral("Cap") + FrameLanguageCode(settings)),
                               QSize(244, 40), ratio));
    Image3 = picture(QRect(366, 4, 64, 64), BuiltinPicture(QStringLiteral("Logo"), ratio));
    Image2 = picture(QRect(10, 72, 170, 210), BuiltinPicture(QStringLiteral("Portrait")));
    anim1_ = StripFrames(BuiltinPicture(QStringLiteral("GAbout1"), ratio), QSize(48, 48));
    anim2_ = StripFrames(BuiltinPicture(QStringLiteral("GAbout2"), ratio), QSize(48, 48));
    RxGIFAn1 = picture(QRect(30, 300, 48, 48), anim1_.empty() ? QImage() : anim1_[0]);
    RxGIFAn2 = picture(QRect(112, 300, 48, 48), anim2_.empty() ? QImage() : anim2_[0]);

    const QFont font = RoleFont(settings, "serif", 16);
    // On the purple background the labels take the design's text colour; on the light panel
    // of the links they keep their own.
    const auto text = [&](QRect r, const QString& words, QColor grey, bool wrap = false) {
        auto* label = new QLabel(this);
        label->setGeometry(r);
        label->setWordWrap(wrap);
        Colour(label, Purple() && r.y() < kLinkPanelTop ? PurpleTextColour() : grey);
        if (wrap)
            FitLabelInBox(label, words, font);
        else
            FitLabel(label, words, font);
        return label;
    };
    const QColor teal(0x00, 0x80, 0x80), purple(0x80, 0x00, 0x80);
    constexpr int x = 190, w = 240;
    Label2 = text(QRect(x, 76, w, 20), QString::fromLatin1(kVersion), QColor(Qt::blue));
    Label3 = text(QRect(x, 96, w, 20), Tr(W::ReleaseDate), QColor(Qt::red));
    Label4 = text(QRect(x, 116, w, 20), Tr(W::AuthorsTown), QColor(0x00, 0x00, 0x80));
    LabelPhp1 = text(QRect(x, 144, w, 20), Tr(W::ProgrammingPhp), teal);
    LabelPhp2 = text(QRect(x, 164, w, 20), Tr(W::IntroCredit), purple);
    Label7 = text(QRect(x, 190, w, 20), Tr(W::AuthorOfIdea), teal);
    Label8 = text(QRect(x, 210, w, 20), Tr(W::Unknown), purple);
    Label9 = text(QRect(x, 236, w, 20), Tr(W::SeparateThanks), teal);
    Label10 = text(QRect(x, 256, w, 58), Tr(W::Thanks), purple, true);
    Label10->setToolTip(Tr(W::MoreInHelp));

    Panel = new QWidget(this);
    Panel->setGeometry(x - 4, kLinkPanelTop, w + 4, 82);
    Panel->setAutoFillBackground(true);
    QPalette panel = Panel->palette();
    panel.setColor(QPalette::Window,
                   Purple() ? QColor(0xF0, 0xD2, 0xFF) : QColor(0xF0, 0xF0, 0xF0));
    Panel->setPalette(panel);
    Panel->lower();
    Label11 = text(QRect(x, 318, w, 20), Tr(W::OfficialSite), teal);
    std::mt19937 rng(std::random_device{}());
    const QString site = links.sites[std::uniform_int_distribution<int>(0, 1)(rng)];
    LabelSite = text(QRect(x, 338, w, 20), site, QColor(Qt::blue));
    Label12 = text(QRect(x, 358, w, 20), Tr(W::EmailAbout), teal);
    LabelMail = text(QRect(x, 378, w, 20), links.mail, QColor(Qt::blue));
    for (QLabel* link : {LabelSite, LabelMail}) {
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    LabelSite->setProperty("address", site);
    LabelMail->setProperty("address", links.mail);

    Button1 = MakeOk(QRect(10, 378, 170, 32), 20);
    if (settings.GifAnimationOn && !anim1_.empty()) {
        connect(animTimer_, &QTimer::timeout, this, &TFormAbout::StepAnimations);
        animTimer_->start(100);
    }
    connect(this, &QDialog::finished, animTimer_, &QTimer::stop);
}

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
        return true;
    }
    return TDialogFrame::eventFilter(watched, event);
}

void ShowAbout(Settings& settings, const AboutLinks& links, QWidget* parent) {
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    TFormAbout dialog(settings, links, parent);
    dialog.exec();
}

} // namespace zorvan
