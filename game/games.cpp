/*
 * Maps deal numbers to games in fixed order and books ordered-mode choices into each player's
 * bitset, including the short-match rules applied at the start of a deal. It also turns a game
 * into its dialog name, panel title words and order sound, and builds the first-half
 * announcements. Announce checks both first-half hands for the card kind the game names, and the
 * result decides whether the first half is played or thrown in.
 */
#include "game/games.h"

namespace zorvan {

GameKind FixedOrderGame(int dealNo, bool allGames) {
    if (dealNo < 1) return kGameNotOrdered;
    if (allGames) return dealNo <= kGameCount ? GameKind(dealNo) : kGameNotOrdered;
    // Without AllGames, games 7 and 14 are skipped: deals 1..6 play games 1..6 and deals 7..12
    // play 8..13. For example, deal 7 gives 8, deal 12 gives 13 and deal 13 gives 0.
    if (dealNo <= 6) return GameKind(dealNo);
    return dealNo <= 12 ? GameKind(dealNo + 1) : kGameNotOrdered;
}

GameKind BookOrder(GamesUsedSet& used, int choice, bool longMatch) {
    if (choice < 1 || choice > 8) return kGameNotOrdered;
    if (choice != 7) {
        used.set(choice);
        return GameKind(choice);
    }
    // Choice 7 is "Take tricks". A short match books both of its elements at once, so it can be
    // ordered only once. A long match books element 8 first and then 7, which allows two orders.
    if (!longMatch) {
        used.set(7);
        used.set(8);
    } else {
        used.set(used.test(8) ? 7 : 8);
    }
    return kTakeTricks;
}

void ApplyDealStartRules(GamesUsedPair& used, int dealNo, bool longMatch) {
    if (longMatch) return;
    // Element 8 always booked for player 2 in a short match leaves player 2 a single "Take tricks"
    // order.
    used[2].set(8);
    if (dealNo != 7 && dealNo != 8) return;
    for (int p = 1; p <= 2; ++p) {
        if (used[p].test(7)) continue;
        // This replaces the whole set: every element except 7 is booked, so only button 7 stays
        // enabled.
        used[p] = GamesUsedOf({1, 2, 3, 4, 5, 6, 8});
    }
}

std::string_view GameName(GameKind game) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "",
        "To not take tricks",
        "To not take boys",
        "To not take girls",
        "To not take hearts",
        "To not take Zorvan",
        "To not take two last",
        "",
        "Take tricks",
    };
    // Index 7 and games 9..14 give an empty name, because only 1..6 and 8 are orderable.
    return game < kNames.size() ? kNames[game] : std::string_view{};
}

std::array<std::string_view, 4> GameTitle(GameKind game) {
    static constexpr std::array<std::string_view, 8> kNouns = {"",       "tricks", "boys", "girls",
                                                               "hearts", "Zorvan", "two",  "all"};
    if (!IsNegativeGame(game) && !IsPositiveGame(game)) return {};
    // k indexes kNouns. For example, kTakeHearts (11) gives k 4 and the title {"", "To Take",
    // "hearts", ""}.
    const int k = IsNegativeGame(game) ? game : game - 7;
    const bool negative = IsNegativeGame(game);
    return {negative ? "To not" : "", negative ? "take" : "To Take", kNouns[k],
            k == 6 ? "last" : ""};
}

std::string_view OrderSound(GameKind game, bool receivedFromPeer) {
    return game == kTakeTricks && !receivedFromPeer ? "WPlMore" : "WDing_1";
}

namespace {

struct AnnouncedCards {
    std::string_view holds;
    std::string_view lacks;
};

bool HoldsAnnouncedCard(const Hand& hand, GameKind game) {
    switch (game) {
    case kNoBoys:
    case kTakeBoys:
    case kNoGirls:
    case kTakeGirls: {
        // Boys are matched by rank kKing and girls by rank kQueen, in any suit.
        const std::uint8_t rank = (game == kNoBoys || game == kTakeBoys) ? kKing : kQueen;
        for (int s = 1; s <= kHandSlots; ++s)
            if (!hand[s].IsEmpty() && hand[s].rank == rank) return true;
        return false;
    }
    case kNoHearts:
    case kTakeHearts:
        return SuitInHand(hand, kHearts);
    case kNoZorvan:
    case kTakeZorvan:
        return CardInHand(hand, kZorvan);
    default:
        return false;
    }
}

AnnouncedCards AnnouncementTexts(GameKind game) {
    switch (game) {
    case kNoBoys:
    case kTakeBoys:
        return {"There are Boys", "No Boys"};
    case kNoGirls:
    case kTakeGirls:
        return {"There are Girls", "No Girls"};
    case kNoHearts:
    case kTakeHearts:
        return {"There are Hearts", "No Hearts"};
    default:
        return {"There are Zorvan", "No Zorvan"};
    }
}

} // namespace

Announcements Announce(const DealState& state, GameKind game) {
    Announcements result;
    if (!HasAnnouncements(game)) return result;
    const AnnouncedCards texts = AnnouncementTexts(game);
    bool anyHolds = false;
    for (int p = 1; p <= 2; ++p) {
        const bool holds = HoldsAnnouncedCard(state.Hands[p], game);
        anyHolds = anyHolds || holds;
        result.Items[p - 1] = {p, holds, holds ? texts.holds : texts.lacks,
                               holds ? "WDiPlay" : "WDiPass"};
    }
    result.Count = 2;
    // The first half is thrown in only when neither hand holds the announced kind.
    result.FirstHalfPlayed = anyHolds;
    return result;
}

} // namespace zorvan
