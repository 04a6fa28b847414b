/*
 * Paints the owner-drawn button. PaintButtonFace lays two end pictures and either a stretched
 * middle picture or per-row gradient lines onto a transparent device image. Each picture comes
 * from a cached red original, recoloured by a per-family channel rule and optional lightening.
 * PaintVelButton then draws that face, the caption FitCaption sizes into the rectangle CaptionRect
 * gives, an optional caller hook, and the focus mark, whose inset FocusInset shares with the
 * caption fit. TVelCardsButton only holds properties, calls update on change and gathers them with
 * its state into a VelButtonLook each paint, so drawing needs no widget, as RenderVelButton shows.
 */
#include "kit/vel_cards_button.h"

#include "kit/text_fit.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/recolour.h"
#include "kit/resize_png.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace zorvan {
namespace {

// Height class of the pictures: end width w0 and reference height H.
struct PictureClass {
    // Suffix that goes into the picture's name after the "R" or "Q" prefix.
    const char* size; // "29", "44", "59"
    int w0;
    int refHeight;
};

// Heights up to 30 take the first class, up to 45 the second, and any larger height the third. For
// example, h = 40 gives {"44", 13, 45}.
PictureClass ClassOf(int h) {
    if (h <= 30) return {"29", 8, 30};
    if (h <= 45) return {"44", 13, 45};
    return {"59", 17, 60};
}

// 1, 2, 3 at exactly 30, 45, 60 pixels, else 0.
int ExactIndex(int h) {
    // Exact heights use fixed inset tables and the prepared gradient rows. Any other height (0)
    // scales from the class values instead.
    return h == 30 ? 1 : h == 45 ? 2 : h == 60 ? 3 : 0;
}

// DRed and any unlisted value keep the picture's channels. Only DCards distinguishes the second
// style.
ChannelRule RuleOf(TColorSB family, bool secondStyle) {
    switch (family) {
    case DGreen:
        return ChannelRule::SwapRedGreen;
    case DBlue:
        return ChannelRule::BlueFromRed;
    case DNavy:
        return ChannelRule::SwapRedBlue;
    case DYellow:
        return ChannelRule::GreenFromRed;
    case DViolet:
        return ChannelRule::BlueFromRedOnly;
    case DOrang:
        return ChannelRule::Orange;
    case DCards:
        return secondStyle ? ChannelRule::CardsSecond : ChannelRule::CardsRegular;
    default:
        return ChannelRule::Keep;
    }
}

// The red pictures are decoded once; every paint recolours its own copies.
QImage RedPicture(const QString& name) {
    // Entries stay for the program's life; each name is decoded on its first request only.
    static QHash<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, BuiltinPicture(name).convertToFormat(QImage::Format_ARGB32));
    return *it;
}

// A ramp of `count` colours from `from` to `to`, both included.
void AddRamp(std::vector<QRgb>& rows, QRgb from, QRgb to, int count) {
    for (int i = 0; i < count; ++i) {
        // Linear mix with rounding: i = 0 gives from, and i = count - 1 gives to. For example,
        // count 3 from 0 to 200 yields 0, 100, 200.
        auto mix = [&](int a, int b) { return RoundRatio(a * (count - 1 - i) + b * i, count - 1); };
        // The mask strips the alpha byte qRgb sets, so built rows compare equal to the plain
        // 0xRRGGBB table.
        rows.push_back(qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)),
                            mix(qBlue(from), qBlue(to))) &
                       0xFFFFFF);
    }
}

std::vector<QRgb> BuildRows(QRgb nearBlack, QRgb dim, QRgb lightFrom, QRgb lightTo, int lightCount,
                            QRgb dark, QRgb redFrom, QRgb redTo, int redCount) {
    // The row count is 3 + lightCount + 1 + redCount + 1. For 45 px that is 3 + 19 + 1 + 20 + 1 =
    // 44 = h - 1; for 60 px it is 3 + 26 + 1 + 28 + 1 = 59.
    std::vector<QRgb> rows{0x800000, nearBlack, dim};
    AddRamp(rows, lightFrom, lightTo, lightCount);
    rows.push_back(dark);
    AddRamp(rows, redFrom, redTo, redCount);
    rows.push_back(0x800000);
    return rows;
}

