// zorvan-radio-pack DIR: draws the radio logo pack "VelRadio02" (the dialog's switch, frame and
// volume display, the logo of an unknown station and of the default one) as PNG files into DIR.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <map>

namespace {

// Transparent ARGB canvases, so anything a drawing leaves unpainted, such as rounded corners,
// stays see-through in the PNG.
QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The switch: a lamp and a lever, green when playing, red when off.
QImage Switch(bool on) {
    QImage img = Canvas(140, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0x50, 0x50, 0x58));
    // The half-pixel offsets put the one-pixel outline on whole pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 139, 39), 8, 8);
    const QColor lamp = on ? QColor(0x30, 0xE0, 0x40) : QColor(0xE0, 0x20, 0x20);
    p.setBrush(lamp);
    p.drawEllipse(QPointF(20, 20), 10, 10);
    p.setBrush(QColor(0xD0, 0xD0, 0xD8));
    p.drawRoundedRect(QRectF(45, 12, 85, 16), 8, 8);
    p.setBrush(lamp.darker(120));
    // The knob sits at the right end of the lever when on and at the left end when off.
    p.drawEllipse(QPointF(on ? 120 : 55, 20), 11, 11);
    return img;
}

QImage Frame() {
    QImage img = Canvas(140, 110);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 110);
    g.setColorAt(0, QColor(0xC8, 0xA0, 0x50));
    g.setColorAt(1, QColor(0x80, 0x58, 0x20));
    p.setPen(QPen(QColor(0x50, 0x30, 0x10), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 138, 108), 10, 10);
    p.setBrush(QColor(0x20, 0x20, 0x28));
    p.drawRoundedRect(QRectF(12, 12, 116, 86), 6, 6);
    return img;
}

// The volume display: `step` of ten bars lit.
QImage Volume(int step) {
    QImage img = Canvas(80, 50);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x18, 0x10));
    p.drawRoundedRect(QRectF(0, 0, 80, 50), 5, 5);
    for (int i = 0; i < 10; ++i) {
        // Bars grow by 3 pixels, from 6 to 33, and all stand on y = 45. Bar i starts at x = 5 +
        // 7i, so the last one starts at 68 and ends 7 pixels from the right edge.
        const int h = 6 + i * 3;
        // Lit bars run in hue from 120 for the first to 12 for the tenth, from green towards red.
        p.setBrush(i < step ? QColor::fromHsv(120 - i * 12, 230, 240) : QColor(0x30, 0x38, 0x30));
        p.drawRect(QRectF(5 + i * 7, 45 - h, 5, h));
    }
    return img;
}

QImage Station(const QString& text, QColor colour) {
    QImage img = Canvas(110, 80);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, 110, 80), 8, 8);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Short texts such as "?" get 44 pixels; longer ones, like the two-line logo, get 20.
    f.setPixelSize(text.size() > 2 ? 20 : 44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 110, 80), Qt::AlignCenter, text);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // The application object is created before any painting, since drawing text needs one.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvan-radio-pack DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // The exit code is 2 for wrong use and 1 when the folder cannot be made or a file cannot be
    // written.
    if (!QDir().mkpath(dir.path())) return 1;
    std::map<QString, QImage> all = {
        {"RRADIO_MAING", Switch(true)},
        {"RRADIO_MAINR", Switch(false)},
        {"RRADIO_RAMKA", Frame()},
        {"RRADIO_LOGO_RADIOUN", Station(QStringLiteral("?"), QColor(0x60, 0x60, 0x70))},
        {"RRADIO_LOGO_AVTORADIO", Station(QStringLiteral("AUTO\nRADIO"), QColor(0xC0, 0x20, 0x30))},
    };
    for (int step = 0; step <= 10; ++step)
        all[QStringLiteral("RRADIO_VOLUME%1").arg(step, 2, 10, QChar('0'))] = Volume(step);
    for (const auto& [name, image] : all)
        if (!image.save(dir.filePath(name + ".png"))) return 1;
    return 0;
}
