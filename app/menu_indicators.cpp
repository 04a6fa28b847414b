/*
 * Shows the menu's news and chat sirens as one child widget of the menu. Place sets its geometry,
 * either as a shelf in the large sizes or as a full-width strip under the side buttons, and bakes
 * the matching part of the menu background into back_, so Place must run before the widget is
 * shown. LoadSirens keeps the siren frames and their pale copies for the current screen ratio.
 * Animate advances a shared frame counter that paintEvent uses for every lit siren. Clicks and
 * tooltips are resolved through NewsArea and ChatArea, both in the menu's coordinates.
 */
#include "app/menu_indicators.h"

#include "app/menu_screen.h"
#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/table_layout.h"
#include "kit/word_text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zorvan {
namespace {

constexpr int kSirenWidth = 40, kSirenHeight = 48;
constexpr int kSideSize = 48, kSideGap = 6; // below "History" and "Mode"
constexpr int kShelfWidth = 220, kShelfHeight = 125, kShelfTop = 71, kIcon = 72;
// On the shelf the sirens are smaller, so that both icons fit beside them.
constexpr int kShelfSirenWidth = 32, kShelfSirenHeight = 38;
// Animate turns a lit siren by one frame on every fifth call.
constexpr int kFrameTicks = 5;

std::vector<QImage> SirenFrames(const char* name, qreal ratio) {
    // The strip is cut into 40 x 48 frames; when nothing comes out, one blank frame stands in, so
    // frames_[k][0] in LoadSirens and the modulo in paintEvent never meet an empty vector.
    std::vector<QImage> frames = StripFrames(BuiltinPicture(QString::fromLatin1(name), ratio),
                                             QSize(kSirenWidth, kSirenHeight));
    if (frames.empty()) frames.push_back(QImage(kSirenWidth, kSirenHeight, QImage::Format_ARGB32));
    return frames;
}

// An unlit siren: its first frame in grey, faded. The grey keeps the frame's transparency, so
// that no dark box shows round the siren.
QImage Pale(const QImage& frame) {
    // Non-premultiplied ARGB32 lets qGray and qAlpha read straight colour values, and lets each
    // pixel be rewritten in place.
    QImage grey = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    // The grey copy is painted at 35% opacity onto a transparent image, so its alpha is faded as
    // well as its colour.
    QImage pale(frame.size(), QImage::Format_ARGB32_Premultiplied);
    // The same device pixel ratio keeps the pale siren at the frame's logical size.
    pale.setDevicePixelRatio(frame.devicePixelRatio());
    pale.fill(Qt::transparent);
    QPainter p(&pale);
    p.setOpacity(0.35);
    p.drawImage(0, 0, grey);
    return pale;
}

} // namespace

// The shelf is centred horizontally between the right edge of members[5] and the left of gif2, and
// vertically between the bottom of members[4] and the window's bottom. For example, a = 480 and b
// = 600 give (1080 - 220) / 2 = 430, so the shelf spans 430 to 650 around the midpoint 540.
QRect IndicatorShelfRect(const MenuLayout& layout, QSize client) {
    const int a = layout.members[5].left() + layout.members[5].width(), b = layout.gif2.left();
    const int c = client.height(), d = layout.members[4].top() + layout.members[4].height();
    return {RoundHalfEven(a + b - kShelfWidth, 2), RoundHalfEven(c + d - kShelfHeight, 2),
            kShelfWidth, kShelfHeight};
}

TMenuIndicators::TMenuIndicators(QWidget* menu) : QWidget(menu) {
    // Every pixel is the indicators' own (the felt is part of the picture), so the menu need not
    // draw what lies under them, nor ask them to draw again when that changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // sirensRatio_ starts at 0, so this first call loads the frames for any real ratio.
    LoadSirens(devicePixelRatioF());
    setCursor(Qt::PointingHandCursor);
}

void TMenuIndicators::LoadSirens(qreal ratio) {
    // Place calls this on every layout, so the pictures are rebuilt only when the screen ratio has
    // changed.
    if (ratio == sirensRatio_) return;
    sirensRatio_ = ratio;
    frames_[0] = SirenFrames("GSirenaB", ratio);
    frames_[1] = SirenFrames("GSirenaR", ratio);
    for (int k = 0; k < 2; ++k)
        pale_[k] = Pale(frames_[k][0]);
}

