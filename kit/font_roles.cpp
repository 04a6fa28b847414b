/*
 * Turns the four role names into Qt fonts whose families come from the settings, and registers Qt
 * family substitutions for Windows faces.
 */
#include "kit/font_roles.h"

#include "kit/word_text.h"
#include "storage/settings.h"

namespace zorvan {
namespace {

// Each role reads its family from one settings field; any other role gives null, which keeps the
// application font's family.
const std::string* FaceOf(const Settings& s, std::string_view role) {
    if (role == "decor") return &s.FontLarge;
    if (role == "serif") return &s.FontSmall;
    if (role == "fixed") return &s.FontSpecial1;
    if (role == "conew") return &s.FontSpecial2;
    return nullptr;
}

} // namespace

void InstallFontSubstitutions() {
    // The static flag makes every call after the first return at once.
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

QFont RoleFace(const Settings& s, std::string_view role, int pixelHeight, bool bold) {
    QFont font;
    // The settings hold the family as CP1251 text, turned into a QString by Cp1251Text.
    if (const std::string* face = FaceOf(s, role)) font.setFamily(Cp1251Text(*face));
    // Clamped to 1 so that a zero or negative height still gives a usable font.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    return font;
}

QFont RoleFont(const Settings& s, std::string_view role, int h, bool bold) {
    // Known roles pass h through FontSize; unknown roles use h unchanged.
    return RoleFace(s, role, FaceOf(s, role) ? FontSize(s, h, role) : h, bold);
}

int MenuButtonFontHeight(const Settings& s, Ratio cardScale) {
    const int tenths = s.WindowMode == 1 ? 10 : 9;
    // With FontSize 20 and a card scale of 3/2: 20 x 3 x 10 / 20 = 30 in window mode 1, and 20 x 3
    // x 9 / 20 = 27 otherwise.
    return RoundHalfEven(FontSize(s, 20, "decor") * cardScale.num * tenths, cardScale.den * 10);
}

QFont MemberListFont(const Settings& s, Ratio cardScale) {
    QFont font = s.WindowMode == 1
                     ? RoleFont(s, "fixed", 11)
                     : RoleFont(s, "conew", RoundHalfEven(cardScale.num * 16, cardScale.den), true);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace zorvan
