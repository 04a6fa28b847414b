/*
 * Checks the card-play rules through a table of hands. Each row deals player 2 a hand, optionally
 * has player 1 lead a card, and asks whether player 2 may play a given card in a given game. Every
 * row is checked twice, once through CardLegality's verdict and once through LegalSlotMask, so the
 * two functions must agree on which slots are playable. A second test covers the cases where there
 * is no card to play at all.
 */
#include "game/rules.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using test::C;
using test::SlotOf;
using test::WithHands;

// One row of the legality table; the hand and the cards are given as card codes that C turns into
// cards.
struct LegalityCase {
    const char* name;
    GameKind game;
    std::vector<const char*> hand; // player 2's hand
    const char* led;               // nullptr: player 2 leads
    const char* card;              // the card player 2 tries
    Legality want;
};

TEST(Legality, Table) {
    const LegalityCase cases[] = {
        {"heart lead refused in hearts",
         kNoHearts,
         {"7ч", "8к"},
         nullptr,
         "7ч",
         kHeartLeadForbidden},
        {"heart lead refused in Zorvan",
         kNoZorvan,
         {"Кч", "8к"},
         nullptr,
         "Кч",
         kHeartLeadForbidden},
        {"heart lead refused in all", kNoAll, {"Тч", "8б"}, nullptr, "Тч", kHeartLeadForbidden},
        {"heart lead refused in take hearts",
         kTakeHearts,
         {"Тч", "8п"},
         nullptr,
         "Тч",
         kHeartLeadForbidden},
        {"heart lead refused in take Zorvan",
         kTakeZorvan,
         {"7ч", "8п"},
         nullptr,
         "7ч",
         kHeartLeadForbidden},
        {"heart lead refused in take all",
         kTakeAll,
         {"7ч", "8п"},
         nullptr,
         "7ч",
         kHeartLeadForbidden},
        {"other suit lead fine in hearts", kNoHearts, {"7ч", "8к"}, nullptr, "8к", kLegal},
        {"hearts only may lead a heart", kNoHearts, {"7ч", "Кч", "Тч"}, nullptr, "Тч", kLegal},
        {"heart lead any time in game 1", kNoTricks, {"7ч", "8к"}, nullptr, "7ч", kLegal},
        {"heart lead fine in boys", kNoBoys, {"Кч", "8к"}, nullptr, "Кч", kLegal},
        {"heart lead fine in two last", kTakeTwoLast, {"Кч", "8к"}, nullptr, "Кч", kLegal},
        {"must follow", kNoTricks, {"7п", "8к"}, "Тп", "8к", kMustFollowSuit},
        {"follows", kNoTricks, {"7п", "8к"}, "Тп", "7п", kLegal},
        {"must follow even holding the Zorvan",
         kNoTricks,
         {"7п", "Кч"},
         "Тп",
         "Кч",
         kMustFollowSuit},
        {"discard when void", kNoTricks, {"7б", "8к"}, "Тп", "8к", kLegal},
        {"Zorvan forced when void", kNoTricks, {"7б", "Кч"}, "9п", "7б", kMustPlayZorvan},
        {"Zorvan forced also in take tricks",
         kTakeTricks,
         {"7б", "Кч", "Тч"},
         "9п",
         "Тч",
         kMustPlayZorvan},
        {"Zorvan forced in take Zorvan", kTakeZorvan, {"7б", "Кч"}, "9п", "7б", kMustPlayZorvan},
        {"the Zorvan itself", kTakeTricks, {"7б", "Кч"}, "9п", "Кч", kLegal},
        {"hearts led: the Zorvan follows like any heart",
         kNoTricks,
         {"7ч", "Кч"},
         "Тч",
         "7ч",
         kLegal},
    };
    for (const LegalityCase& c : cases) {
        // When player 2 leads, player 1 holds a single filler card that is never played. Otherwise
        // player 1 holds only the led card and plays it from slot 1, so player 2 answers an open
        // trick.
        const bool p2Leads = c.led == nullptr;
        DealState s =
            WithHands(p2Leads ? std::vector<const char*>{"7к"} : std::vector<const char*>{c.led},
                      c.hand, p2Leads ? 2 : 1);
        if (!p2Leads) PlayCard(s, 1, 1);
        // Slots count from 1 and 0 is no slot, so the assert stops a row whose card is not in the
        // hand from passing for the wrong reason.
        const int slot = SlotOf(s.Hands[2], C(c.card));
        ASSERT_NE(slot, 0) << c.name;
        EXPECT_EQ(CardLegality(s, 2, slot, c.game), c.want) << c.name;
        // Bit n of the mask stands for slot n, so the card's bit must be set exactly when the
        // verdict is kLegal.
        const bool inMask = (LegalSlotMask(s, 2, c.game) >> slot) & 1u;
        EXPECT_EQ(inMask, c.want == kLegal) << c.name;
    }
}

// Player 1 holds one card, so slot 2 is empty. Slots 0 and 9 lie outside any hand and seat 0 is no
// player, and each of these gives kNoCardThere.
TEST(Legality, NoCardThere) {
    DealState s = WithHands({"7к"}, {"8к", "9к"}, 1);
    EXPECT_EQ(CardLegality(s, 1, 2, kNoTricks), kNoCardThere) << "empty slot";
    EXPECT_EQ(CardLegality(s, 1, 0, kNoTricks), kNoCardThere);
    EXPECT_EQ(CardLegality(s, 1, 9, kNoTricks), kNoCardThere);
    EXPECT_EQ(CardLegality(s, 0, 1, kNoTricks), kNoCardThere);
    // Once both seats have played, the trick is full and player 2 may play nothing, so the mask is
    // empty too.
    PlayCard(s, 1, 1);
    PlayCard(s, 2, 1);
    EXPECT_EQ(CardLegality(s, 2, 1, kNoTricks), kNoCardThere) << "trick complete";
    EXPECT_EQ(LegalSlotMask(s, 2, kNoTricks), 0);
}

} // namespace
} // namespace zorvan
