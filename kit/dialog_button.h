#pragma once
// The owner-drawn button as the windows show it: every button of every window is one, in the
// colours of the window's design and in the player's alternative look when it is chosen.
#include "kit/vel_cards_button.h"

namespace zorvan {

struct Settings;

// Colours, a light caption and the alternative look of the player's "new buttons" setting.
void StyleButton(const Settings& settings, TVelCardsButton* button, TColorSB colour, QColor text,
                 QColor mouseText);

// A button of a window laid out by a layout: the red design with a white caption that turns
// yellow under the mouse, the face's own height and as wide as its caption needs.
TVelCardsButton* DialogButton(const Settings& settings, const QString& caption, QWidget* parent);
// The same in the plain look, for a window that can open before the settings are read.
TVelCardsButton* DialogButton(const QString& caption, QWidget* parent);

} // namespace zorvan
