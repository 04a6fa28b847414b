/*
 * Flies one card at a time across a window. Fly grabs the window into a clean buffer in screen
 * pixels and copies it into a work buffer. At each drawn step MoveSprite restores the sprite's old
 * rectangle from the clean buffer, TSprite::Compose draws the sprite at its new place, and Show
 * repaints that area of an Overlay that paints the work buffer over the window. Without erase the
 * overlay keeps showing the card until Release or the next Fly hides it.
 */
#include "table/sprite.h"

#include "kit/device_picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <cmath>

namespace zorvan {

// Paints the flight's work buffer over the window. Mouse events pass through it, and as an opaque
// widget it needs no background erase before each paint.
class SpriteFlight::Overlay : public QWidget {
  public:
    Overlay(QWidget* parent, const QImage* work) : QWidget(parent), work_(work) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.drawImage(event->rect(), *work_, DeviceRect(event->rect(), devicePixelRatioF()));
    }

  private:
    const QImage* work_;
};

TSprite::TSprite(int x_, int y_, int z_, int t_, const QImage& picture, int cardClass,
                 int cornerSize, qreal ratio)
    : FWidth(z_ - x_), FHeight(t_ - y_), FLeft(x_), FTop(y_), cardClass_(cardClass) {
    // Drawn in layout coordinates, then kept in the screen's pixels.
    const int w = FWidth, h = FHeight;
    if (cardClass_ == 1) {
        // Black where the card is opaque, white at the cut corners.
        FAndImage = DeviceImage(QSize(w, h), ratio);
        // In Compose a white mask pixel keeps the window pixel and a black one lets only the OR
        // image through. The card's shape is therefore painted black on a field that starts fully
        // transparent.
        FAndImage.fill(Qt::white);
        {
            QPainter p(&FAndImage);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, w, h), 1.5, 1.5);
            p.drawPath(path);
        }
        FOrImage = DeviceImage(QSize(w, h), ratio);
        FOrImage.fill(Qt::black);
        QPainter o(&FOrImage);
        if (!picture.isNull()) o.drawImage(1, 1, picture);
        QPainter a(&FAndImage);
        const int corners[12][2] = {{0, 0},     {1, 0},         {0, 1},         {w - 2, 0},
                                    {w - 1, 0}, {w - 1, 1},     {0, h - 1},     {1, h - 1},
                                    {0, h - 2}, {w - 2, h - 1}, {w - 1, h - 1}, {w - 1, h - 2}};
        // Three pixels at each corner become transparent. The painters were opened before the
        // ratio is reset to 1, so these coordinates are layout pixels.
        for (const auto& c : corners) {
            if (c[0] < 0 || c[1] < 0 || c[0] >= w || c[1] >= h) continue;
            o.fillRect(c[0], c[1], 1, 1, Qt::black);
            a.fillRect(c[0], c[1], 1, 1, Qt::white);
        }
        o.end();
        a.end();
        // From here on, sizes and coordinates count screen pixels, which is how Compose indexes
        // them.
        FAndImage.setDevicePixelRatio(1);
        FOrImage.setDevicePixelRatio(1);
        FWidth = FOrImage.width();
        FHeight = FOrImage.height();
    } else {
        ImBMP2 = DeviceImage(QSize(w, h), ratio);
        ImBMP2.fill(kKeyColour);
        if (!picture.isNull()) {
            QPainter p(&ImBMP2);
            QPainterPath path;
            // Outside the clip the key colour stays, and Compose skips it. A null picture leaves
            // the whole sprite key-coloured, so it draws nothing.
            path.addRoundedRect(QRectF(0, 0, w, h), cornerSize / 2.0, cornerSize / 2.0);
            p.setClipPath(path);
            p.drawImage(QRect(0, 0, w, h), picture);
        }
        ImBMP2.setDevicePixelRatio(1);
        FWidth = ImBMP2.width();
        FHeight = ImBMP2.height();
    }
    // The place moves to screen pixels too: x_ = 100 at ratio 1.25 gives FLeft 125.
    FLeft = qRound(x_ * ratio);
    FTop = qRound(y_ * ratio);
}

