#pragma once
// A sheet of buttons in every colour family, height, style and state, to look at.
#include <QImage>
#include <QString>

namespace zorvan {

QImage ButtonSheet();
// Writes ButtonSheet() as a PNG; false when the file cannot be written.
bool RenderButtonSheet(const QString& path);

} // namespace zorvan
