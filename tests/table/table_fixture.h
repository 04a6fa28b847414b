#pragma once
// The table window against a computer that plays its lowest legal card (the controller's
// stand-in), cards jumping instead of flying unless asked.
#include "table/form1.h"
#include "table/sprite_path.h"

#include <QImage>
#include <QPoint>

#include <memory>

namespace zorvan {

struct Table {
    Settings settings;
    std::unique_ptr<TForm1> form;

    explicit Table(int windowMode = 1, bool flights = false);
    const MatchState& S() const { return form->S(); }

    // Clicks across the lower hand like a player looking for a playable card.
    bool ClickAPlayableCard();
    // One step of a player: press the main button or play a card, else let the timer run.
    void Step();
};

// A card of the lower hand played at the start of a match, pictured half way to its cell.
struct CaughtFlight {
    Card card;
    QPoint to;     // the cell
    PathPoint at;  // where the card was when pictured
    QImage middle; // the window then; null when nothing flew
};
CaughtFlight PlayAndCatchHalfWay(Table& t);

} // namespace zorvan
