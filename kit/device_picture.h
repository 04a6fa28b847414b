#pragma once
// Pictures for screens whose pixels are smaller than the layout's (a device-pixel ratio above 1):
// they hold the screen's pixels and carry the ratio, so painters keep drawing in layout
// coordinates. At ratio 1 each of these is the plain picture of the layout's size.
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace zorvan {

// An uninitialised picture of `logical` layout pixels for a screen of `ratio`.
QImage DeviceImage(QSize logical, qreal ratio, QImage::Format format = QImage::Format_RGB32);

// A layout rectangle in the pixels of a picture of `ratio`, rounded outwards.
QRect DeviceRect(const QRect& logical, qreal ratio);

// The picture's size in layout pixels.
QSize LogicalSize(const QImage& picture);

// The part `logical` (in layout coordinates) of `picture`, as a picture with the same ratio.
QImage ImagePart(const QImage& picture, const QRect& logical);

// Draws the part `source` (in the picture's layout coordinates) of `picture` at `at`.
void DrawImagePart(QPainter& painter, QPoint at, const QImage& picture, const QRect& source);

// `source` resampled smoothly to the pixels of `logical` at `ratio` and marked with the ratio.
QImage ResampleForDevice(const QImage& source, QSize logical, qreal ratio);

// `picture` resized by the program's own resizing (ResizePng) to `logical` layout pixels in the
// pixels of a screen of `ratio`, and marked with the ratio; a null picture stays null.
QImage SizedForDevice(QImage picture, QSize logical, qreal ratio);

} // namespace zorvan
