#pragma once
// Bilinear resizing of true-colour pictures with or without alpha.
#include <QImage>
#include <QString>

namespace zorvan {

inline constexpr const char* kTrueColourOnly =
    "Only COLOR_RGBALPHA and COLOR_RGB formats are supported";

// Resamples the picture in place; nothing happens when either size is 1 or less. Palette
// and grey pictures are refused with kTrueColourOnly in `error` and left as they are.
bool ResizePng(QImage& picture, int width, int height, QString* error = nullptr);

} // namespace zorvan
