#include "kit/font_roles.h"

#include "storage/cp1251.h"
#include "storage/settings.h"

#include <cmath>

namespace zorvan {
namespace {

int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

const std::string* FaceOf(const Settings& s, std::string_view role) {
    if (role == "decor") return &s.FontLarge;
    if (role == "serif") return &s.FontSmall;
    if (role == "fixed") return &s.FontSpecial1;
    if (role == "conew") return &s.FontSpecial2;
    return nullptr;
}

} // namespace

void InstallFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    const struct {
        const char* windows;
        const char* debian;
    } kMap[] = {{"Comic Sans MS", "Comic Neue"},  {"Courier New", "Liberation Mono"},
                {"Arial", "Liberation Sans"},     {"MS Sans Serif", "Liberation Sans"},
                {"FixedSys", "DejaVu Sans Mono"}, {"Fixedsys", "DejaVu Sans Mono"}};
    for (const auto& m : kMap)
        QFont::insertSubstitution(QString::fromLatin1(m.windows), QString::fromLatin1(m.debian));
}

QFont RoleFont(const Settings& s, std::string_view role, int h, bool bold) {
    QFont font;
    const std::string* face = FaceOf(s, role);
    if (face) font.setFamily(QString::fromStdString(Cp1251ToUtf8(*face)));
    font.setPixelSize(std::max(1, face ? FontSize(s, h, role) : h));
    font.setBold(bold);
    return font;
}

int MenuButtonFontHeight(const Settings& s, double cardScale) {
    const double f = s.WindowMode == 1 ? 1.0 : 0.9;
    return RoundEven(FontSize(s, 20, "decor") * cardScale * f);
}

QFont MemberListFont(const Settings& s, double cardScale) {
    QFont font = s.WindowMode == 1 ? RoleFont(s, "fixed", 11)
                                   : RoleFont(s, "conew", RoundEven(cardScale * 16), true);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace zorvan
