/*
 * Converts between layout pixels and device pixels for images that carry a device-pixel ratio.
 * DeviceRect maps layout rectangles to pixel rectangles. The other helpers create, cut, draw,
 * resample or resize images through it and stamp the ratio back on, so painters keep using layout
 * coordinates.
 */
#include "kit/device_picture.h"

#include "kit/resample.h"
#include "kit/resize_png.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvan {

QImage DeviceImage(QSize logical, qreal ratio, QImage::Format format) {
    // Each side is at least one pixel, so a zero-sized layout still gives a usable image.
    QImage image(std::max(1, qRound(logical.width() * ratio)),
                 std::max(1, qRound(logical.height() * ratio)), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
    if (ratio == 1) return logical;
    // Flooring the near edges and ceiling the far ones covers every touched pixel. At ratio 1.5
    // the layout rect (1,1,3,3) gets left floor(1.5)=1 and right ceil(6)=6, so it becomes
    // (1,1,5,5).
    const int left = static_cast<int>(std::floor(logical.left() * ratio));
    const int top = static_cast<int>(std::floor(logical.top() * ratio));
    const int right = static_cast<int>(std::ceil((logical.left() + logical.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((logical.top() + logical.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

QSize LogicalSize(const QImage& picture) {
    return picture.deviceIndependentSize().toSize();
}

QImage ImagePart(const QImage& picture, const QRect& logical) {
    QImage part = picture.copy(DeviceRect(logical, picture.devicePixelRatio()));
    part.setDevicePixelRatio(picture.devicePixelRatio());
    return part;
}

void DrawImagePart(QPainter& painter, QPoint at, const QImage& picture, const QRect& source) {
    painter.drawImage(at, picture, DeviceRect(source, picture.devicePixelRatio()));
}

QImage ResampleForDevice(const QImage& source, QSize logical, qreal ratio) {
    QImage image =
        ResampleImage(source, qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
    return image;
}

QImage SizedForDevice(QImage picture, QSize logical, qreal ratio) {
    if (picture.isNull() || !logical.isValid()) return picture;
    const QSize device = DeviceRect(QRect(QPoint(), logical), ratio).size();
    // Only a size mismatch is resized, after conversion to a 32-bit format that keeps any alpha.
    if (picture.size() != device) {
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
        ResizePng(picture, device.width(), device.height());
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace zorvan
