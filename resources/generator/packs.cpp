// Our optional libraries for the club server to hand out: three deck styles, three back sets,
// five backgrounds in every colour and the purple design, drawn as folders of pictures named as
// the program asks for them (the build zips each folder into its ".dll").
#include "art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <map>

namespace zorvan::art {
namespace {

const char* const kSuitPrefixes[] = {"Ch", "Bu", "Kr", "Pi"};
const char* const kSymbols[] = {"Cher", "Bubi", "Kres", "Piki"};
const char* const kRanks[] = {"06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
const char* const kBackDays[] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                 "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
// The picture language codes, and the word table's column of each (English first).
const char* const kLanguages[] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};
const QColor kGoldText(0xF0, 0xD0, 0x60);

bool Save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (path.endsWith(".jpg"))
        return image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 85);
    return image.save(path, "PNG");
}

Entry Sized(const QString& name, int w, int h) {
    Entry e;
    e.name = name;
    e.width = w;
    e.height = h;
    return e;
}

// A deck style: every face in both sizes and the suit symbols, in the style's look.
bool WriteDeck(const QString& folder, const QString& code, int look) {
    SetDeckLook(look);
    bool ok = true;
    for (const char* suit : kSuitPrefixes)
        for (const char* rank : kRanks) {
            const QString base = QString::fromLatin1(suit) + QString::fromLatin1(rank);
            ok &= Save(PaintCardFace(Sized(base, 69, 94)), folder + "/" + base + code + ".png");
            ok &= Save(PaintCardFace(Sized(base, 146, 198)), folder + "/" + base + code + "B.png");
        }
    for (const char* symbol : kSymbols) {
        const QString base = QString::fromLatin1(symbol);
        ok &= Save(PaintSuitSymbol(Sized(base, 20, 20)), folder + "/" + base + code + ".png");
        ok &= Save(PaintSuitSymbol(Sized(base, 40, 40)), folder + "/" + base + code + "B.png");
    }
    SetDeckLook(0);
    return ok;
}

// The built-in back patterns in another colouring: the channels turned round, or sepia.
QImage Tinted(QImage image, int tint) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
            switch (tint) {
            case 1:
                line[x] = qRgba(g, b, r, a);
                break;
            case 2:
                line[x] = qRgba(b, r, g, a);
                break;
            default: {
                const int grey = (r * 30 + g * 59 + b * 11) / 100;
                line[x] = qRgba(qMin(255, grey + 40), qMin(255, grey + 18), qMax(0, grey - 20), a);
            }
            }
        }
    }
    return image;
}

// A back set: upright and turned backs in both sizes; the set's own colouring of each pattern.
bool WriteBacks(const QString& folder, const QString& code, int count, int tint) {
    bool ok = true;
    for (int k = 0; k < count; ++k) {
        const QString day = QString::fromLatin1(kBackDays[k % 7]);
        const QString name = QString::fromLatin1(kBackDays[k]);
        const int own = k < 7 ? tint : (tint + k) % 3;
        const struct {
            QString suffix;
            int w, h;
            bool turned;
        } sizes[] = {
            {"", 69, 94, false}, {"B", 146, 198, false}, {"", 94, 69, true}, {"B", 198, 146, true}};
        for (const auto& s : sizes) {
            const QImage back =
                Tinted(PaintBack(Sized(day + (s.turned ? "R" : ""), s.w, s.h)), own);
            ok &=
                Save(back, folder + "/" + name + (s.turned ? "R" : "") + code + s.suffix + ".png");
        }
    }
    return ok;
}

