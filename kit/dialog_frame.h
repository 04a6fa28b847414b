#pragma once
// What every auxiliary dialog of the program shares: the grey design with one of three header
// styles or the purple design from the graphics library, the red stripe under the header, the
// animated corner icons of the purple design, the shadowed header text, the click firework and
// the balloon hints.
#include "kit/text_fit.h"
#include "kit/vel_cards_button.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QPainter;
class QTimer;

namespace zorvan {

struct Settings;

// How one dialog looks in each design; the frame does the rest.
struct FrameDesign {
    // Grey headers: style 1 a picture of the graphics library, style 2 a built-in caption
    // picture with the title over it, style 3 a ribbon with a language overlay.
    QRect header; // Image0's place; its height is replaced by the style's; empty: no header
    int headerHeights[3] = {48, 64, 100};
    QString skinHeader; // style 1
    QString caption;    // style 2, drawn at its own size or resized to captionSize
    QSize captionSize;
    QString title;      // style 2, upper case as given
    int titleFont = 40; // FontSize(titleFont, "serif"), bold
    int titleY = 10;
    QString ribbon; // style 3
    QPoint ribbonAt;
    QSize ribbonSize;
    QString ribbonOverlay; // style 3, from the graphics library
    QPoint overlayAt;
    QSize overlaySize;
    int panelTops[3] = {55, 72, 107}; // the red stripe under the header

    // Purple: a background and an optional overlay of the graphics library, icon strips.
    QString background;
    QString overlay;
    QString iconStrip;
    int iconFrames = 0;
    std::vector<QPoint> icons;
    int iconMs = 100;
};

// The design the next dialog opens in: purple only while AuxWindowCustom holds.
struct DialogLook {
    bool purple = false;
    int style = 2; // 1..3, grey only
};

class TDialogFrame : public QDialog {
  public:
    // Loads the purple pictures when the settings ask for them; when that fails, the dialog and
    // every later one of the run open grey with style 2 (the settings are changed).
    TDialogFrame(Settings& settings, const FrameDesign& design, QWidget* parent = nullptr);

    bool Purple() const { return look_.purple; }
    int Style() const { return look_.style; }
    Settings& Options() const { return settings_; }

    // Lays out the header for the grey style (Image0 height, picture, title, stripe).
    void PaintGreyHeader();
    // The part of the purple background under a rectangle of the form, so that text drawn
    // on a child stands on the background; in the screen's pixels.
    QImage BackgroundUnder(const QRect& r) const;
    // An Ok button of the frame's colours at `r`, running the firework and closing.
    TVelCardsButton* MakeOk(const QRect& r, int fontSize);
    // Shows `text` in `label` fitted to the label's width in one or two lines. A text that
    // still had to be cut is kept in CutTexts, which the checks of every language read.
    void FitLabel(QLabel* label, const QString& text, const QFont& font, int lines = 1);
    // The same for a word-wrapped label of any number of lines, fitted to its whole box.
    void FitLabelInBox(QLabel* label, const QString& text, const QFont& font);
    // The same for a text drawn by the dialog itself.
    FittedText Fit(const QString& text, const QFont& font, int width, int lines = 1);
    const QStringList& CutTexts() const { return cut_; }

    QLabel* Image0;
    QLabel* Panel1;
    QTimer* Timer48;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void StepIcons();

    Settings& settings_;
    FrameDesign design_;
    DialogLook look_;
    QImage background_, overlay_, strip_;
    std::vector<QImage> icons_;
    int counter_ = 0;
    bool skinMissing_ = false;
    QStringList cut_;
};

// A club picture ("GClubA".."GClubG"): the built-in strip in the grey design, the graphics
// library's GIF of the same letter ("GifA".."GifG") in the purple one. None for an empty name.
// The built-in strip comes in the pixels of a screen of `ratio`.
std::vector<QImage> ClubFrames(const QString& club, bool purple, qreal ratio);

// The text colour of the purple design.
QColor PurpleTextColour();
// The picture language code of the current settings ("Eng", "Rus", ...) that the dialogs'
// header and overlay pictures end in.
QString FrameLanguageCode(const Settings& settings);

// Where the frames' notices go (the missing graphics library); by default the modal notice.
// Tests catch them here.
void SetFrameNotice(std::function<void(const QString&)> notice);

// Draws the text with a one-pixel shadow of half the colour, mode 'l' from x0, 'c'
// centred between x0 and x1, 'r' ending at x1; y is the top of the text.
void ShadowText(QPainter& p, const QString& text, int x0, int x1, char mode, QColor colour, int y);
QColor ShadowColour(QColor colour);

// The next frame of a 48 x 48 icon strip over the background at `at`.
QImage DialogIconFrame(const QImage& background, const QImage& strip, int frames, int& counter,
                       QPoint at);

// Plays 30 frames of the graphics library's "GTouch" at the mouse, about 360 ms; does
// nothing when the flag is off or the library is missing.
void Firework(bool flag);

// Where a balloon of `size` goes beside `owner` (screen coordinates): the corner asked for
// first (1 below right, 2 below left, 3 above right, 4 above left), the others in turn when it
// does not fit `screen`. Returns the balloon's rectangle and sets the corner used.
QRect BalloonPlace(const QRect& owner, QSize size, const QRect& screen, int corner, int* used);

// `ShowBalloon`: a hint balloon beside `owner` for 5 s, in the "decor" face at size 9 (`font`);
// line breaks of `text` are kept. Returns the balloon, which deletes itself when it closes.
QWidget* ShowBalloon(const QString& title, const QString& text, QWidget* owner, int corner,
                     const QFont& font);
// A balloon holding a picture beside `owner`, without the opening animation, for 5 s.
QWidget* ShowPictureBalloon(const QImage& picture, QWidget* owner, int corner);

} // namespace zorvan
