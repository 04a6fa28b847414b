#pragma once
// A 24-bit bitmap with direct access to its rows, used only to resample true-colour pictures
// smoothly before they are drawn.
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace zorvan {

class TFastDIB {
  public:
    TFastDIB() = default; // an empty bitmap

    // Allocates zeroed pixel memory. Only 24 bits per pixel are kept; other depths and
    // non-positive sizes leave an empty bitmap.
    void SetSize(int width, int height, int bitsPerPixel = 24);
    // Takes over size and pixels of a picture; alpha is dropped (pixels are not premultiplied
    // against anything, the colour channels are taken as they are).
    void LoadFromHandle(const QImage& picture);
    // Copies the bitmap 1:1 with its top left corner at (x, y).
    void Draw(QPainter& painter, int x, int y) const;
    QImage ToImage() const; // an opaque RGB32 copy

    int Width() const { return width_; }
    int Height() const { return height_; }
    int AbsHeight() const { return height_; }
    int BitsPerPixel() const { return 24; }
    // Padding bytes that bring each row to a multiple of 4 bytes.
    int RowGap() const { return stride_ - width_ * 3; }
    int Stride() const { return stride_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    // Row y, pixels in the order blue, green, red.
    std::uint8_t* Scanline(int y) { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Scanline(int y) const {
        return bits_.data() + static_cast<std::size_t>(y) * stride_;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
};

} // namespace zorvan
