#include "kit/text_fit.h"

#include <QFontMetrics>

#include <algorithm>

namespace zorvan {
namespace {

int PixelSize(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return std::max(1, QFontMetrics(font).height());
}

} // namespace

int FitFloor(const QFont& font) {
    // Below half its size a caption stops reading as the same control's text.
    return std::max(8, (PixelSize(font) + 1) / 2);
}

FittedText FitText(const QString& text, const QFont& font, int width) {
    FittedText fit{font, text, false};
    const int floor = std::min(FitFloor(font), PixelSize(font));
    for (int size = PixelSize(font); size >= floor; --size) {
        fit.font.setPixelSize(size);
        if (QFontMetrics(fit.font).horizontalAdvance(text) <= width) return fit;
    }
    fit.text = QFontMetrics(fit.font).elidedText(text, Qt::ElideRight, std::max(0, width));
    fit.elided = fit.text != text;
    return fit;
}

int CaptionInset(int height) {
    return std::max(3, height / 8);
}

} // namespace zorvan