QColor OutlineColour(TColorSB family) {
    // Indexed in TColorSB order, so the family must lie in 0..7.
    static const QRgb kOutline[kColorSBCount] = {0xFFC8C8, 0xC8C8FF, 0xC8FFC8, 0xC8FFC8,
                                                 0xFFC8C8, 0xFFFFC8, 0xFF8040, 0xC8AF32};
    return QColor::fromRgb(kOutline[family]);
}

QColor DotColour(TColorSB family) {
    static const QRgb kDot[kColorSBCount] = {0xFFFF00, 0x0000FF, 0x0000FF, 0x00FF00,
                                             0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xDCB4FF};
    return QColor::fromRgb(kDot[family]);
}

// Fixed offsets for the exact heights, indexed by ExactIndex. Slot 0 is unused because other
// heights compute theirs from q.
constexpr std::array<int, 4> kGlyphInset{0, 15, 18, 20};
constexpr std::array<int, 4> kCaptionInset{0, 25, 28, 30};

} // namespace

const std::vector<QRgb>& GradientRows(THeightSB height) {
    // Written out row by row: 29 entries, rows 1..29 of a 30-pixel face.
    static const std::vector<QRgb> k30{0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999,
                                       0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575, 0xB86C6C, 0xB46363,
                                       0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000,
                                       0xA10000, 0xAA0000, 0xB20000, 0xBB0000, 0xC30000, 0xCC0000,
                                       0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000};
    // The light band and the red ramp fill the rows between the fixed lines: 19 + 20 at 45
    // pixels, 26 + 28 at 60.
    static const std::vector<QRgb> k45 =
        BuildRows(0x0B0000, 0x845D5D, 0xEFB4B4, 0xAF4A4A, 19, 0x992222, 0x880000, 0xF40000, 20);
    static const std::vector<QRgb> k60 =
        BuildRows(0x090000, 0x835E5E, 0xF3B7B7, 0xAC4747, 26, 0x962121, 0x840000, 0xF60000, 28);
    // D30 and D45 pick their tables; any other value gets the 60-pixel rows.
    return height == D30 ? k30 : height == D45 ? k45 : k60;
}

QColor RecolourColour(QColor colour, TColorSB family, int light) {
    // Always uses the regular rule, so DCards maps to CardsRegular here.
    QRgb rgb = RecolourRgb(colour.rgb(), RuleOf(family, false));
    if (light != 0) rgb = LightenRgb(rgb, light);
    return QColor::fromRgb(rgb);
}

void RecolourButtonPicture(QImage& picture, TColorSB family, bool secondStyle, int light) {
    // An unlightened DRed picture is the red original itself. In the second style, lightening
    // touches only near-pure-red pixels.
    if ((family == DRed && light == 0) || picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const ChannelRule rule = RuleOf(family, secondStyle);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb before = row[x];
            QRgb after = RecolourRgb(before, rule);
            if (light != 0 && (!secondStyle || NearPureRed(before)))
                after = LightenRgb(after, light);
            row[x] = after;
        }
    }
}

