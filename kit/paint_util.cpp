/*
 * Small text and line helpers that work on a QPainter given by the caller.
 */
#include "kit/paint_util.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvan {

void CentreText(QPainter& canvas, const QString& text, int x1, int x2, int y) {
    const QFontMetrics fm = canvas.fontMetrics();
    // Integer division truncates toward zero, as the rule asks.
    const int x = x1 + (x2 - x1 - fm.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, so adding the ascent puts the top of the text at y.
    canvas.drawText(x, y + fm.ascent(), text);
}

void DrawLineInclusive(QPainter& canvas, int x1, int y1, int x2, int y2) {
    canvas.drawLine(x1, y1, x2, y2);
    // The extra point sets the end pixel, which the line itself may leave out.
    canvas.drawPoint(x2, y2);
}

QString TrimRight(const QString& text) {
    qsizetype n = text.size();
    // Only space characters are trimmed; tabs and other blanks stay.
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace zorvan
