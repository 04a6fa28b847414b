/*
 * Tests reading an advertisement document made of "##"-separated key=value fields: the count
 * field, the tiles a caller's random generator shuffles, how unsafe or missing values are dropped,
 * and the speed dialog's icon tick. Document builds such texts and lets the declared count differ
 * from the number of ads actually written, so mismatches can be tested. The cases spell out which
 * counts give tiles and how out-of-range speeds map onto the table.
 */
#include "extras/adv_document.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvan {
namespace {

std::string Document(const char* count, int ads) {
    std::string d = std::string("header##SecAdv0000=") + count + "##";
    for (int i = 1; i <= ads; ++i) {
        // Four bytes hold three digits plus the terminator.
        char n[4];
        std::snprintf(n, sizeof n, "%03d", i);
        d += std::string("SecAdv") + n + "I=http://club/adv/" + n + ".png##SecAdv" + n + "N=Game " +
             n + "##SecAdv" + n + "L=https://club/games/" + n + "##";
    }
    return d;
}

TEST(AdvDocument, CountOfAdvertisements) {
    // Only counts 4 and 12 give a value, and 260 reads as 4; all other cases give no value,
    // including 3, 0, 256, a non-digit, only two digits, an empty document and a minus sign.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {Document("004", 4), 4},
        {Document("012", 12), 12},
        {Document("003", 3), std::nullopt},
        {Document("000", 0), std::nullopt},
        {Document("260", 4), 4}, // taken modulo 256
        {Document("256", 0), std::nullopt},
        {Document("1a2", 0), std::nullopt},
        {"SecAdv0000=00", std::nullopt},
        {"", std::nullopt},
        {"SecAdv0000=-05", std::nullopt},
    };
    for (const auto& [doc, count] : cases)
        EXPECT_EQ(AdvCount(doc), count) << doc.substr(0, 30);
}

TEST(AdvDocument, FourDifferentTilesInRandomOrder) {
    const std::string doc = Document("004", 4);
    std::set<std::string> orders;
    // Uses 40 seeds; every seed must give four distinct tiles, and more than five different orders
    // must appear across them.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const auto tiles = ReadAdvTiles(doc, rng);
        ASSERT_TRUE(tiles);
        std::set<std::string> names;
        std::string order;
        for (const AdvTile& t : *tiles) {
            names.insert(t.name);
            // For ads 1 to 4 the last character of the name is the ad's digit, so it identifies
            // the tile and ties the picture and link to it.
            order += t.name.back();
            EXPECT_EQ(t.picture, "http://club/adv/00" + std::string(1, t.name.back()) + ".png");
            EXPECT_EQ(t.link, "https://club/games/00" + std::string(1, t.name.back()));
        }
        EXPECT_EQ(names.size(), 4u);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 5u); // not one fixed order
    std::mt19937 rng(7);
    // A declared count of 3 gives no tiles at all.
    EXPECT_FALSE(ReadAdvTiles(Document("003", 3), rng)); // "No Connect"
}

TEST(AdvDocument, UnsafeOrMissingValuesAreDropped) {
    // Ad 1 has a file URL and a javascript link, ad 2 has a space in its picture URL, ad 3 has
    // only a name, and ad 4 has no link and a 5000-byte name.
    const std::string doc = "SecAdv0000=004##"
                            "SecAdv001I=file:///etc/passwd##SecAdv001N=A##SecAdv001L=javascript:x##"
                            "SecAdv002I=http://x/ y.png##SecAdv002N=B##SecAdv002L=http://ok/##"
                            "SecAdv003N=C##"
                            "SecAdv004I=https://p/4.png##SecAdv004N=" +
                            std::string(5000, 'D');
    std::mt19937 rng(1);
    const auto tiles = ReadAdvTiles(doc, rng);
    ASSERT_TRUE(tiles);
    for (const AdvTile& t : *tiles) {
        const bool pictureKept = !t.picture.empty(), linkKept = !t.link.empty();
        if (t.name == "A" || t.name == "C") {
            EXPECT_FALSE(pictureKept || linkKept) << t.name;
        } else if (t.name == "B") {
            EXPECT_TRUE(!pictureKept && t.link == "http://ok/");
        }
        // The 5000-byte name must not come through longer than 512 bytes.
        EXPECT_LE(t.name.size(), 512u);
    }
}

TEST(SpeedDialog, IconTickFollowsTheFlightSpeed) {
    // Ticks for speeds 1 to 6; speed 0 gets the speed-1 tick and 99 gets the speed-6 tick.
    const int ms[] = {110, 95, 80, 65, 40, 25};
    for (int speed = 1; speed <= 6; ++speed)
        EXPECT_EQ(SpeedIconTickMs(speed), ms[speed - 1]);
    EXPECT_EQ(SpeedIconTickMs(0), 110);
    EXPECT_EQ(SpeedIconTickMs(99), 25);
}

} // namespace
} // namespace zorvan