QImage PaintButtonFace(const VelButtonLook& look) {
    const int w = look.width, h = look.height;
    QImage face = DeviceImage(QSize(w, h), look.ratio, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    // Each piece spans h - 1 rows, so a face under 2 pixels high or 1 wide stays empty.
    if (w < 1 || h < 2) return face;
    const int k = ExactIndex(h);
    const PictureClass pc = ClassOf(h);
    // End width scaled from the class: h = 40 gives 13 × 40 / 45 ≈ 11.6 before rounding. At the
    // exact heights q equals w0, for example 8 × 30 / 30.
    const int q = RoundRatio(pc.w0 * h, pc.refHeight);
    const int light = std::clamp(look.kLightSB, 0, 100);
    // The pictures of the screen's height: on smaller pixels the larger ends stay sharp.
    const QString stem =
        QLatin1String(look.nata ? "Q" : "R") + QLatin1String(ClassOf(qRound(h * look.ratio)).size);
    auto piece = [&](const char* part) {
        QImage picture = RedPicture(stem + QLatin1String(part));
        RecolourButtonPicture(picture, look.colorSB, look.nata, light);
        return picture;
    };

    QPainter p(&face);
    // Ends: stretched to the end rectangle, or resampled first at odd heights when smooth.
    auto drawEnd = [&](const char* part, int x) {
        QImage picture = piece(part);
        if (picture.isNull()) return;
        const QRect end = DeviceRect(QRect(0, 0, q, h - 1), look.ratio);
        // Resampling happens only at non-exact heights with smooth set, and only when ResizePng
        // succeeds. Otherwise QPainter stretches the picture into the end rectangle.
        if (k == 0 && look.smooth && ResizePng(picture, end.width(), end.height())) {
            picture.setDevicePixelRatio(look.ratio);
            p.drawImage(x, 0, picture);
        } else
            p.drawImage(QRect(x, 0, q, h - 1), picture);
    };
    drawEnd("_L", 0);
    // The right end starts at w - q - 1, leaving the last column unpainted, like the gradient
    // rows.
    drawEnd("_R", w - q - 1);

    // Off heights, DCards and nata stretch the middle picture. Only plain exact heights draw
    // gradient rows.
    if (k == 0 || look.colorSB == DCards || look.nata) {
        const QImage middle = piece("_2");
        if (!middle.isNull() && w - 2 * q > 0) p.drawImage(QRect(q, 0, w - 2 * q, h - 1), middle);
    } else {
        // k - 1 maps 1, 2, 3 onto D30, D45, D60.
        const std::vector<QRgb>& rows = GradientRows(static_cast<THeightSB>(k - 1));
        // Row i lies at y = i - 1 and spans x from w0 to w - w0 - 2 inclusive. It is skipped when
        // the button is too narrow for that span.
        for (int i = 1; i <= h - 1 && i <= static_cast<int>(rows.size()); ++i) {
            // The row stops one pixel before the right end, as the platform's lines do; whole
            // layout pixels, so no seam opens on a screen of smaller pixels.
            if (w - pc.w0 - 2 >= pc.w0)
                p.fillRect(QRect(QPoint(pc.w0, i - 1), QPoint(w - pc.w0 - 2, i - 1)),
                           RecolourColour(QColor::fromRgb(rows[i - 1]), look.colorSB, light));
        }
    }

    if (!look.glyph.isNull()) {
        const int gw = look.glyph.width(), gh = look.glyph.height();
        // The off-height glyph inset is 1.6 × q; for example, q = 12 gives 19.2 before rounding.
        const int g = RoundRatio(16 * q, 10);
        const int inset = k == 0 ? g : kGlyphInset[k];
        // Centred over the h - 1 painted rows. Bottom layout overrides this, centring horizontally
        // and lifting the glyph a tenth of the height off the last row.
        int x = 0, y = RoundRatio(h - gh - 1, 2);
        switch (look.layout) {
        case GlyphLayout::Left:
            x = inset;
            break;
        case GlyphLayout::Right:
            x = w - gw - inset;
            break;
        case GlyphLayout::Bottom:
            x = RoundRatio(w - gw, 2);
            y = h - gh - RoundRatio(h, 10) - 1;
            break;
        }
        p.drawImage(x, y, look.glyph);
    }
    return face;
}

namespace {

// Where the caption stands on the face, and how it is aligned there.
QRect CaptionRect(const VelButtonLook& look, int* align) {
    const int w = look.width, h = look.height;
    const int k = ExactIndex(h);
    const PictureClass pc = ClassOf(h);
    const int q = RoundRatio(pc.w0 * h, pc.refHeight);
    // A pressed button shifts its caption one pixel right and down, matching the face offset in
    // PaintVelButton.
    const int c = look.pressed ? 1 : 0;
    QRect text(c, c, w, h);
    if (look.nata) text.translate(0, -1);
    *align = Qt::AlignCenter;
    // With margin -1 the caption is centred over the whole face and the glyph does not move it.
    // Otherwise it is left-aligned, and the glyph's side or the left edge is pushed in. Bottom
    // layout moves neither side.
    if (look.margin != -1) {
        *align = Qt::AlignLeft | Qt::AlignVCenter;
        const int g = RoundRatio(16 * q, 10);
        if (!look.glyph.isNull()) {
            const int skip = look.glyph.width() + (k == 0 ? g + 10 : kCaptionInset[k]);
            if (look.layout == GlyphLayout::Left) text.setLeft(text.left() + skip);
            if (look.layout == GlyphLayout::Right) text.setRight(text.right() - skip);
        } else {
            text.setLeft(text.left() + look.margin);
        }
    }
    return text;
}

} // namespace

// How far the focus mark of the default button stands in from its sides: the frame's side
// (ordinary buttons) or the far edge of a dot (`nata`).
int FocusInset(const VelButtonLook& look) {
    const int h = look.height;
    const int k = ExactIndex(h);
    const PictureClass pc = ClassOf(h);
    const int q = RoundRatio(pc.w0 * h, pc.refHeight);
    // For nata the inset is the dot's outer edge, that is, its inset plus its diameter. At h = 45
    // that is 13 + 5 = 18; an ordinary button at 45 gets 9.
    if (look.nata) {
        static constexpr int kDotInset[4] = {0, 10, 13, 15};
        const int d = h > 60 ? 7 : h > 45 ? 6 : h > 30 ? 5 : h > 20 ? 4 : 3;
        return (k == 0 ? q : kDotInset[k]) + d;
    }
    static constexpr int kInsetX[4] = {0, 7, 9, 11};
    return k == 0 ? RoundRatio(8 * q, 10) : kInsetX[k];
}

FittedText FitCaption(const VelButtonLook& look) {
    int align = Qt::AlignCenter;
    const QRect text = CaptionRect(look, &align);
    // A focused button draws its mark over the face: the caption stays inside it.
    const int inset = std::max(CaptionInset(look.height), look.kontur ? FocusInset(look) + 2 : 0);
    // A left-aligned caption loses the inset once, at its right; a centred one loses it on both
    // sides. A width of 100 at inset 9 leaves 82.
    return FitText(look.caption, look.font,
                   look.margin != -1 ? text.width() - inset : text.width() - 2 * inset);
}

void PaintVelButton(QPainter& painter, const VelButtonLook& look,
                    const std::function<void(QPainter&, QRect)>& onDraw) {
    const int w = look.width, h = look.height;
    const int k = ExactIndex(h);
    const int c = look.pressed ? 1 : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The whole face also moves one pixel when pressed.
    painter.drawImage(c, c, PaintButtonFace(look));

    // Caption.
    int align = Qt::AlignCenter;
    const QRect text = CaptionRect(look, &align);
    QColor colour = look.fontColor;
    // Disabled buttons turn grey only with grayDis; the hover colour applies only to enabled
    // buttons with lightFont.
    if (look.disabled)
        colour = look.grayDis ? QColor(0xC0, 0xC0, 0xC0) : look.fontColor;
    else if (look.lightFont && look.mouseIn)
        colour = look.colorMouse;
    const FittedText fit = FitCaption(look);
    painter.setFont(fit.font);
    painter.setPen(colour);
    painter.drawText(text, align | Qt::TextSingleLine, fit.text);

    // The hook runs after the caption and before the focus mark, so the mark is drawn over
    // whatever it adds.
    if (onDraw) onDraw(painter, QRect(0, 0, w, h));

    // Focus mark of the default button.
    if (look.focused && look.kontur) {
        if (!look.nata) {
            // Frame inset for off heights, stepping with height; the exact heights read kInsetY
            // instead.
            const int b = h <= 20 ? 3 : h <= 30 ? 4 : h <= 60 ? 5 : 6;
            static constexpr int kInsetY[4] = {0, 4, 5, 6};
            const int ix = FocusInset(look);
            const int iy = k == 0 ? b : kInsetY[k];
            const double corner = k == 0 ? 2 * b : ix; // 7, 9, 11 at the exact heights
            // The platform's rectangle leaves out its right and bottom edges.
            const QRect r(QPoint(c + ix, c + iy), QPoint(w + c - ix - 1, h + c - iy - 1));
            painter.setPen(OutlineColour(look.colorSB));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), corner / 2, corner / 2);
        } else {
            const int d = h > 60 ? 7 : h > 45 ? 6 : h > 30 ? 5 : h > 20 ? 4 : 3;
            const int inset = FocusInset(look) - d;
            // Both dots are centred vertically and placed d wide inside the dot inset on each
            // side.
            const int y = c + RoundRatio(h - d, 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(DotColour(look.colorSB));
            painter.drawEllipse(QRect(c + inset, y, d, d));
            painter.drawEllipse(QRect(w + c - inset - d, y, d, d));
        }
    }
    painter.restore();
}

