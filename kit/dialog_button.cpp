/*
 * Builds and styles the owner-drawn buttons of dialogs; the settings' NewButtons flag chooses the
 * alternative Nata look.
 */
#include "kit/dialog_button.h"

#include "storage/settings.h"

namespace zorvan {

void StyleButton(const Settings& settings, TVelCardsButton* button, TColorSB colour, QColor text,
                 QColor mouseText) {
    button->SetColorSB(colour);
    button->SetFontColor(text);
    button->SetColorMouse(mouseText);
    button->SetLightFont(true);
    button->SetNata(settings.NewButtons);
}

TVelCardsButton* DialogButton(const Settings& settings, const QString& caption, QWidget* parent) {
    // Builds the plain red button first, then only switches on the Nata look from the settings.
    TVelCardsButton* button = DialogButton(caption, parent);
    button->SetNata(settings.NewButtons);
    return button;
}

TVelCardsButton* DialogButton(const QString& caption, QWidget* parent) {
    auto* button = new TVelCardsButton(caption, parent);
    button->SetColorSB(DRed);
    button->SetFontColor(Qt::white);
    button->SetColorMouse(Qt::yellow);
    button->SetLightFont(true);
    // Unlike StyleButton, this also sets the laid-out flag and the pointing cursor.
    button->SetLaidOut(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace zorvan
