#pragma once
// The one rule for fitting a text into a control: the font shrinks a pixel at a time down to a
// floor, and only a text that is still too wide is elided at the right. Every control that
// shows a word-table text goes through it, so a longer translation never spills or is cut
// mid-letter.
#include <QFont>
#include <QSize>
#include <QString>

namespace zorvan {

struct FittedText {
    QFont font;
    QString text;
    bool elided = false;
};

// The smallest pixel size the rule may shrink `font` to.
int FitFloor(const QFont& font);

// `text` (one line) in `font` fitted into `width` pixels.
FittedText FitText(const QString& text, const QFont& font, int width);

// The same rule for one of several lines set `lineStep` pixels apart: the text's ink must also
// leave a pixel of the step clear, so scripts whose glyphs fill the whole em (Chinese, Japanese,
// Korean) never touch the next line; height alone never elides.
FittedText FitTextInStep(const QString& text, const QFont& font, int width, int lineStep);

// The same rule for a text that may take two lines: broken at the blank (or, in a text without
// blanks, the character) that lets the larger font fit, the lines joined with a line feed.
FittedText FitTwoLines(const QString& text, const QFont& font, int width);

// `text` word-wrapped in `font` fitted into a box of `size`; eliding cuts the last line.
FittedText FitTextInBox(const QString& text, const QFont& font, QSize size);

// The blank kept inside a button's face on either side, so that a caption clears the edges and
// the focus frame; `height` is the button's.
int CaptionInset(int height);

} // namespace zorvan
