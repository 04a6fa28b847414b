// Contact sheets: every built-in picture laid out with its name, grouped by kind, so that the
// artwork can be looked at in one go.
#include "resources/zorvan_resources.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtEndian>

#include <map>

namespace zorvan::resources {
namespace {

// Every sheet has this width and wraps its tiles into rows within it. The height is not fixed;
// Compose works it out from the rows it fills.
constexpr int kSheetWidth = 1600;

// One picture on a sheet, with the caption that Compose draws in a strip under it.
struct Tile {
    QString label;
    QImage image;
};

// Sheets other than the felt ones sit on this 8-pixel checkerboard of two greys, so transparent
// pixels stay visible. x and y are multiples of 8, so (x + y) / 8 changes parity from each cell to
// the next and the two greys alternate in both directions.
QImage Checker(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8)
            p.fillRect(x, y, 8, 8,
                       ((x + y) / 8) % 2 ? QColor(0xB8, 0xB8, 0xB8) : QColor(0xD8, 0xD8, 0xD8));
    return img;
}

// Lays tiles out in rows, each with its label under it.
QImage Compose(const QString& title, const QList<Tile>& tiles, bool felt) {
    // Tiles are placed left to right, and each takes at least 60 px so its caption has room. A
    // tile starts a new row only when it would pass the right edge and the row already holds a
    // tile (x > gap), so a tile wider than the sheet gets a row of its own. Example: widths 700,
    // 700, 300 start at x 10, 720, and then 1430 + 300 + 10 > 1600 moves the third tile to the
    // next row.
    const int gap = 10, labelH = 14, titleH = 30;
    struct Placed {
        QPoint at;
        const Tile* tile;
    };
    QList<Placed> placed;
    int x = gap, y = titleH + gap, rowH = 0;
    for (const Tile& t : tiles) {
        const int w = qMax(t.image.width(), 60);
        if (x + w + gap > kSheetWidth && x > gap) {
            x = gap;
            y += rowH + labelH + gap;
            rowH = 0;
        }
        // The stored pointer points into `tiles`, which outlives `placed` inside this call.
        placed.append({QPoint(x, y), &t});
        x += w + gap;
        rowH = qMax(rowH, t.image.height());
    }
    // The height is the last row's top plus its tallest picture, a caption strip and a gap.
    const int height = y + rowH + labelH + gap;
    QImage sheet = felt ? QImage(kSheetWidth, height, QImage::Format_ARGB32_Premultiplied)
                        : Checker(kSheetWidth, height);
    if (felt) sheet.fill(QColor(0x0B, 0x6A, 0x2C));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    p.fillRect(0, 0, kSheetWidth, titleH, QColor(0x20, 0x20, 0x28));
    p.setPen(Qt::white);
    QFont titleFont = font;
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.drawText(QRect(10, 0, kSheetWidth - 20, titleH), Qt::AlignVCenter, title);
    p.setFont(font);
    for (const Placed& pl : placed) {
        p.drawImage(pl.at, pl.tile->image);
        // The caption strip starts 1 px below the picture and reaches 4 px past the tile's width
        // (at least 60) on each side. It is half-transparent black, so white text stays readable
        // on felt and on checker.
        const QRect label(pl.at.x() - 4, pl.at.y() + pl.tile->image.height() + 1,
                          qMax(pl.tile->image.width(), 60) + 8, labelH);
        p.fillRect(label, QColor(0, 0, 0, 120));
        p.setPen(Qt::white);
        p.drawText(label, Qt::AlignCenter, pl.tile->label);
    }
    return sheet;
}

// Factors of 2 and above use FastTransformation, which keeps enlarged pixels hard-edged. Smaller
// factors are smoothed.
QImage Scaled(const QImage& img, double k) {
    return img.scaled(qRound(img.width() * k), qRound(img.height() * k), Qt::KeepAspectRatio,
                      k >= 2 ? Qt::FastTransformation : Qt::SmoothTransformation);
}

// A button of the given width put together from its three pieces.
QImage Assemble(const QString& style, int h, int width) {
    // The pieces are named style, height, "_" and then "L", "R" or "2", e.g. "R29_L". The middle
    // piece is stretched over whatever lies between the ends: at width 160 with 10-px ends it
    // covers x 10..150.
    const QString base = QString("%1%2_").arg(style).arg(h);
    const QImage l = LoadPicture(base + "L"), r = LoadPicture(base + "R"),
                 m = LoadPicture(base + "2");
    QImage out(width, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, l);
    p.drawImage(QRect(l.width(), 0, width - l.width() - r.width(), h), m);
    p.drawImage(width - r.width(), 0, r);
    return out;
}

// The wall clock as the menu shows it at 12:34.
QImage ClockPreview(const QString& set) {
    // The digit pictures set+"1" to set+"4" and set+"P" are drawn at fixed offsets on the clock
    // background; "P" sits between the second and third digit.
    QImage img = LoadPicture("GClockBG");
    QPainter p(&img);
    p.drawImage(14, 15, LoadPicture(set + "1"));
    p.drawImage(34, 15, LoadPicture(set + "2"));
    p.drawImage(55, 24, LoadPicture(set + "P"));
    p.drawImage(61, 15, LoadPicture(set + "3"));
    p.drawImage(81, 15, LoadPicture(set + "4"));
    return img;
}

// The file is read as 16-bit little-endian samples after a 44-byte header, with the rate at byte
// 24. A missing or shorter file leaves the dark image and the label unchanged. The duration is
// added to the label: 22050 samples at 22050 Hz give " 1000 ms", and a zero rate gives 0.
QImage Waveform(const QString& path, QString* label) {
    QFile file(path);
    QImage img(300, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x10, 0x18, 0x20));
    if (!file.open(QIODevice::ReadOnly)) return img;
    const QByteArray wav = file.readAll();
    if (wav.size() < 44) return img;
    const int rate = qFromLittleEndian<quint32>(wav.constData() + 24);
    const qsizetype samples = (wav.size() - 44) / 2;
    *label += QString(" %1 ms").arg(rate ? samples * 1000 / rate : 0);
    QPainter p(&img);
    p.setPen(QColor(0x60, 0xE0, 0x90));
    // Each of the 300 columns covers samples [a, b) and draws a line from their minimum to their
    // maximum. Both start at 0, so every line reaches the centre row 30. The scaling keeps the
    // line within ±28 px: 32767 maps to row 3 and -32768 to row 58. With fewer samples than
    // columns, a == b leaves a dot at row 30.
    for (int x = 0; x < img.width(); ++x) {
        const qsizetype a = samples * x / img.width(), b = samples * (x + 1) / img.width();
        int lo = 0, hi = 0;
        for (qsizetype i = a; i < b; ++i) {
            const int v = qFromLittleEndian<qint16>(wav.constData() + 44 + i * 2);
            lo = qMin(lo, v);
            hi = qMax(hi, v);
        }
        p.drawLine(x, 30 - hi * 28 / 32768, x, 30 - lo * 28 / 32768);
    }
    return img;
}

} // namespace

