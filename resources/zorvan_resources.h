#pragma once
// The program's own pictures, sounds and song, compiled in as Qt resources:
//   ":/pictures/NAME.png" (the two table backgrounds "FonG" and "FonGB" are ".jpg"),
//   ":/sounds/NAME.wav", ":/music/MidiSong.mid", and the list of them all ":/manifest.tsv".
// Animations and animated cursors are strips: frame k of a picture w wide lies at x = k * w.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvan::resources {

// Registers the resources; call once before loading any (further calls do nothing).
void InitResources();

struct PictureInfo {
    QString name;
    QString path;  // resource path, ":/..."
    int width = 0; // of one frame
    int height = 0;
    int frames = 1;
    bool sizeChosen = false; // the size was chosen here, not given by the design
    QString painter;
    QString note;
};

// Every entry of the manifest (pictures, sounds and the song), in manifest order.
const QList<PictureInfo>& Manifest();
const PictureInfo* FindEntry(const QString& name);

QString PicturePath(const QString& name);
QString SoundPath(const QString& name);
QString MidiSongPath();
// The picture, or a null image when the name is unknown. Frame -1 gives the whole strip.
QImage LoadPicture(const QString& name, int frame = -1);
// The cursor's hot spot from its manifest note ("hotspot=x,y"); (0, 0) when none is given.
QPoint CursorHotspot(const QString& name);

// Renders every built-in picture (and a waveform of every sound) into PNG contact sheets in dir.
// Returns the files written; an empty list when dir cannot be written.
QStringList WriteContactSheets(const QString& dir);

} // namespace zorvan::resources
