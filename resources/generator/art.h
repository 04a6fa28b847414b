#pragma once
// Shared pieces of the picture and sound generator: the manifest entry, the painters and the
// drawing helpers they have in common.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace zorvan::art {

struct Entry {
    QString name;
    QString file; // path under the resource root
    int width = 0;
    int height = 0;
    int frames = 1;
    QString painter;
};

// Each painter returns the finished picture (frames laid left to right) at the entry's size.
QImage PaintCardFace(const Entry& e);
QImage PaintSuitSymbol(const Entry& e);
QImage PaintBack(const Entry& e);
QImage
PaintTablePicture(const Entry& e); // felt, plate, frame, tablo, noch, hand, koloda, mark, formbg
QImage PaintCursor(const Entry& e);
QImage PaintButtonPiece(const Entry& e);
QImage PaintDigit(const Entry& e);
QImage
PaintMenuPicture(const Entry& e);      // logo, intro, title, candle, flame, medal glyphs, lamps...
QImage PaintLettering(const Entry& e); // cap, elite, gcap, lenta
QImage PaintIcon(const Entry& e);
QImage PaintDialogPicture(const Entry& e); // svitok, medal, place, coin, avatar, portrait, adv...
QImage PaintAnimation(const Entry& e);
QImage PaintFlag(const Entry& e);

QByteArray SynthesiseWav(const QString& name);
QByteArray ComposeMidiSong();

// The look of the faces and symbols painted next: 0 the built-in deck's, 1..3 the packs' styles.
void SetDeckLook(int look);
// Our optional libraries, as folders of pictures under OUT_DIR (zipped by the build); WORDS is
// the word table, for the lettering of the purple design.
int WritePacks(const QString& outDir, const QString& words);

// Suits in the order of the card model: 1 hearts, 2 diamonds, 3 clubs, 4 spades.
QPainterPath SuitPath(int suit); // fills the unit square (0..1)
QColor SuitColour(int suit);
void DrawSuit(QPainter& p, int suit, const QRectF& box, bool upsideDown = false);
// 1 hearts ... 4 spades from a resource prefix ("Ch", "Bu", "Kr", "Pi") or symbol name.
int SuitFromName(const QString& name);

// Pictures are drawn at the picture scale (1, or 2 for screens with twice the pixels): NewImage
// gives w x h layout pixels holding scale x scale pixels each, so painters draw the same strokes.
void SetPictureScale(int scale);
QImage NewImage(int w, int h, QColor fill = Qt::transparent);
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);
// Picks a family that has the script of the text: CJK, Cyrillic or Latin decorative.
QString FamilyFor(const QString& text, bool decorative);
QColor Mix(QColor a, QColor b, double t);
// Text with an outline and a soft shadow, fitted into the box.
void DrawFancyText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                   const QBrush& fill, QColor outline, double outlineWidth, QColor shadow);
// Lays frames left to right into one strip.
QImage Strip(const QList<QImage>& frames);
QPainterPath StarPath(QPointF centre, double outer, double inner, int points);
// Rays of light spreading from a centre, each a thin wedge.
void DrawRays(QPainter& p, QPointF centre, int count, double length, QColor colour);

} // namespace zorvan::art