// A grey texture of one background kind at the large size; coloured afterwards.
QImage Texture(int kind) {
    const int w = 1520, h = 1000;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(static_cast<quint32>(kind * 7919));
    switch (kind) {
    case 1: { // a soft light from the middle with rays
        QRadialGradient g(w / 2.0, h / 2.0, w * 0.62);
        g.setColorAt(0, QColor(190, 190, 190));
        g.setColorAt(1, QColor(70, 70, 70));
        p.fillRect(img.rect(), g);
        DrawRays(p, QPointF(w / 2.0, h / 2.0), 36, w, QColor(255, 255, 255, 18));
        break;
    }
    case 3: { // a woven cloth
        p.setPen(Qt::NoPen);
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8) {
                const bool warp = ((x / 8) + (y / 8)) % 2 == 0;
                p.setBrush(QColor::fromHsv(0, 0, warp ? 140 : 108));
                p.drawRect(warp ? QRectF(x, y + 1, 8, 6) : QRectF(x + 1, y, 6, 8));
            }
        break;
    }
    case 4: { // bubbles of light
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(150, 150, 150));
        g.setColorAt(1, QColor(90, 90, 90));
        p.fillRect(img.rect(), g);
        for (int i = 0; i < 260; ++i) {
            const double r = 8 + random.bounded(60);
            const QPointF c(random.bounded(w), random.bounded(h));
            QRadialGradient b(c, r);
            b.setColorAt(0, QColor(255, 255, 255, 50));
            b.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(b);
            p.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
            p.drawEllipse(c, r, r);
        }
        break;
    }
    case 5: { // tiles, each with a pressed suit
        for (int y = 0; y < h; y += 100)
            for (int x = 0; x < w; x += 100) {
                const int suit = 1 + ((x / 100) + (y / 100)) % 4;
                p.fillRect(QRect(x, y, 100, 100), QColor(120, 120, 120));
                p.setPen(QPen(QColor(160, 160, 160), 2));
                p.drawLine(x, y, x + 99, y);
                p.drawLine(x, y, x, y + 99);
                p.setPen(QPen(QColor(80, 80, 80), 2));
                p.drawLine(x + 99, y, x + 99, y + 99);
                p.drawLine(x, y + 99, x + 99, y + 99);
                p.save();
                p.translate(x + 30, y + 30);
                p.scale(40, 40);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(100, 100, 100));
                p.drawPath(SuitPath(suit));
                p.restore();
            }
        break;
    }
    default: { // felt: fine fibres over a slow shading
        QRadialGradient g(w * 0.45, h * 0.4, w * 0.75);
        g.setColorAt(0, QColor(150, 150, 150));
        g.setColorAt(1, QColor(95, 95, 95));
        p.fillRect(img.rect(), g);
        for (int i = 0; i < 30000; ++i) {
            const QPointF a(random.bounded(w), random.bounded(h));
            const double angle = random.bounded(6.283);
            const double len = 3 + random.bounded(6.0);
            p.setPen(QPen(QColor::fromHsv(0, 0, 60 + random.bounded(140), 60), 1));
            p.drawLine(a, a + QPointF(std::cos(angle) * len, std::sin(angle) * len));
        }
    }
    }
    return img;
}

// The texture in one of the seven window colours: grey 128 gives the colour itself.
QImage Coloured(const QImage& texture, QColor colour) {
    QImage out(texture.size(), QImage::Format_RGB32);
    const int cr = colour.red(), cg = colour.green(), cb = colour.blue();
    for (int y = 0; y < texture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(texture.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            const int v = qGray(in[x]);
            const auto shade = [v](int c) {
                return v <= 128 ? c * v / 128 : c + (255 - c) * (v - 128) / 254;
            };
            line[x] = qRgb(shade(cr), shade(cg), shade(cb));
        }
    }
    return out;
}

bool WriteBackgrounds(const QString& folder) {
    const char* const codes[] = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
    const QRgb colours[] = {0x008000, 0x800000, 0x804000, 0x808000, 0x008080, 0x000080, 0x800080};
    bool ok = true;
    for (int kind : {1, 3, 4, 5, 6}) {
        const QImage texture = Texture(kind);
        for (int c = 0; c < 7; ++c) {
            const QImage large = Coloured(texture, QColor::fromRgb(colours[c]));
            const QString name =
                QString("Fon%1%2").arg(kind, 2, 10, QLatin1Char('0')).arg(codes[c]);
            ok &= Save(large, folder + "/" + name + "B.jpg");
            ok &= Save(large.scaled(760, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       folder + "/" + name + ".jpg");
        }
    }
    return ok;
}

// The word table's texts of one identifier, by language column (English first).
QStringList Words(const QString& table, const QString& id) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly)) return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        QStringList f = line.split('\t');
        if (f.size() < 11 || f[0] != id) continue;
        f.removeFirst();
        for (QString& t : f) {
            if (t == "=") t = f[0];
            t.replace("\\s", " ").replace("\\n", " ").replace("\\\\", "\\");
        }
        return f;
    }
    return {};
}

