#include "table/sprite.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace zorvan {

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
        p.drawImage(event->rect(), *work_, event->rect());
    }

  private:
    const QImage* work_;
};

TSprite::TSprite(int x_, int y_, int z_, int t_, const QImage& picture, int cardClass,
                 int cornerSize)
    : FWidth(z_ - x_), FHeight(t_ - y_), FLeft(x_), FTop(y_), cardClass_(cardClass) {
    const int w = FWidth, h = FHeight;
    if (cardClass_ == 1) {
        // Black where the card is opaque, white at the cut corners.
        FAndImage = QImage(w, h, QImage::Format_RGB32);
        FAndImage.fill(Qt::white);
        {
            QPainter p(&FAndImage);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, w, h), 1.5, 1.5);
            p.drawPath(path);
        }
        FOrImage = QImage(w, h, QImage::Format_RGB32);
        FOrImage.fill(Qt::black);
        if (!picture.isNull()) {
            QPainter p(&FOrImage);
            p.drawImage(1, 1, picture);
        }
        const int corners[12][2] = {{0, 0},     {1, 0},         {0, 1},         {w - 2, 0},
                                    {w - 1, 0}, {w - 1, 1},     {0, h - 1},     {1, h - 1},
                                    {0, h - 2}, {w - 2, h - 1}, {w - 1, h - 1}, {w - 1, h - 2}};
        for (const auto& c : corners) {
            if (c[0] < 0 || c[1] < 0 || c[0] >= w || c[1] >= h) continue;
            FOrImage.setPixel(c[0], c[1], 0xFF000000);
            FAndImage.setPixel(c[0], c[1], 0xFFFFFFFF);
        }
    } else {
        ImBMP2 = QImage(w, h, QImage::Format_RGB32);
        ImBMP2.fill(kKeyColour);
        if (!picture.isNull()) {
            QPainter p(&ImBMP2);
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, w, h), cornerSize / 2.0, cornerSize / 2.0);
            p.setClipPath(path);
            p.drawImage(QRect(0, 0, w, h), picture);
        }
    }
}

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
    const QRect clipped = r.intersected(overlay_->rect());
    if (!clipped.isEmpty()) overlay_->repaint(clipped);
}

void SpriteFlight::MoveSprite(TSprite& sprite, int x, int y) {
    const QRect old(sprite.Left(), sprite.Top(), sprite.Width(), sprite.Height());
    sprite.SetPos(x, y);
    {
        QPainter p(&work_);
        p.drawImage(old.topLeft(), clean_, old);
    }
    sprite.Compose(work_);
    Show(old.adjusted(-2, -2, 2, 2));
}

void SpriteFlight::EraseSprite(TSprite& sprite) {
    const QRect r(sprite.Left(), sprite.Top(), sprite.Width(), sprite.Height());
    {
        QPainter p(&work_);
        p.drawImage(r.topLeft(), clean_, r);
    }
    Show(r.adjusted(-2, -2, 0, 0));
}

void SpriteFlight::Release() {
    if (overlay_ && !inFlight_) overlay_->hide();
}

void SpriteFlight::Fly(int x0, int y0, int x1, int y1, bool erase, const QImage& picture,
                       int cardClass, int cardWidth, int cardHeight, int cornerSize, int speed) {
    // The clean buffer is the window as it looks now, without any earlier card.
    if (overlay_) overlay_->hide();
    clean_ = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    work_ = clean_;
    if (!overlay_) overlay_ = new Overlay(window_, &work_);
    overlay_->setGeometry(0, 0, clean_.width(), clean_.height());
    overlay_->raise();
    overlay_->show();

    TSprite sprite(x0, y0, x0 + cardWidth, y0 + cardHeight, picture, cardClass, cornerSize);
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
    inFlight_ = false;
    if (erase) overlay_->hide();
    clean_ = QImage();
}

} // namespace zorvan
