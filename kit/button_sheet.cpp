/*
 * Paints a reference sheet of owner-drawn buttons: one column per entry of kVariants and one row
 * per colour family, drawn twice, first in the regular style and then in the Nata style. Each cell
 * builds a VelButtonLook with shared defaults and lets the variant's apply function change only
 * the fields it tests. It then hands the look to PaintVelButton with the painter moved to the
 * cell's corner. RenderButtonSheet saves the result as a PNG.
 */
#include "kit/button_sheet.h"

#include "kit/vel_cards_button.h"

#include <QPainter>

namespace zorvan {
namespace {

// Row labels are indexed by the same f that is cast to TColorSB, so their order follows that
// enum's values.
constexpr const char* kFamilyNames[kColorSBCount] = {"DRed",    "DGreen",  "DBlue",  "DNavy",
                                                     "DYellow", "DViolet", "DOrang", "DCards"};
// Each column is 130 pixels wide; the button takes 114 of them (kCell - 16), with 8 pixels on each
// side.
constexpr int kCell = 130;
constexpr int kLabel = 70;

// A 16x16 gold circle, used as the glyph of the glyph-left and glyph-right variants.
QImage SampleGlyph() {
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xFF, 0xD7, 0x00));
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return glyph;
}

} // namespace

QImage ButtonSheet() {
    struct Variant {
        const char* title;
        int height;
        void (*apply)(VelButtonLook&);
    };
    static const Variant kVariants[] = {
        {"30", 30, [](VelButtonLook&) {}},
        {"24", 24, [](VelButtonLook&) {}},
        {"38", 38, [](VelButtonLook&) {}},
        {"45", 45, [](VelButtonLook&) {}},
        {"52", 52, [](VelButtonLook&) {}},
        {"60", 60, [](VelButtonLook&) {}},
        {"30 mouse over", 30, [](VelButtonLook& l) { l.lightFont = l.mouseIn = true; }},
        {"30 pressed", 30, [](VelButtonLook& l) { l.pressed = true; }},
        {"30 disabled", 30, [](VelButtonLook& l) { l.disabled = true; }},
        {"30 disabled grey", 30, [](VelButtonLook& l) { l.disabled = l.grayDis = true; }},
        {"30 focused", 30, [](VelButtonLook& l) { l.focused = true; }},
        {"45 focused", 45, [](VelButtonLook& l) { l.focused = true; }},
        {"38 focused", 38, [](VelButtonLook& l) { l.focused = true; }},
        {"30 light 50", 30, [](VelButtonLook& l) { l.kLightSB = 50; }},
        {"45 glyph left", 45,
         [](VelButtonLook& l) {
             l.glyph = SampleGlyph();
             l.margin = 0;
         }},
        {"45 glyph right", 45,
         [](VelButtonLook& l) {
             l.glyph = SampleGlyph();
             l.layout = GlyphLayout::Right;
             l.margin = 0;
         }},
        {"38 not smooth", 38, [](VelButtonLook& l) { l.smooth = false; }},
    };
    // 17 variants give a sheet 70 + 17 * 130 = 2280 pixels wide.
    constexpr int kColumns = sizeof(kVariants) / sizeof(kVariants[0]);
    constexpr int kRowHeight = 70;
    const int width = kLabel + kColumns * kCell;
    // A 30-pixel title band, then for each of the two styles a 24-pixel style heading and one
    // 70-pixel row per colour family.
    const int height = 30 + 2 * (24 + kColorSBCount * kRowHeight);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x00, 0x80, 0x00));
    QPainter p(&sheet);
    QFont small;
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(Qt::white);
    for (int c = 0; c < kColumns; ++c)
        p.drawText(QRect(kLabel + c * kCell, 4, kCell, 20), Qt::AlignCenter,
                   QString::fromLatin1(kVariants[c].title));
    int top = 30;
    for (bool nata : {false, true}) {
        p.setPen(Qt::white);
        p.drawText(QRect(4, top, 400, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   nata ? QStringLiteral("second style (Nata)") : QStringLiteral("regular style"));
        top += 24;
        for (int f = 0; f < kColorSBCount; ++f) {
            const int rowTop = top + f * kRowHeight;
            p.setPen(Qt::white);
            p.drawText(QRect(4, rowTop, kLabel - 6, 30), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(kFamilyNames[f]));
            for (int c = 0; c < kColumns; ++c) {
                VelButtonLook look;
                look.width = kCell - 16;
                look.height = kVariants[c].height;
                look.colorSB = static_cast<TColorSB>(f);
                look.nata = nata;
                look.caption = QStringLiteral("Options");
                // The cards family gets the golden caption colour; every other family gets white.
                look.fontColor = f == DCards ? QColor(0xC8, 0xAF, 0x32) : QColor(Qt::white);
                look.colorMouse = QColor(0xFF, 0xFF, 0x00);
                look.font.setFamily(QStringLiteral("Comic Sans MS"));
                // Buttons up to 30 pixels high get a 17-pixel caption font and taller ones get 22.
                // This is set before apply, so a variant can still change it.
                look.font.setPixelSize(look.height <= 30 ? 17 : 22);
                kVariants[c].apply(look);
                // save/restore keeps each button's translation from adding to the next one's.
                p.save();
                p.translate(kLabel + c * kCell + 8, rowTop);
                PaintVelButton(p, look);
                p.restore();
            }
        }
        top += kColorSBCount * kRowHeight;
    }
    return sheet;
}

bool RenderButtonSheet(const QString& path) {
    return ButtonSheet().save(path, "PNG");
}

} // namespace zorvan