void TMenuIndicators::Place(const MenuLayout& layout, QSize client, bool shelf,
                            const QImage& background) {
    shelf_ = shelf;
    const QRect r =
        shelf ? IndicatorShelfRect(layout, client)
              : QRect(0, std::max(layout.history.bottom(), layout.mode.bottom()) + kSideGap,
                      client.width(), kSideSize);
    setGeometry(r);
    const qreal ratio = devicePixelRatioF();
    LoadSirens(ratio);
    // Green is the fill wherever the background picture is missing or does not reach, matching the
    // menu's own fallback colour.
    back_ = DeviceImage(r.size(), ratio, QImage::Format_ARGB32_Premultiplied);
    back_.fill(QColor(0x00, 0x80, 0x00));
    QPainter p(&back_);
    // Copying the menu background under r lets this opaque widget blend into the menu.
    if (!background.isNull()) DrawImagePart(p, QPoint(0, 0), background, r);
    if (shelf) {
        p.drawImage(0, kShelfTop, BuiltinPicture(QStringLiteral("GPolkaNw"), ratio));
        p.drawImage(2, kShelfTop - kIcon + 4, BuiltinPicture(QStringLiteral("GNews072"), ratio));
        p.drawImage(112, kShelfTop - kIcon + 4, BuiltinPicture(QStringLiteral("GChat072"), ratio));
    }
    // The gaps between the sirens let the menu's own clicks through.
    setMask(shelf ? QRegion(rect()) : QRegion(SirenRect(0)) + QRegion(SirenRect(1)));
    // Re-applies the current lit state after the geometry and mask have changed.
    SetLit(lit_[0], lit_[1]);
    show();
    // Puts the indicators above sibling widgets placed earlier.
    raise();
    update();
}

QRect TMenuIndicators::SirenRect(int k) const {
    // On the shelf each siren stands with its foot on the shelf top, at x 76 beside the news icon
    // and at x 186 beside the chat icon.
    if (shelf_)
        return {k == 0 ? 76 : 186, kShelfTop - kShelfSirenHeight, kShelfSirenWidth,
                kShelfSirenHeight};
    // In the strip, the left siren sits 5 px from the left edge, and the right one's 40 px width
    // leaves the same 5 px at the right edge.
    return {k == 0 ? 5 : width() - 45, 0, kSirenWidth, kSirenHeight};
}

QRect TMenuIndicators::NewsArea() const {
    // On the shelf the left half, 0 to 110 wide, holds the news icon at x 2 and its siren at x 76,
    // so either one answers.
    const QRect area = shelf_ ? QRect(0, 0, kShelfWidth / 2, kShelfHeight) : SirenRect(0);
    return area.translated(pos());
}

QRect TMenuIndicators::ChatArea() const {
    // The right half starts at 110 and holds the chat icon at x 112 and the siren at x 186.
    const QRect area =
        shelf_ ? QRect(kShelfWidth / 2, 0, kShelfWidth / 2, kShelfHeight) : SirenRect(1);
    return area.translated(pos());
}

void TMenuIndicators::SetLit(bool news, bool chat) {
    lit_ = {news, chat};
    update();
}

void TMenuIndicators::Animate() {
    // While neither siren is lit, ticks_ is not even counted, because of the short circuit. Only
    // the rectangles of lit sirens are repainted.
    if (!(lit_[0] || lit_[1]) || ++ticks_ % kFrameTicks != 0) return;
    ++frame_;
    for (int k = 0; k < 2; ++k)
        if (lit_[k]) update(SirenRect(k));
}

void TMenuIndicators::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, back_);
    // On the shelf the 40 x 48 frames are drawn into 32 x 38 rectangles, so the scaling is
    // smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int k = 0; k < 2; ++k) {
        const std::vector<QImage>& frames = frames_[k];
        const QImage& shown =
            lit_[k] ? frames[static_cast<std::size_t>(frame_) % frames.size()] : pale_[k];
        p.drawImage(SirenRect(k), shown);
    }
}

void TMenuIndicators::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The areas are in the menu's coordinates, so the click point is moved by the widget's
    // position.
    const QPoint at = event->position().toPoint() + pos();
    if (NewsArea().contains(at) && OnNews) OnNews();
    if (ChatArea().contains(at) && OnChat) OnChat();
}

bool TMenuIndicators::event(QEvent* e) {
    // Each half has its own hint.
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        // Same conversion as for clicks: both areas are in the menu's coordinates.
        const QPoint at = help->pos() + pos();
        const QString hint = NewsArea().contains(at)   ? Tr(W::VelNews)
                             : ChatArea().contains(at) ? Tr(W::VelChat)
                                                       : QString();
        // Off both areas, any tooltip still showing is hidden.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // The tooltip event is consumed here, so the base class does not show a tooltip of its
        // own.
        return true;
    }
    return QWidget::event(e);
}

} // namespace zorvan