// Returns the paths of the written sheets. It returns an empty list when the folder cannot be made
// or any save fails; files written before the failure stay. The std::map orders the sheets by
// name. Entries are grouped by their painter kind, sounds become waveforms and "midi" entries are
// skipped.
QStringList WriteContactSheets(const QString& dir) {
    InitResources();
    if (!QDir().mkpath(dir)) return {};
    std::map<QString, QList<Tile>> sheets;
    for (const PictureInfo& e : Manifest()) {
        const QString& k = e.painter;
        if (k == "wav") {
            QString label = e.name;
            const QImage wave = Waveform(e.path, &label);
            sheets["sounds"].append({label, wave});
            continue;
        }
        if (k == "midi") continue;
        const QImage img = LoadPicture(e.name);
        // Example: a 4-frame 69x94 picture is captioned "name 69x94 x4"; single frames have no "
        // xN".
        const QString label = QString("%1 %2x%3%4")
                                  .arg(e.name)
                                  .arg(e.width)
                                  .arg(e.height)
                                  .arg(e.frames > 1 ? QString(" x%1").arg(e.frames) : QString());
        if (k == "face" || (k == "suit")) {
            // Faces and symbols go to the large sheet when they are at least 100 wide or their
            // name ends in 'B'.
            sheets[e.width >= 100 || e.name.endsWith('B') ? "cards-large" : "cards-small"].append(
                {label, img});
        } else if (k == "back") {
            sheets["backs"].append({label, img});
        } else if (k == "button") {
            sheets["buttons"].append({label, Scaled(img, 4)});
        } else if (k == "cursor") {
            sheets["cursors"].append({label, Scaled(img, 2)});
        } else if (k == "digit" || k == "clockbg" || k == "timer") {
            // Pieces under 10 px wide are tripled so they are readable; wider clock pictures stay
            // as they are.
            sheets["clocks"].append({label, Scaled(img, e.width < 10 ? 3 : 1)});
        } else if (k == "cap" || k == "elite" || k == "gcap" || k == "lenta" || k == "title") {
            sheets["letterings"].append({label, img.width() > 780 ? Scaled(img, 0.75) : img});
        } else if (k == "anim") {
            // Frames wrapped into rows so that long strips stay on the sheet.
            const int perRow = qMax(1, (kSheetWidth - 20) / (e.width + 2));
            const int rows = (e.frames + perRow - 1) / perRow;
            QImage grid(qMin(e.frames, perRow) * (e.width + 2), rows * (e.height + 2),
                        QImage::Format_ARGB32_Premultiplied);
            grid.fill(Qt::transparent);
            QPainter p(&grid);
            for (int f = 0; f < e.frames; ++f)
                p.drawImage((f % perRow) * (e.width + 2), (f / perRow) * (e.height + 2),
                            img.copy(f * e.width, 0, e.width, e.height));
            p.end();
            sheets["animations"].append({label, grid});
        } else if (k == "felt" || k == "svitok" || k == "formbg" || k == "avatar" ||
                   k == "portrait") {
            // Backgrounds wider than 400 px are shrunk to exactly 400 wide.
            sheets["backgrounds"].append(
                {label, img.width() > 400 ? Scaled(img, 400.0 / img.width()) : img});
        } else if (k == "plate" || k == "frame" || k == "tablo" || k == "noch" || k == "hand" ||
                   k == "koloda" || k == "mark") {
            sheets["table"].append({label, img});
        } else if (k == "flame") {
            sheets["menu"].append({label, Scaled(img, 3)});
        } else {
            sheets["menu"].append({label, img});
        }
    }
    // Put-together previews: whole buttons, the wall clock and the medals with their places.
    for (const QString style : {"R", "Q"})
        for (int h : {29, 44, 59})
            sheets["buttons"].append(
                {QString("%1%2 assembled").arg(style).arg(h), Assemble(style, h, 160)});
    for (const QString set :
         {"GBClock", "GRClock", "GAClock", "GGClock", "GYClock", "GVClock", "GLClock", "GNClock"})
        sheets["clocks"].append({set + " 12:34", ClockPreview(set)});
    // Places 1, 2 and 10 are written with two digits, "GPlace01" to "GPlace10", both for the
    // overlay picture and for the caption.
    for (int place : {1, 2, 10}) {
        QImage medal = LoadPicture("GMedal");
        QPainter p(&medal);
        p.drawImage(0, 0, LoadPicture(QString("GPlace%1").arg(place, 2, 10, QChar('0'))));
        p.end();
        sheets["menu"].append({QString("GMedal + GPlace%1").arg(place, 2, 10, QChar('0')), medal});
    }
    QStringList written;
    for (const auto& [name, tiles] : sheets) {
        // Cards, backs and table pictures go on green felt, the same as in play; the other sheets
        // go on the checkerboard.
        const bool felt = name.startsWith("cards") || name == "backs" || name == "table";
        const QString file = QDir(dir).filePath("sheet-" + name + ".png");
        if (!Compose(name, tiles, felt).save(file)) return {};
        written.append(file);
    }
    return written;
}

} // namespace zorvan::resources
