#pragma once
// The program's own pictures and sounds, compiled in as Qt resources under ":/pictures/" and
// ":/sounds/" and asked for by their resource names ("Ch07", "R29_L", "WOpenFo").
#include <QByteArray>
#include <QImage>
#include <QString>

namespace zorvan {

// The file image of a built-in resource; empty when the program has none of that name.
QByteArray BuiltinData(const QString& name);
// A built-in picture; null when missing.
QImage BuiltinPicture(const QString& name);
// The picture for a screen of `ratio`: above 1, its twice-size twin where the program has one
// (carrying ratio 2, so it is drawn at the plain picture's layout size), else the plain one.
QImage BuiltinPicture(const QString& name, qreal ratio);

} // namespace zorvan
