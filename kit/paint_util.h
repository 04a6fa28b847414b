#pragma once
// Drawing helpers shared by all forms.
#include <QImage>
#include <QString>

class QPainter;

namespace zorvan {

// Writes `text` with its top at y, starting at x1 + trunc((x2 - x1 - text width) / 2).
void CentreText(QPainter& canvas, const QString& text, int x1, int x2, int y);

// A line that also sets its end pixel.
void DrawLineInclusive(QPainter& canvas, int x1, int y1, int x2, int y2);

// The text without trailing blanks.
QString TrimRight(const QString& text);

} // namespace zorvan