QImage RenderVelButton(const VelButtonLook& look, QColor background) {
    // At least 1 × 1 and opaque, so the background fills whatever the face leaves transparent.
    QImage image(std::max(look.width, 1), std::max(look.height, 1), QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    PaintVelButton(painter, look);
    return image;
}

TVelCardsButton::TVelCardsButton(QWidget* parent) : TVelCardsButton(QString(), parent) {}

TVelCardsButton::TVelCardsButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // Starts at 100 × 30, the D30 height. The hover attribute makes enter and leave repaint.
    resize(100, 30);
    setAttribute(Qt::WA_Hover, true);
}

void TVelCardsButton::SetColorSB(TColorSB value) {
    if (value == colorSB_) return;
    colorSB_ = value;
    update();
}

void TVelCardsButton::SetKLightSB(int value) {
    value = std::clamp(value, 0, 100);
    if (value == kLightSB_) return;
    kLightSB_ = value;
    update();
}

void TVelCardsButton::SetHeightSB(THeightSB value) {
    if (value == heightSB_) return;
    heightSB_ = value;
    // Height follows the class, 30, 45 or 60; the width is kept.
    resize(width(), value == D30 ? 30 : value == D45 ? 45 : 60);
    update();
}

void TVelCardsButton::SetGrayDis(bool value) {
    grayDis_ = value;
    update();
}
void TVelCardsButton::SetKontur(bool value) {
    kontur_ = value;
    update();
}
void TVelCardsButton::SetSmooth(bool value) {
    smooth_ = value;
    update();
}
void TVelCardsButton::SetNata(bool value) {
    nata_ = value;
    update();
}
void TVelCardsButton::SetFontColor(QColor value) {
    fontColor_ = value;
    update();
}
void TVelCardsButton::SetGlyph(const QImage& glyph) {
    glyph_ = glyph;
    update();
}
void TVelCardsButton::SetLayout(GlyphLayout value) {
    layout_ = value;
    update();
}
void TVelCardsButton::SetLaidOut(bool value) {
    laidOut_ = value;
    updateGeometry();
}

