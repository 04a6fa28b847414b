/*
 * Fits a caption by lowering the font's pixel size one step at a time, from its own size down to a
 * floor, and elides only when the floor size still overflows. FitText and FitTextInStep share that
 * loop. FitTwoLines tries each break and runs FitText on the wider half. FitTextInBox runs the
 * same loop against a word-wrapped bounding rectangle and cuts characters itself.
 */
#include "kit/text_fit.h"

#include <QFontMetrics>

#include <climits>

#include <algorithm>

namespace zorvan {
namespace {

// The size shrinking starts from is the explicit pixel size if one is set. Otherwise it is the
// metrics' line height, so a point-sized font still yields a pixel value, never below 1.
int PixelSize(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return std::max(1, QFontMetrics(font).height());
}

} // namespace

// A 20-pixel font gives (20 + 1) / 2 = 10. A 12-pixel font gives 6, which is lifted to 8.
int FitFloor(const QFont& font) {
    // Below half its size a caption stops reading as the same control's text.
    return std::max(8, (PixelSize(font) + 1) / 2);
}

// INT_MAX as the step turns the ink-height test off.
FittedText FitText(const QString& text, const QFont& font, int width) {
    return FitTextInStep(text, font, width, INT_MAX);
}

FittedText FitTextInStep(const QString& text, const QFont& font, int width, int lineStep) {
    FittedText fit{font, text, false};
    // The min keeps a font already below the floor (say 6 px with floor 8) at its own size, so the
    // loop still runs once.
    const int floor = std::min(FitFloor(font), PixelSize(font));
    for (int size = PixelSize(font); size >= floor; --size) {
        fit.font.setPixelSize(size);
        const QFontMetrics m(fit.font);
        if (m.horizontalAdvance(text) <= width &&
            (lineStep == INT_MAX || m.tightBoundingRect(text).height() < lineStep))
            return fit;
    }
    // Reached only after every size failed, so the font is left at the floor size. A negative
    // width is clamped to 0.
    fit.text = QFontMetrics(fit.font).elidedText(text, Qt::ElideRight, std::max(0, width));
    fit.elided = fit.text != text;
    return fit;
}

FittedText FitTwoLines(const QString& text, const QFont& font, int width) {
    FittedText best = FitText(text, font, width);
    // A one-line fit at the font's full size, not elided, is kept without trying breaks.
    if (!best.elided && best.font.pixelSize() == PixelSize(font)) return best;
    int bestWidth = 0; // of the wider line of the best break
    const bool blanks = text.contains(u' ');
    // With blanks, only blank positions are break candidates; without them, every character
    // position is.
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (blanks && text[at] != u' ') continue;
        const QString first = text.left(at).trimmed(), second = text.mid(at).trimmed();
        if (first.isEmpty() || second.isEmpty()) continue;
        // The wider line decides the size both lines share.
        const QFontMetrics m(font);
        const int wider = std::max(m.horizontalAdvance(first), m.horizontalAdvance(second));
        FittedText fit =
            FitText(m.horizontalAdvance(first) >= m.horizontalAdvance(second) ? first : second,
                    font, width);
        const QFontMetrics shrunk(fit.font);
        // Both lines are checked again at the shrunk size, and a break where either overflows or
        // the wider one was elided is skipped.
        if (fit.elided || shrunk.horizontalAdvance(first) > width ||
            shrunk.horizontalAdvance(second) > width)
            continue;
        // The larger font first, then the more even break.
        const int size = fit.font.pixelSize(), bestSize = best.font.pixelSize();
        // bestWidth starts at 0, so a break of equal size never displaces an unelided one-line
        // fit; only a larger font does.
        if (best.elided || size > bestSize || (size == bestSize && wider < bestWidth)) {
            fit.text = first + u'\n' + second;
            best = fit;
            bestWidth = wider;
        }
    }
    return best;
}

FittedText FitTextInBox(const QString& text, const QFont& font, QSize size) {
    FittedText fit{font, text, false};
    const auto fits = [&](const QString& s) {
        const QRect r = QFontMetrics(fit.font).boundingRect(QRect(0, 0, size.width(), INT_MAX),
                                                            Qt::TextWordWrap, s);
        return r.width() <= size.width() && r.height() <= size.height();
    };
    const int floor = std::min(FitFloor(font), PixelSize(font));
    for (int size = PixelSize(font); size >= floor; --size) {
        fit.font.setPixelSize(size);
        if (fits(text)) return fit;
    }
    const QChar ellipsis(0x2026);
    QString cut = text;
    // Drops one character at a time until the text plus the ellipsis fits. If nothing fits, the
    // result is the ellipsis alone.
    while (!cut.isEmpty() && !fits(cut + ellipsis))
        cut.chop(1);
    fit.text = cut + ellipsis;
    fit.elided = true;
    return fit;
}

// A height of 30 gives 3; a height of 60 gives 7.
int CaptionInset(int height) {
    return std::max(3, height / 8);
}

} // namespace zorvan
