#pragma once
// The window's one door to the word tables, sounds, fonts, pictures and buttons of the other
// table and storage modules, so that the painters stay independent of how those are stored.
#include "game/card.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string_view>

namespace zorvan {

// The settings record of the run; the window sets it at start. Until then the defaults.
void SetWindowSettings(Settings* settings);
const Settings& WindowSettings();

// Loads the deck, the backs of the day and the table background for a card size class and a
// client size (at start and whenever the window size changes).
void PrepareTablePictures(int cardClass, int clientWidth, int clientHeight);

// Plays a built-in sound effect; with wait the call returns when it has ended.
void Sfx(std::string_view name, bool wait);
// Speaks the card's name from the voice library; silent without it.
void SpeakCardName(Card card);

// Font height of a base height in one of the roles "decor", "serif", "fixed", "conew".
int FontHeight(int h, const char* family);
QFont FamilyFont(const char* family, int pixelHeight, bool bold);

void StyleButton(TVelCardsButton* button, TColorSB colour, QColor text, QColor mouseText);

// A picture of the program's own resources by its resource name; null when missing.
QImage NamedPicture(const QString& name);

// Card pictures of the prepared card size class (1 small 69 x 94, 0 and 2 large).
QImage CardFace(Card card);
QImage CardBack(bool turned);
bool DeckIsWide();
// The table background of the window's client size.
QImage TableBackground(int width, int height);

} // namespace zorvan
