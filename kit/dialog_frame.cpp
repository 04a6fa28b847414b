/*
 * Supplies the shared frame of the secondary dialogs and the small visual effects they use.
 * TDialogFrame chooses between a purple look and a grey look. The purple look is painted from the
 * graphics library's background, overlay and animated icon strip; the grey look has a header in
 * one of three styles. A missing library picture switches the shared settings to the grey style-2
 * header for later dialogs. The Fit helpers shrink or elide text and record each cut text in cut_,
 * while free functions paint shadowed text, play a cursor firework, and place and show balloons
 * that stay on screen.
 */
#include "kit/dialog_frame.h"

#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/dialog_button.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/paint_util.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace zorvan {
namespace {

const QColor kButtonFace(0xF0, 0xF0, 0xF0);
const QColor kPurpleText(0xC8, 0xAF, 0x32);

// An empty name asks for nothing; a library that does not open, or lacks the picture, gives a null
// image.
QImage PackPicture(const QString& name) {
    if (name.isEmpty()) return {};
    const auto pack = OpenPack(QString::fromLatin1(kGraphicsLibrary));
    return pack ? pack->Picture(name) : QImage();
}

// The graphics library is gone: this run goes on grey with the aristocratic header.
void FallBackToGrey(Settings& s) {
    s.AuxWindowCustom = false;
    s.AuxWindowStyle = 2;
}

// A function-local static holds the hook set by SetFrameNotice; while it is empty, notices go to
// ShowNotice.
std::function<void(const QString&)>& FrameNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

} // namespace

QColor PurpleTextColour() {
    return kPurpleText;
}

QString FrameLanguageCode(const Settings& settings) {
    return Utf8Text(PictureLanguageCode(settings.Language));
}

void SetFrameNotice(std::function<void(const QString&)> notice) {
    FrameNotice() = std::move(notice);
}

QColor ShadowColour(QColor c) {
    // Each channel goes through DivRoundHalfEven with 2, giving the shade that ShadowText draws
    // one pixel down and right of the text.
    const auto half = [](int v) { return static_cast<int>(DivRoundHalfEven(v, 2)); };
    return QColor(half(c.red()), half(c.green()), half(c.blue()));
}

void ShadowText(QPainter& p, const QString& text, int x0, int x1, char mode, QColor colour, int y) {
    const auto write = [&](int shift, QColor c) {
        p.setPen(c);
        const int width = p.fontMetrics().horizontalAdvance(text);
        const int base = y + shift + p.fontMetrics().ascent();
        // 'c' centres the text between x0 and x1, 'r' puts the text's end on x1, and any other
        // mode starts it at x0.
        if (mode == 'c')
            CentreText(p, text, x0 + shift, x1 + shift, y + shift);
        else if (mode == 'r')
            p.drawText(x1 + shift - width, base, text);
        else
            p.drawText(x0 + shift, base, text);
    };
    // The shadow is drawn first, so the text in its own colour lands on top of it.
    write(1, ShadowColour(colour));
    write(0, colour);
}

QImage DialogIconFrame(const QImage& background, const QImage& strip, int frames, int& counter,
                       QPoint at) {
    // counter runs from 1 to frames and wraps: with 4 frames it goes 1,2,3,4,1. A frame count
    // under 1 counts as 1, which keeps counter at 1.
    counter = counter + 1 > std::max(frames, 1) ? 1 : counter + 1;
    QImage icon(48, 48, QImage::Format_RGB32);
    icon.fill(Qt::black);
    QPainter p(&icon);
    // The background under the icon's place goes in first; the strip is then shifted so that frame
    // counter, each frame 48 pixels wide, fills the 48x48 icon.
    p.drawImage(-at.x(), -at.y(), background);
    p.drawImage(-(counter - 1) * 48, 0, strip);
    return icon;
}

