#pragma once
// The window's one door to the word tables, sounds, fonts, pictures and buttons of the other
// table and storage modules, so that the painters stay independent of how those are stored.
#include "game/card.h"
#include "kit/dialog_button.h"
#include "kit/picture_sources.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string_view>

namespace zorvan {

// Loads the deck, the backs of the day and the table background (purple or green) for a card
// size class and a client size (at start and whenever the window size changes), the background
// for a screen of `ratio`.
void PrepareTablePictures(CardGraphics& pictures, bool purple, int cardClass, int clientWidth,
                          int clientHeight, qreal ratio = 1);

// Plays a built-in sound effect; with wait the call returns when it has ended.
void Sfx(std::string_view name, bool wait);
// Speaks the card's name from the voice library; silent without it.
void SpeakCardName(Card card);

// A picture of the program's own resources by its resource name; null when missing.
QImage NamedPicture(const QString& name);

// Card pictures of the prepared card size class (1 small 69 x 94, 0 and 2 large); stand-ins
// when a build has no generated pictures.
QImage CardFace(const CardGraphics& pictures, Card card);
QImage CardBack(const CardGraphics& pictures, bool turned);
// The table background stretched to a client size in the pixels of a screen of `ratio`; the
// plain window colour without one.
QImage TableBackground(const CardGraphics& pictures, int width, int height, qreal ratio = 1);

} // namespace zorvan
