/*
 * Builds the table window for widget tests and drives it like a player. The constructor sets fixed
 * settings and a fixed seed before creating and showing the window, so deals repeat. Step presses
 * the main button, clicks a card or ticks the timer. PlayAndCatchHalfWay plays a card at match
 * start and grabs the window once the flight is half done.
 */
#include "tests/table/table_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zorvan {

// The settings are set before the window is created, which takes them as its constructor argument.
Table::Table(int windowMode, bool flights) {
    settings.WindowMode = windowMode;
    settings.OwnCursor = false;
    settings.FlyCardsOn = flights;
    settings.FlightSpeed = 6;
    WindowOptions options;
    options.Seed = 77;
    form = std::make_unique<TForm1>(settings, nullptr, options);
    form->show();
}

bool Table::ClickAPlayableCard() {
    const QRect strip = form->ImageCards2->geometry();
    // Clicks every 12 pixels from x 4 and stops once the state leaves kPlayer2ToPlay, since that
    // means a click played a card.
    for (int x = 4; x < strip.width(); x += 12) {
        if (S().State != kPlayer2ToPlay) return true;
        QTest::mouseClick(form->ImageCards2, Qt::LeftButton, {}, QPoint(x, strip.height() / 2));
    }
    return S().State != kPlayer2ToPlay;
}

void Table::Step() {
    if (form->Button7->isVisible() && form->Button7->isEnabled()) {
        QTest::mouseClick(form->Button7, Qt::LeftButton);
    } else if (S().State == kPlayer2ToPlay && S().ButtonMode == 2) {
        ASSERT_TRUE(ClickAPlayableCard()) << "no playable card found by clicking";
    } else {
        QTest::qWait(5);
        form->Controller().TimerTick();
    }
}

CaughtFlight PlayAndCatchHalfWay(Table& t) {
    CaughtFlight f;
    QTest::mouseClick(t.form->Button7, Qt::LeftButton);
    // At most 50 timer ticks are allowed for the computer's moves to reach the player's turn.
    for (int i = 0; i < 50 && t.S().State != kPlayer2ToPlay; ++i)
        t.form->Controller().TimerTick();
    if (t.S().State != kPlayer2ToPlay) {
        ADD_FAILURE() << "the player is not to play";
        return f;
    }
    const HandLayout h = t.form->LayoutOfHand(2);
    int i = 1;
    // Each shown card is probed 2 pixels inside its left edge; i counts from 1 to h.Count.
    while (i <= h.Count && !t.form->Controller().CardPlayableAt(h.Left[i] + 2))
        ++i;
    if (i > h.Count) {
        ADD_FAILURE() << "no playable card";
        return f;
    }
    // The hand shows its cards in slot order without the gaps.
    for (int slot = 1, shown = 0; slot <= kHandSlots; ++slot)
        if (!t.S().Deal.Hands[2][slot].IsEmpty() && ++shown == i)
            f.card = t.S().Deal.Hands[2][slot];
    const QPoint from(h.Left[i], t.form->ImageCards2->y());
    const QRect stol = t.form->ImageStol->geometry();
    f.to = QPoint(stol.left() + t.form->Layout().CellX[2], stol.top() + t.form->Layout().CellY[2]);
    // Example: from (100, 400) to (300, 150) gives 250 steps, so the grab happens at step 125 or
    // later.
    const int steps = std::max(std::abs(f.to.x() - from.x()), std::abs(f.to.y() - from.y()));
    int middleStep = 0;
    // Only the first step at or past half is captured, because f.middle stops being null after it.
    t.form->Flight().OnStep = [&](int step) {
        if (f.middle.isNull() && step >= steps / 2) {
            f.middle = t.form->grab().toImage();
            middleStep = step;
        }
    };
    QTest::mouseClick(t.form->ImageCards2, Qt::LeftButton, {},
                      QPoint(h.Left[i] - t.form->ImageCards2->x() + 2, 20));
    // The handler captures locals by reference, so it is cleared before they go out of scope.
    t.form->Flight().OnStep = nullptr;
    FlightPath path(from.x(), from.y(), f.to.x(), f.to.y());
    // Replays the path to the captured step to find where the card was; with no flight, middleStep
    // is 0 and f.at is left as built.
    for (int k = 0; k < middleStep; ++k)
        f.at = path.Next();
    return f;
}

} // namespace zorvan