QSize TVelCardsButton::sizeHint() const {
    if (!laidOut_) return size();
    // D30, D45 and D60 give 30, 45 and 60.
    const int height = 30 + 15 * static_cast<int>(heightSB_);
    // The air a platform button leaves beside its caption.
    const int caption = fontMetrics().horizontalAdvance(text()) + 2 * (CaptionInset(height) + 6);
    return {std::max(caption, 3 * height / 2), height};
}

QSize TVelCardsButton::minimumSizeHint() const {
    if (!laidOut_) return size();
    const QSize hint = sizeHint();
    // Narrower than its caption the button shrinks the caption's font by the fitting rule.
    return {std::min(hint.width(), 2 * hint.height()), hint.height()};
}

void TVelCardsButton::SetMargin(int value) {
    margin_ = value;
    update();
}

bool TVelCardsButton::IsFocused() const {
    if (hasFocus()) return true;
    // A default button stays marked while the focus rests on something that is not a button.
    return isDefault() && !qobject_cast<QPushButton*>(QApplication::focusWidget());
}

VelButtonLook TVelCardsButton::Look() const {
    VelButtonLook look;
    look.width = width();
    look.height = height();
    look.colorSB = colorSB_;
    look.kLightSB = kLightSB_;
    look.nata = nata_;
    look.smooth = smooth_;
    look.kontur = kontur_;
    look.grayDis = grayDis_;
    look.lightFont = lightFont_;
    look.fontColor = fontColor_;
    look.colorMouse = colorMouse_;
    look.caption = text();
    look.font = font();
    look.glyph = glyph_;
    look.layout = layout_;
    look.margin = margin_;
    look.ratio = devicePixelRatioF();
    look.pressed = isDown();
    look.disabled = !isEnabled();
    // Requires actual focus as well, so the default-button branch of IsFocused alone never marks
    // the face.
    look.focused = hasFocus() && IsFocused();
    look.mouseIn = mouseInPos_;
    return look;
}

void TVelCardsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    std::function<void(QPainter&, QRect)> onDraw;
    // Wraps the member hook so the free painter can call it with this button.
    if (OnDrawButton) onDraw = [this](QPainter& p, QRect r) { OnDrawButton(*this, p, r); };
    PaintVelButton(painter, Look(), onDraw);
}

void TVelCardsButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    mouseInPos_ = true;
    update();
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TVelCardsButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    mouseInPos_ = false;
    update();
    if (OnMouseLeave) OnMouseLeave(*this);
}

void TVelCardsButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    update();
}

void TVelCardsButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    update();
}

// Fast clicks must never be lost: the second click of a double click is a press of its own.
void TVelCardsButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click of another button, or one arriving while the button is already down, is
    // accepted and dropped.
    if (event->button() == Qt::LeftButton && !isDown())
        mousePressEvent(event);
    else
        event->accept();
}

void TVelCardsButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The caption's colour and fitted size depend on enablement and font, so these changes
    // repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
}

} // namespace zorvan