// `work` must hold 32-bit pixels. Only the part of the sprite inside `work` is touched, so sy
// stays within the sprite's rows.
void TSprite::Compose(QImage& work) const {
    const QRect target = QRect(FLeft, FTop, FWidth, FHeight).intersected(work.rect());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(work.scanLine(y));
        const int sy = y - FTop;
        if (cardClass_ == 1) {
            const auto* a = reinterpret_cast<const QRgb*>(FAndImage.constScanLine(sy));
            const auto* o = reinterpret_cast<const QRgb*>(FOrImage.constScanLine(sy));
            for (int x = target.left(); x <= target.right(); ++x)
                dst[x] = ((dst[x] & a[x - FLeft]) | o[x - FLeft]) | 0xFF000000;
        } else {
            const auto* src = reinterpret_cast<const QRgb*>(ImBMP2.constScanLine(sy));
            for (int x = target.left(); x <= target.right(); ++x)
                if (src[x - FLeft] != kKeyColour) dst[x] = src[x - FLeft];
        }
    }
}

SpriteFlight::SpriteFlight(QWidget* window) : window_(window) {}

void SpriteFlight::Show(const QRect& r) {
    // Turns screen pixels back into layout pixels, rounding outward. At ratio 1.5 a device span
    // 3..7 gives floor(2) = 2 and ceil(8 / 1.5) - 1 = 5, and layout 2..5 covers device 3..8.
    const QRect logical(QPoint(static_cast<int>(std::floor(r.left() / ratio_)),
                               static_cast<int>(std::floor(r.top() / ratio_))),
                        QPoint(static_cast<int>(std::ceil((r.right() + 1) / ratio_)) - 1,
                               static_cast<int>(std::ceil((r.bottom() + 1) / ratio_)) - 1));
    const QRect clipped = logical.intersected(overlay_->rect());
    if (!clipped.isEmpty()) overlay_->repaint(clipped);
}

void SpriteFlight::MoveSprite(TSprite& sprite, int x, int y) {
    const QRect old(sprite.Left(), sprite.Top(), sprite.Width(), sprite.Height());
    sprite.SetPos(Device(x), Device(y));
    {
        QPainter p(&work_);
        p.drawImage(old.topLeft(), clean_, old);
    }
    sprite.Compose(work_);
    // The old rectangle, widened by two layout pixels on each side, also holds the new one as long
    // as a drawn move goes at most two pixels along each axis.
    Show(old.adjusted(-Device(2), -Device(2), Device(2), Device(2)));
}

void SpriteFlight::EraseSprite(TSprite& sprite) {
    const QRect r(sprite.Left(), sprite.Top(), sprite.Width(), sprite.Height());
    {
        QPainter p(&work_);
        p.drawImage(r.topLeft(), clean_, r);
    }
    Show(r.adjusted(-Device(2), -Device(2), 0, 0));
}

void SpriteFlight::Release() {
    if (overlay_ && !inFlight_) overlay_->hide();
}

void SpriteFlight::Fly(int x0, int y0, int x1, int y1, bool erase, const QImage& picture,
                       int cardClass, int cardWidth, int cardHeight, int cornerSize, int speed) {
    // The clean buffer is the window as it looks now, without any earlier card.
    if (overlay_) overlay_->hide();
    // RGB32 because Compose reads and writes 32-bit pixels; the grab comes at the screen's ratio.
    clean_ = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ratio_ = clean_.devicePixelRatio();
    clean_.setDevicePixelRatio(1);
    work_ = clean_;
    if (!overlay_) overlay_ = new Overlay(window_, &work_);
    overlay_->setGeometry(0, 0, window_->width(), window_->height());
    overlay_->raise();
    overlay_->show();

    TSprite sprite(x0, y0, x0 + cardWidth, y0 + cardHeight, picture, cardClass, cornerSize, ratio_);
    MoveSprite(sprite, x0, y0);
    inFlight_ = true;

    // One pixel per step along the longer axis.
    FlightPath path(x0, y0, x1, y1);
    int stepNo = 0;
    while (!path.Done()) {
        const PathPoint pt = path.Next();
        ++stepNo;
        if (FlightPacer::DrawStep(speed, stepNo, path.Done())) {
            MoveSprite(sprite, pt.x, pt.y);
            if (OnStep) OnStep(stepNo);
        }
        if (const int ms = pacer_.SleepAfterStep(speed); ms > 0) QThread::msleep(ms);
    }

    if (erase) EraseSprite(sprite);
    // Without erase the overlay stays up with the card on it. work_ is kept for the overlay's
    // repaints, while clean_ is freed.
    inFlight_ = false;
    if (erase) overlay_->hide();
    clean_ = QImage();
}

} // namespace zorvan
