/*
 * Keeps a 24-bit picture as rows of blue, green and red bytes, each row padded to a multiple of
 * four bytes. LoadFromHandle fills it from a QImage, and ToImage and Draw turn it back into an
 * opaque Qt picture.
 */
#include "kit/fast_dib.h"

#include <QImage>
#include <QPainter>
#include <cstring>

namespace zorvan {

void TFastDIB::SetSize(int width, int height, int bitsPerPixel) {
    // Every invalid request resets the bitmap to empty, so IsEmpty is true and Scanline must not
    // be used.
    if (width <= 0 || height <= 0 || bitsPerPixel != 24) {
        width_ = height_ = stride_ = 0;
        bits_.clear();
        return;
    }
    width_ = width;
    height_ = height;
    // Rounds three bytes per pixel up to a multiple of 4: width 5 gives 15 bytes and a stride of
    // 16.
    stride_ = (width * 3 + 3) & ~3;
    bits_.assign(static_cast<std::size_t>(stride_) * height, 0);
}

void TFastDIB::LoadFromHandle(const QImage& picture) {
    if (picture.isNull()) {
        SetSize(0, 0);
        return;
    }
    // RGB888 holds red, green and blue with no alpha, so the loop only swaps the first and third
    // byte into blue, green, red order.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = rgb.constScanLine(y);
        std::uint8_t* out = Scanline(y);
        for (int x = 0; x < width_; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

QImage TFastDIB::ToImage() const {
    // An empty bitmap gives a null QImage, so Draw skips it.
    if (IsEmpty()) return {};
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = Scanline(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

void TFastDIB::Draw(QPainter& painter, int x, int y) const {
    if (!IsEmpty()) painter.drawImage(x, y, ToImage());
}

} // namespace zorvan
