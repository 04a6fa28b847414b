#pragma once
// The owner-drawn button of every window: a glossy face built from small red pictures and
// gradient lines, recoloured at paint time into eight colour families.
#include "kit/text_fit.h"
#include <QColor>
#include <QFont>
#include <QImage>

#include <QPushButton>

#include <functional>
#include <vector>

namespace zorvan {

enum TColorSB { DRed, DGreen, DBlue, DNavy, DYellow, DViolet, DOrang, DCards };
enum THeightSB { D30, D45, D60 };
inline constexpr int kColorSBCount = 8;

// Where the glyph stands relative to the caption.
enum class GlyphLayout { Left, Right, Bottom };

// Everything the painting depends on; the widget fills it from its properties and state.
struct VelButtonLook {
    int width = 100;
    int height = 30;
    TColorSB colorSB = DRed;
    int kLightSB = 0; // 0..100
    bool nata = false;
    bool smooth = true;
    bool kontur = true;
    bool grayDis = false;
    bool lightFont = false;
    QColor fontColor = Qt::black;
    QColor colorMouse = Qt::black;
    QString caption;
    QFont font;
    QImage glyph;
    GlyphLayout layout = GlyphLayout::Left;
    int margin = -1;
    qreal ratio = 1; // the screen's pixels per layout pixel
    // State.
    bool pressed = false;
    bool disabled = false;
    bool focused = false; // has focus and is the default button
    bool mouseIn = false;
};

// A colour of the red design turned into a family and lightened (second style off).
QColor RecolourColour(QColor colour, TColorSB family, int light);
// A red picture turned into a family and lightened; nothing happens for DRed without light.
void RecolourButtonPicture(QImage& picture, TColorSB family, bool secondStyle, int light);

// The gradient row colours (0xRRGGBB) of the red design at 30, 45 and 60 pixels, rows
// 1..height-1.
const std::vector<QRgb>& GradientRows(THeightSB height);

// The face without caption and focus mark: the off-screen bitmap, transparent where unpainted.
QImage PaintButtonFace(const VelButtonLook& look);
// The caption as the button draws it: fitted into its face by the one fitting rule.
FittedText FitCaption(const VelButtonLook& look);
// The whole button as the widget shows it, over `background`.
void PaintVelButton(QPainter& painter, const VelButtonLook& look,
                    const std::function<void(QPainter&, QRect)>& onDraw = {});
QImage RenderVelButton(const VelButtonLook& look, QColor background);

class TVelCardsButton : public QPushButton {
    Q_OBJECT
  public:
    explicit TVelCardsButton(QWidget* parent = nullptr);
    TVelCardsButton(const QString& caption, QWidget* parent = nullptr);

    TColorSB ColorSB() const { return colorSB_; }
    void SetColorSB(TColorSB value);
    int KLightSB() const { return kLightSB_; }
    void SetKLightSB(int value); // 0..100
    THeightSB HeightSB() const { return heightSB_; }
    void SetHeightSB(THeightSB value); // also sets the height: 30, 45 or 60
    QColor ColorMouse() const { return colorMouse_; }
    void SetColorMouse(QColor value) { colorMouse_ = value; }
    bool LightFont() const { return lightFont_; }
    void SetLightFont(bool value) { lightFont_ = value; }
    bool GrayDis() const { return grayDis_; }
    void SetGrayDis(bool value);
    bool Kontur() const { return kontur_; }
    void SetKontur(bool value);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value);
    bool Nata() const { return nata_; }
    void SetNata(bool value);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(QColor value);
    QImage Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    GlyphLayout Layout() const { return layout_; }
    void SetLayout(GlyphLayout value);
    int Margin() const { return margin_; }
    void SetMargin(int value); // -1 centres the caption

    bool MouseInPos() const { return mouseInPos_; }
    // The default/focused button of its window.
    bool IsFocused() const;

    std::function<void(TVelCardsButton&, QPainter&, QRect)> OnDrawButton;
    std::function<void(TVelCardsButton&)> OnMouseEnter;
    std::function<void(TVelCardsButton&)> OnMouseLeave;

    // Placed by hand the button keeps the size it was given; in a layout it asks for its
    // caption's room at the height of its face.
    void SetLaidOut(bool value);

    VelButtonLook Look() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    TColorSB colorSB_ = DRed;
    int kLightSB_ = 0;
    THeightSB heightSB_ = D30;
    QColor colorMouse_ = Qt::black;
    QColor fontColor_ = Qt::black;
    bool lightFont_ = false;
    bool grayDis_ = false;
    bool mouseInPos_ = false;
    bool kontur_ = true;
    bool smooth_ = true;
    bool nata_ = false;
    QImage glyph_;
    GlyphLayout layout_ = GlyphLayout::Left;
    int margin_ = -1;
    bool laidOut_ = false;
};

} // namespace zorvan
