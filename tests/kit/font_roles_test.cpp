/*
 * Checks the font chosen for each screen role. It covers role fonts scaled by the small or large
 * scale setting, the menu button and member list heights under each window mode and card scale,
 * and the mapping of Windows font families to free families.
 */
#include "kit/font_roles.h"

#include "storage/settings.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TEST(FontRoles, HeightsFollowTheRoleScales) {
    Settings s;
    s.FontSmallScale = 120;
    // Only the serif role follows FontSmallScale here. The decor role keeps its 20 with the large
    // scale untouched, and an unknown role keeps the height it was given.
    EXPECT_EQ(RoleFont(s, "serif", 18).pixelSize(), 22); // 21.6
    EXPECT_EQ(RoleFont(s, "serif", 18).family(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(RoleFont(s, "decor", 20, true).pixelSize(), 20);
    EXPECT_TRUE(RoleFont(s, "decor", 20, true).bold());
    EXPECT_EQ(RoleFont(s, "other", 15).pixelSize(), 15);

    struct Case {
        int windowMode;
        Ratio cardScale;
        int decorScale;
        int menuHeight;
        const char* listFamily;
        int listHeight;
        bool listBold;
    } cases[] = {
        {1, {1, 1}, 100, 20, "FixedSys", 11, false},
        {3, {13, 10}, 100, 23, "Courier New", 21, true}, // 20 x 1.3 x 0.9 = 23.4; round(20.8)
        {5, {2, 1}, 150, 54, "Courier New", 32, true},   // 30 x 2 x 0.9
        {4, {17, 10}, 50, 15, "Courier New", 27, true},  // 10 x 1.7 x 0.9 = 15.3; round(27.2)
        {2, {5, 4}, 100, 22, "Courier New", 20, true},   // 20 x 1.25 x 0.9 = 22.5: to even
    };
    // The expected heights fit a menu base of 20 scaled by the large scale setting, the card scale
    // and, outside mode 1, 0.9. The list base of 16 is scaled by the card scale alone, so 16 × 1.3
    // = 20.8 gives 21 and 16 × 1.7 = 27.2 gives 27.
    for (const Case& c : cases) {
        s.WindowMode = c.windowMode;
        s.FontLargeScale = c.decorScale;
        EXPECT_EQ(MenuButtonFontHeight(s, c.cardScale), c.menuHeight) << c.windowMode;
        const QFont list = MemberListFont(s, c.cardScale);
        EXPECT_EQ(list.family(), QLatin1String(c.listFamily)) << c.windowMode;
        EXPECT_EQ(list.pixelSize(), c.listHeight) << c.windowMode;
        EXPECT_EQ(list.bold(), c.listBold) << c.windowMode;
        EXPECT_TRUE(list.fixedPitch()) << c.windowMode;
    }
}

TEST(FontRoles, WindowsFamiliesAreSubstituted) {
    // The substitutions are installed for the whole process, so the lookups below see them.
    InstallFontSubstitutions();
    // Qt keeps substitutes in lower case.
    for (auto [from, to] :
         {std::pair{"Comic Sans MS", "comic neue"}, std::pair{"Courier New", "liberation mono"},
          std::pair{"Arial", "liberation sans"}, std::pair{"MS Sans Serif", "liberation sans"},
          std::pair{"FixedSys", "dejavu sans mono"}})
        EXPECT_EQ(QFont::substitute(QLatin1String(from)).toLower(), QLatin1String(to)) << from;
}

} // namespace
} // namespace zorvan
