#pragma once
// The fourteen games, their fixed order, the orders of ordered mode and the announcements
// that may throw in a first half. Texts and sounds come back as data: texts are the English
// word-table entry names ("No Boys"), sounds the resource names ("WDiPlay").
#include "game/deal_state.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace zorvan {

// The game of a deal, 0..14: 0 not yet ordered, 1..7 negative, 8..14 positive, 7 + k the
// positive twin of k.
using GameKind = std::uint8_t;

inline constexpr GameKind kGameNotOrdered = 0;
inline constexpr GameKind kNoTricks = 1;
inline constexpr GameKind kNoBoys = 2;
inline constexpr GameKind kNoGirls = 3;
inline constexpr GameKind kNoHearts = 4;
inline constexpr GameKind kNoZorvan = 5;
inline constexpr GameKind kNoTwoLast = 6;
inline constexpr GameKind kNoAll = 7;
inline constexpr GameKind kTakeTricks = 8;
inline constexpr GameKind kTakeBoys = 9;
inline constexpr GameKind kTakeGirls = 10;
inline constexpr GameKind kTakeHearts = 11;
inline constexpr GameKind kTakeZorvan = 12;
inline constexpr GameKind kTakeTwoLast = 13;
inline constexpr GameKind kTakeAll = 14;
inline constexpr int kGameCount = 14;

constexpr bool IsNegativeGame(GameKind g) {
    return g >= 1 && g <= 7;
}
constexpr bool IsPositiveGame(GameKind g) {
    return g >= 8 && g <= 14;
}
// The same contract with the other sign: 1..7 <-> 8..14.
constexpr GameKind TwinGame(GameKind g) {
    return IsNegativeGame(g) ? GameKind(g + 7) : IsPositiveGame(g) ? GameKind(g - 7) : g;
}
// The games in which a heart may not be led while the hand holds another suit.
constexpr bool HeartLeadForbidden(GameKind g) {
    return g == 4 || g == 5 || g == 7 || g == 11 || g == 12 || g == 14;
}

// The match options that shape the rules (the settings fields of the same names).
struct MatchRules {
    bool OrderMode = false; // "Ordered Zorvan": the first leader orders each game
    bool AllGames = false;  // fixed order includes games 7 and 14
    bool LongMatch = false; // ordered mode: 16 deals when on, 8 when off
};

// Game of deal `dealNo` (1-based) in fixed order; 0 outside the match.
GameKind FixedOrderGame(int dealNo, bool allGames);

// `GamesUsed`[player]: element k (1..6) game k ordered; elements 7 and 8 the two permitted
// orders of "Take tricks".
using GamesUsedSet = std::bitset<16>;
using GamesUsedPair = std::array<GamesUsedSet, 3>; // [player 1..2]; element 0 unused

// The set holding exactly the given elements: GamesUsedOf({1, 2, 3}).
template <typename Elements = std::initializer_list<int>>
GamesUsedSet GamesUsedOf(const Elements& elements) {
    GamesUsedSet used;
    for (int k : elements)
        used.set(static_cast<std::size_t>(k));
    return used;
}

// Books an order of `choice` (1..8, where 7 and 8 both mean "Take tricks") into the orderer's
// set and returns the game (8 for 7). A choice outside 1..8 books nothing and returns 0.
// Also used for an order received from the other side.
GameKind BookOrder(GamesUsedSet& used, int choice, bool longMatch);

// Start-of-deal rules of ordered mode (call only when `OrderMode` is on): with a short match
// player 2 always holds element 8, and at deals 7 and 8 a player still lacking element 7 is
// left with "Take tricks" only.
void ApplyDealStartRules(GamesUsedPair& used, int dealNo, bool longMatch);

// Button k (1..8) of the ordering dialog is enabled while element k is missing.
inline bool OrderButtonEnabled(const GamesUsedSet& used, int button) {
    return button >= 1 && button <= 8 && !used.test(button);
}

// The orderer's speech while choosing.
inline constexpr std::string_view kThinkingText = "I think... ";
// Single-line name of an orderable game (1..8) for the ordering dialog and the speech panel;
// empty for the others.
std::string_view GameName(GameKind game);
// The deal panel's title in up to four word-table entries: "To not"/"" , "take"/"To Take",
// the noun, "last"/"". All empty for game 0.
std::array<std::string_view, 4> GameTitle(GameKind game);
// Sound of a booked order: "WPlMore" for "Take tricks" ordered locally, "WDing_1" otherwise
// (an order received from the other side always sounds "WDing_1").
std::string_view OrderSound(GameKind game, bool receivedFromPeer);

// One player's automatic announcement.
struct Announcement {
    int Player = 0;
    bool Holds = false;
    std::string_view Text;  // e.g. "There are Boys" / "No Boys"
    std::string_view Sound; // "WDiPlay" when holding, "WDiPass" otherwise
};

struct Announcements {
    int Count = 0;                       // 0 for games without announcements, else 2
    std::array<Announcement, 2> Items{}; // player 1 first, then player 2
    bool FirstHalfPlayed = true;         // false: the first half is thrown in
};

// Whether `game` has announcements (2..5 and 9..12).
constexpr bool HasAnnouncements(GameKind g) {
    return (g >= 2 && g <= 5) || (g >= 9 && g <= 12);
}

// The announcements over both first-half hands and the throw-in decision.
Announcements Announce(const DealState& state, GameKind game);

} // namespace zorvan