TDialogFrame::TDialogFrame(Settings& settings, const FrameDesign& design, QWidget* parent)
    : QDialog(parent), Image0(new QLabel(this)), Panel1(new QLabel(this)),
      Timer48(new QTimer(this)), settings_(settings), design_(design) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A dialog without a purple background is grey in either design.
    if (settings_.AuxWindowCustom && !design_.background.isEmpty()) {
        // A background missing from the library switches this run's settings to grey. This dialog
        // goes grey too, since look_.purple needs a background.
        background_ = PackPicture(design_.background);
        if (background_.isNull()) {
            FallBackToGrey(settings_);
        } else {
            overlay_ = PackPicture(design_.overlay);
            strip_ = PackPicture(design_.iconStrip);
        }
    }
    look_.purple = settings_.AuxWindowCustom && !background_.isNull();
    // Styles outside 1 to 3 are clamped, because headerHeights and panelTops are indexed by style
    // - 1.
    look_.style = std::clamp(settings_.AuxWindowStyle, 1, 3);
    setCursor(Qt::ArrowCursor);
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00));
    Panel1->setPalette(red);
    QPalette form = palette();
    form.setColor(QPalette::Window, look_.purple ? QColor(Qt::black) : kButtonFace);
    setPalette(form);
    setAutoFillBackground(true);
    if (look_.purple) {
        Image0->hide();
        Panel1->hide();
        // The timeout handler always steps and repaints, but the timer starts only when there is a
        // strip and at least one icon place.
        Timer48->setInterval(design_.iconMs);
        connect(Timer48, &QTimer::timeout, this, [this] {
            StepIcons();
            update();
        });
        if (!strip_.isNull() && !design_.icons.empty()) {
            // One step before starting gives the icons their first frame before the first paint.
            StepIcons();
            Timer48->start();
        }
    } else {
        PaintGreyHeader();
    }
}

void TDialogFrame::PaintGreyHeader() {
    // A dialog without a header (the about box) has nothing here to lay out or miss.
    if (design_.header.isEmpty()) {
        Image0->hide();
        Panel1->hide();
        return;
    }
    const int style = look_.style;
    QRect r = design_.header;
    // The header's height depends on the style; its width and place come from the design.
    r.setHeight(design_.headerHeights[style - 1]);
    Image0->setGeometry(r);
    // Drawn in the screen's pixels, so the title stays sharp on any screen.
    const qreal ratio = devicePixelRatioF();
    QImage header = DeviceImage(r.size(), ratio);
    header.fill(kButtonFace);
    QPainter p(&header);
    if (style == 1) {
        const QImage skin = PackPicture(design_.skinHeader);
        // skinMissing_ shows the notice only once per dialog, even if the header is painted again.
        if (skin.isNull() && !skinMissing_) {
            skinMissing_ = true;
            // The header stays empty; later dialogs of the run use the style-2 header.
            FallBackToGrey(settings_);
            const QString text = Tr("Can`t find the file") + QStringLiteral(" ") +
                                 QString::fromLatin1(kGraphicsLibrary);
            if (FrameNotice())
                FrameNotice()(text);
            else
                ShowNotice(text);
        } else if (!skin.isNull()) {
            p.drawImage(0, 0, skin);
        }
    } else if (style == 2) {
        p.drawImage(0, 0,
                    SizedForDevice(BuiltinPicture(design_.caption), design_.captionSize, ratio));
        // The caption picture's rounded ends stay clear of the title.
        const FittedText title = Fit(
            design_.title, RoleFont(settings_, "serif", design_.titleFont, true), r.width() - 40);
        p.setFont(title.font);
        ShadowText(p, title.text, 0, r.width(), 'c', QColor(0xFF, 0xFF, 0x00), design_.titleY);
    } else {
        p.drawImage(design_.ribbonAt,
                    SizedForDevice(BuiltinPicture(design_.ribbon), design_.ribbonSize, ratio));
        p.drawImage(design_.overlayAt,
                    SizedForDevice(PackPicture(design_.ribbonOverlay), design_.overlaySize, ratio));
    }
    p.end();
    Image0->setPixmap(QPixmap::fromImage(header));
    Image0->show();
    // A red bar 6 pixels high and 10 narrower than the dialog; a dialog 10 or fewer pixels wide
    // still gets a 1-pixel bar.
    Panel1->setGeometry(5, design_.panelTops[style - 1], std::max(width() - 10, 1), 6);
    Panel1->show();
}

// Gives a copy of what paintEvent draws under r: in the purple look, the background and overlay
// shifted by r's corner; in the grey look, plain button face.
QImage TDialogFrame::BackgroundUnder(const QRect& r) const {
    QImage part = DeviceImage(r.size(), devicePixelRatioF());
    part.fill(look_.purple ? QColor(Qt::black) : kButtonFace);
    if (look_.purple) {
        QPainter p(&part);
        p.drawImage(-r.x(), -r.y(), background_);
        if (!overlay_.isNull()) p.drawImage(-r.x(), -r.y(), overlay_);
    }
    return part;
}