// The purple background of a dialog or the table: a deep gradient with a golden border.
QImage PurpleBackground(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w * 0.3, h);
    g.setColorAt(0, QColor(0x5A, 0x10, 0x9A));
    g.setColorAt(0.55, QColor(0x34, 0x06, 0x64));
    g.setColorAt(1, QColor(0x1C, 0x02, 0x3C));
    p.fillRect(img.rect(), g);
    QRandomGenerator random(static_cast<quint32>(w * 31 + h));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < w * h / 2500; ++i) {
        p.setBrush(QColor(0xFF, 0xE8, 0xA0, 20 + random.bounded(60)));
        const QPointF c(random.bounded(w), random.bounded(h));
        p.drawPath(StarPath(c, 2 + random.bounded(4.0), 1, 4));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xAF, 0x32), 2));
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 10, 10);
    p.setPen(QPen(QColor(0xC8, 0xAF, 0x32, 110), 1));
    p.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 7, 7);
    return img;
}

// A title in gold on a clear picture: the purple overlay, header style 1 and the ribbon text.
QImage Lettering(int w, int h, const QString& text, bool plate) {
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (plate) { // header style 1: a grey plate with a purple band
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(0xE8, 0xE8, 0xEC));
        g.setColorAt(1, QColor(0xB8, 0xB8, 0xC4));
        p.setBrush(g);
        p.setPen(QPen(QColor(0x60, 0x20, 0x90), 2));
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 3.0, h / 3.0);
        DrawFancyText(p, QRectF(0, 0, w, h), text,
                      PixelFont(FamilyFor(text, true), h * 2 / 3, true), QColor(0x60, 0x20, 0x90),
                      Qt::white, 1.5, QColor(0, 0, 0, 90));
    } else {
        DrawFancyText(p, QRectF(0, 0, w, h), text,
                      PixelFont(FamilyFor(text, true), h * 2 / 3, true), kGoldText,
                      QColor(0x40, 0x10, 0x60), 2.0, QColor(0, 0, 0, 120));
    }
    return img;
}

// An icon strip of 48 x 48 frames: a suit turning round on a glow.
QImage IconStrip(int frames, int suit) {
    QList<QImage> list;
    for (int k = 0; k < frames; ++k) {
        QImage frame = NewImage(48, 48);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(24, 24, 22);
        glow.setColorAt(0, QColor(0xFF, 0xE0, 0x80, 200));
        glow.setColorAt(1, QColor(0xFF, 0xE0, 0x80, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24, 24), 22, 22);
        const double turn = std::cos(2 * M_PI * k / frames);
        const double wide = 30 * std::max(0.12, std::abs(turn));
        DrawSuit(p, turn >= 0 ? suit : 1 + suit % 4, QRectF(24 - wide / 2, 9, wide, 30));
        list.append(frame);
    }
    return Strip(list);
}

// The firework: thirty 100 x 100 frames of sparks flying out and fading.
QImage Firework() {
    QList<QImage> list;
    QRandomGenerator random(4242);
    struct Spark {
        double angle, speed;
        QColor colour;
    };
    QList<Spark> sparks;
    for (int i = 0; i < 48; ++i)
        sparks.append({random.bounded(2 * M_PI), 0.6 + random.bounded(1.0),
                       QColor::fromHsv(random.bounded(360), 200, 255)});
    for (int k = 0; k < 30; ++k) {
        QImage frame = NewImage(100, 100);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double t = (k + 1) / 30.0;
        for (const Spark& s : sparks) {
            const double r = 46 * s.speed * std::sqrt(t) / 1.6;
            QColor c = s.colour;
            c.setAlpha(int(255 * (1 - t * t)));
            p.setBrush(c);
            p.drawEllipse(
                QPointF(50 + std::cos(s.angle) * r, 50 + std::sin(s.angle) * r + 12 * t * t),
                2.2 * (1.2 - t), 2.2 * (1.2 - t));
        }
        list.append(frame);
    }
    return Strip(list);
}

