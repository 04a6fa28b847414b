#pragma once
// The four font roles of every painter ("decor", "serif", "fixed", "conew") as Qt fonts, and
// the Windows families they name mapped onto the fonts a Debian machine has.
#include "kit/table_layout.h"

#include <QFont>

#include <string_view>

namespace zorvan {

struct Settings;

// Maps "Comic Sans MS", "Courier New", "Arial", "MS Sans Serif" and "FixedSys" onto Comic Neue,
// Liberation Mono, Liberation Sans and DejaVu Sans Mono. Call once after the application
// object exists; further calls do nothing.
void InstallFontSubstitutions();

// The face of a role with its pixel height `FontSize`(h, role); an unknown role gives the
// application font at height h.
QFont RoleFont(const Settings& s, std::string_view role, int h, bool bold = false);
// The face of a role at exactly `pixelHeight`, for heights already scaled.
QFont RoleFace(const Settings& s, std::string_view role, int pixelHeight, bool bold = false);

// The main window's menu and command buttons: the "decor" face at
// round(FontSize(20, "decor") x CardScale x f), f 1.0 in window mode 1 and 0.9 otherwise.
int MenuButtonFontHeight(const Settings& s, Ratio cardScale);
// The member list and its panels: fixed pitch, "fixed" at FontSize(11) in window mode 1,
// otherwise bold "conew" at FontSize(round(CardScale x 16)).
QFont MemberListFont(const Settings& s, Ratio cardScale);

} // namespace zorvan