FittedText TDialogFrame::Fit(const QString& text, const QFont& font, int width, int lines) {
    // Elided text is recorded in cut_, whatever the line count.
    FittedText fit = lines > 1 ? FitTwoLines(text, font, width) : FitText(text, font, width);
    if (fit.elided) cut_.push_back(text);
    return fit;
}

void TDialogFrame::FitLabel(QLabel* label, const QString& text, const QFont& font, int lines) {
    const FittedText fit = Fit(text, font, label->width(), lines);
    label->setFont(fit.font);
    label->setText(fit.text);
}

void TDialogFrame::FitLabelInBox(QLabel* label, const QString& text, const QFont& font) {
    const FittedText fit = FitTextInBox(text, font, label->size());
    if (fit.elided) cut_.push_back(text);
    label->setFont(fit.font);
    label->setText(fit.text);
}

TVelCardsButton* TDialogFrame::MakeOk(const QRect& r, int fontSize) {
    auto* ok = new TVelCardsButton(this);
    ok->setText(Tr("Ok"));
    ok->setGeometry(r);
    if (look_.purple)
        StyleButton(settings_, ok, DCards, kPurpleText, QColor(Qt::yellow));
    else
        StyleButton(settings_, ok, DRed, QColor(Qt::white), QColor(Qt::yellow));
    ok->setFont(RoleFont(settings_, "decor", fontSize, true));
    ok->setCursor(Qt::PointingHandCursor);
    // Pressing Ok plays the firework when the settings allow it, stops the icon timer and accepts.
    connect(ok, &QPushButton::clicked, this, [this] {
        Firework(settings_.SaluteButtons);
        Timer48->stop();
        accept();
    });
    return ok;
}

void TDialogFrame::StepIcons() {
    // DialogIconFrame advances counter_ once per icon. With two icons and four frames, one tick
    // shows frames 1 and 2 and the next shows frames 3 and 4.
    icons_.clear();
    for (const QPoint& at : design_.icons)
        icons_.push_back(DialogIconFrame(background_, strip_, design_.iconFrames, counter_, at));
}

void TDialogFrame::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The grey look paints nothing more here; its header is a child label.
    if (!look_.purple) return;
    QPainter p(this);
    p.drawImage(0, 0, background_);
    if (!overlay_.isNull()) p.drawImage(0, 0, overlay_);
    // Icons and their places are matched by index, up to the shorter list.
    for (std::size_t i = 0; i < icons_.size() && i < design_.icons.size(); ++i)
        p.drawImage(design_.icons[i], icons_[i]);
}

std::vector<QImage> ClubFrames(const QString& club, bool purple, qreal ratio) {
    if (club.isEmpty()) return {};
    // In the grey look the built-in picture is cut into 60x75 frames. In the purple look the clubs
    // play the library's GIF named "Gif" plus the last character of the club name.
    if (!purple) return StripFrames(BuiltinPicture(club, ratio), QSize(60, 75));
    const auto pack = OpenPack(QString::fromLatin1(kGraphicsLibrary));
    const auto data = pack ? pack->Data(QStringLiteral("Gif") + club.right(1)) : std::nullopt;
    return data ? FileFrames(*data) : std::vector<QImage>();
}

