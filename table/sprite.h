#pragma once
// A flying card: the sprite `TSprite`, composed into a copy of the window and shown through an
// overlay that covers the client area, one small rectangle per step.
#include "table/sprite_path.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace zorvan {

class TSprite {
  public:
    // The card's rectangle (left, top, right, bottom) and its picture: `picture` is the face,
    // the back for "00", or null for a blank card. Class 1 builds the AND mask and OR image,
    // the large classes a picture with the key colour #010203 around rounded corners.
    // The sprite is built for a screen of `ratio`; from then on it lives in the screen's pixels.
    TSprite(int x_, int y_, int z_, int t_, const QImage& picture, int cardClass, int cornerSize,
            qreal ratio = 1);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetPos(int x, int y) { FLeft = x, FTop = y; }

    // Composes the card into `work` (of the screen's pixels) at its current place.
    void Compose(QImage& work) const;

  private:
    int FWidth, FHeight, FLeft, FTop;
    int cardClass_;
    QImage FAndImage, FOrImage; // small class
    QImage ImBMP2;              // large classes
};

inline constexpr QRgb kKeyColour = 0xFF010203;

// The buffers and the overlay of one flight at a time.
class SpriteFlight {
  public:
    explicit SpriteFlight(QWidget* window);

    // Moves a card from (x0, y0) to (x1, y1) and returns when it has arrived. Without erase
    // the card stays visible until Release().
    void Fly(int x0, int y0, int x1, int y1, bool erase, const QImage& picture, int cardClass,
             int cardWidth, int cardHeight, int cornerSize, int speed);
    // Removes a card left at its destination (the regions under it have been repainted).
    void Release();
    bool CardInFlight() const { return inFlight_; }

    // Called after every drawn step with the step number (screenshots, tests).
    std::function<void(int step)> OnStep;

  private:
    class Overlay;
    void MoveSprite(TSprite& sprite, int x, int y);
    void EraseSprite(TSprite& sprite);
    // Shows a rectangle of the screen's pixels.
    void Show(const QRect& r);
    int Device(int v) const { return qRound(v * ratio_); }

    QWidget* window_;
    Overlay* overlay_ = nullptr;
    QImage clean_, work_; // the window in the screen's pixels
    qreal ratio_ = 1;
    FlightPacer pacer_;
    bool inFlight_ = false;
};

} // namespace zorvan