// The purple design: the table's and menu's background, each dialog's background, its lettering
// in every language (overlay, header style 1, ribbon text), its icon strips and the firework.
bool WriteGraphics(const QString& folder, const QString& words) {
    bool ok = Save(PurpleBackground(760, 500), folder + "/BGLilu.jpg");
    struct Dialog {
        const char* background;
        int w, h;
        const char* header; // header style 1, + language
        int headerWidth;
        const char* word;     // the title's word-table identifier
        bool languageOverlay; // the overlay and ribbon text carry the language code
        const char* strip;
        int frames;
    };
    const Dialog dialogs[] = {
        {"GFormAbout", 440, 425, nullptr, 0, nullptr, false, nullptr, 0},
        {"GFormAdv", 401, 520, "OurGames", 280, "OurGames", true, "GIcon48Adv", 10},
        {"GFormRadio", 340, 320, "Radio", 330, "Radio", true, nullptr, 0},
        {"GFormSpeed", 340, 300, "Speed", 300, "Speed", true, "GIcon48Speed", 10},
        {"GFormEndG", 620, 720, "EndGame", 550, "CompletionOfGame", true, "GIcon48WT", 20},
        {"GFormCount", 325, 500, "CountInfo", 300, "Info", false, "GIcon48COunt", 60},
        {"GFormHistory", 770, 640, "History", 610, "HistoryOfGames", true, "GIcon48History", 12},
    };
    int suit = 0;
    for (const Dialog& d : dialogs) {
        const QString bg = QString::fromLatin1(d.background);
        ok &= Save(PurpleBackground(d.w, d.h), folder + "/" + bg + ".jpg");
        if (d.strip)
            ok &= Save(IconStrip(d.frames, 1 + suit++ % 4), folder + "/" + d.strip + ".png");
        if (!d.word) continue;
        const QStringList texts = Words(words, QString::fromLatin1(d.word));
        if (texts.size() < 10) {
            std::fprintf(stderr, "packs: no word %s\n", d.word);
            return false;
        }
        // Picture codes by word-table column; Japanese and Korean use the English pictures.
        const int columns[] = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int i = 0; i < 8; ++i) {
            const QString text = texts[columns[i]].toUpper();
            const QString code = d.languageOverlay ? QString::fromLatin1(kLanguages[i]) : QString();
            if (!d.languageOverlay && i > 0) break;
            const QString header = QString::fromLatin1(d.header) + code;
            ok &= Save(Lettering(d.headerWidth, 48, text, true), folder + "/" + header + ".png");
            const QString overlay =
                d.languageOverlay ? bg + code : bg + "L"; // the count dialog's ribbon text
            ok &= Save(Lettering(d.headerWidth, 90, text, false), folder + "/" + overlay + ".png");
        }
    }
    ok &= Save(Firework(), folder + "/GTouch.png");
    // The club pictures of the purple dialogs: the built-in club's first frame in purple tones
    // (one frame; the program shows a still picture as it is).
    for (const char* club : {"A", "B", "C", "E", "F", "G"}) {
        Entry e = Sized(QStringLiteral("GClub") + club, 60, 75);
        e.frames = 12;
        const QImage first = PaintAnimation(e).copy(0, 0, 60, 75);
        ok &= Save(Tinted(first, 2), folder + "/Gif" + club + ".png");
    }
    return ok;
}

} // namespace

int WritePacks(const QString& outDir, const QString& words) {
    bool ok = true;
    ok &= WriteDeck(outDir + "/VelCards06A", "Mod", 1);
    ok &= WriteDeck(outDir + "/VelCards06A", "Big", 2);
    ok &= WriteDeck(outDir + "/VelCards06C", "Fra", 3);
    ok &= WriteBacks(outDir + "/VelCards06B", "Cl1", 7, 3);
    ok &= WriteBacks(outDir + "/VelCards06B", "Cl2", 7, 1);
    ok &= WriteBacks(outDir + "/VelCards06B", "Ani", 10, 2);
    ok &= WriteBackgrounds(outDir + "/VelBackG03");
    ok &= WriteGraphics(outDir + "/VelCGraph1", words);
    if (!ok) std::fprintf(stderr, "packs: a picture could not be written\n");
    return ok ? 0 : 1;
}

} // namespace zorvan::art