void Firework(bool flag) {
    // Only a full widget application can show it; any other kind of instance returns at once.
    if (!flag || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QImage strip = PackPicture(QStringLiteral("GTouch"));
    if (strip.isNull()) return;
    const QPoint c = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(c);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect square(c.x() - 50, c.y() - 50, 100, 100);
    const QPoint origin = screen->geometry().topLeft();
    // The 100x100 square of screen under the cursor is grabbed first, so each of the 30 frames
    // draws its strip slice over the same backdrop. If grabbing fails, a fresh uninitialised image
    // is used.
    const QImage saved =
        screen->grabWindow(0, square.x() - origin.x(), square.y() - origin.y(), 100, 100).toImage();
    QLabel spark(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    spark.setAttribute(Qt::WA_TransparentForMouseEvents);
    spark.setGeometry(square);
    for (int i = 1; i <= 30; ++i) {
        QImage frame = saved.isNull() ? QImage(100, 100, QImage::Format_RGB32) : saved;
        QPainter p(&frame);
        p.drawImage(-(i - 1) * 100, 0, strip);
        p.end();
        spark.setPixmap(QPixmap::fromImage(frame));
        if (i == 1) spark.show();
        // repaint paints at once and msleep blocks the calling thread for 12 ms per frame, about
        // 360 ms in all, so the spark shows without going back to the event loop.
        spark.repaint();
        QThread::msleep(12);
    }
}

QRect BalloonPlace(const QRect& owner, QSize size, const QRect& screen, int corner, int* used) {
    // Corner 1 puts the balloon below the owner's centre reaching right, 2 below reaching left, 3
    // above reaching right, and any other number above reaching left.
    const auto at = [&](int k) {
        const int x = owner.x() + owner.width() / 2, below = owner.bottom() + 1,
                  above = owner.top();
        switch (k) {
        case 1:
            return QRect(QPoint(x, below), size);
        case 2:
            return QRect(QPoint(x - size.width(), below), size);
        case 3:
            return QRect(QPoint(x, above - size.height()), size);
        default:
            return QRect(QPoint(x - size.width(), above - size.height()), size);
        }
    };
    const int first = std::clamp(corner, 1, 4);
    for (int i = 0; i < 4; ++i) {
        // Tries the corners in turn from the asked one, wrapping round, and takes the first that
        // fits whole on the screen: corner 3 tries 3, 4, 1, then 2.
        const int k = (first - 1 + i) % 4 + 1;
        if (screen.contains(at(k))) {
            if (used) *used = k;
            return at(k);
        }
    }
    // Nowhere whole: the first corner, pushed onto the screen.
    QRect r = at(first);
    // The upper bound never falls below the screen's left edge, so a balloon wider than the screen
    // is pinned at that edge.
    r.moveLeft(std::clamp(r.left(), screen.left(),
                          std::max(screen.left(), screen.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), screen.top(),
                         std::max(screen.top(), screen.bottom() - r.height() + 1)));
    if (used) *used = first;
    return r;
}

QWidget* ShowPictureBalloon(const QImage& picture, QWidget* owner, int corner) {
    if (!owner || picture.isNull()) return nullptr;
    auto* balloon = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // The label is deleted when it closes, and the 5-second close below ends it.
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid #FF0000;"
                                          " border-radius: 6px; padding: 6px; }"));
    balloon->setPixmap(QPixmap::fromImage(picture));
    balloon->adjustSize();
    const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    QScreen* screen = owner->screen();
    // Without a screen, a 1600x1200 area at the origin is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1200);
    balloon->setGeometry(BalloonPlace(ownerRect, balloon->size(), area, corner, nullptr));
    balloon->show();
    QTimer::singleShot(5000, balloon, &QWidget::close);
    return balloon;
}

QWidget* ShowBalloon(const QString& title, const QString& text, QWidget* owner, int corner,
                     const QFont& font) {
    if (!owner) return nullptr;
    auto* balloon = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->setWordWrap(true);
    balloon->setTextFormat(Qt::RichText);
    balloon->setFont(font);
    balloon->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; border: 1px solid #FF0000;"
                                          " border-radius: 6px; padding: 6px; color: #FF0000; }"));
    const QString icon = QStringLiteral("&#x2139;&nbsp;");
    // Title and text are escaped before going into rich text, so any markup in them shows
    // literally; newlines in the text become line breaks.
    balloon->setText(QStringLiteral("<b style='color:#800000'>") + icon + title.toHtmlEscaped() +
                     QStringLiteral("</b><br>") +
                     text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    // A fixed 300-pixel width with word wrap leaves adjustSize to set only the height the text
    // needs.
    balloon->setFixedWidth(300);
    balloon->adjustSize();
    const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    QScreen* screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1200);
    const QRect place = BalloonPlace(ownerRect, balloon->size(), area, corner, nullptr);
    // Opens from its centre.
    auto* opening = new QPropertyAnimation(balloon, "geometry", balloon);
    // The balloon starts as a 1x1 rectangle at the place's centre, and the 200 ms animation grows
    // it to the full place. The animation is parented to the balloon and deletes itself when done.
    opening->setDuration(200);
    opening->setStartValue(QRect(place.center(), QSize(1, 1)));
    opening->setEndValue(place);
    balloon->setGeometry(QRect(place.center(), QSize(1, 1)));
    balloon->show();
    opening->start(QAbstractAnimation::DeleteWhenStopped);
    QTimer::singleShot(5000, balloon, &QWidget::close);
    return balloon;
}

} // namespace zorvan
