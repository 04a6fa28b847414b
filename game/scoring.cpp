/*
 * Scores tricks and deals: TrickPoints adds a trick's card values to the winner's deal score or
 * takes them away, depending on the game; DealEndsEarly checks the combined deal scores; EndDeal
 * folds the deal scores into the match score and picks the sound.
 */
#include "game/scoring.h"

namespace zorvan {

int TrickPoints(int winnerHandCount, GameKind game, Card first, Card second, bool orderMode,
                int dealScore) {
    int kings = 0, queens = 0, hearts = 0, zorvan = 0;
    // Empty cards are skipped, so a trick with a missing card counts only the other one.
    for (const Card c : {first, second}) {
        if (c.IsEmpty()) continue;
        kings += c.rank == kKing;
        queens += c.rank == kQueen;
        hearts += c.suit == kHearts;
        zorvan += c.IsZorvan();
    }
    // The winner's empty hand after the trick marks the last trick of a half.
    const int last = winnerHandCount == 0 ? 1 : 0;
    // Every scored element at once: a king of hearts plus a low card on a last trick gives 1 + 4 +
    // 2 + 8 = 15.
    const int all = 1 + 4 * kings + 4 * queens + 2 * hearts + 16 * zorvan + 8 * last;
    switch (game) {
    case kNoTricks:
        return dealScore - 1;
    case kNoBoys:
        return dealScore - 4 * kings;
    case kNoGirls:
        return dealScore - 4 * queens;
    case kNoHearts:
        return dealScore - 2 * hearts;
    case kNoZorvan:
        return dealScore - 16 * zorvan;
    case kNoTwoLast:
        return dealScore - 8 * last;
    case kNoAll:
        return dealScore - all;
    case kTakeTricks:
        // Each trick taken is worth 3 in ordered mode and 1 otherwise.
        return dealScore + (orderMode ? 3 : 1);
    case kTakeBoys:
        return dealScore + 4 * kings;
    case kTakeGirls:
        return dealScore + 4 * queens;
    case kTakeHearts:
        return dealScore + 2 * hearts;
    case kTakeZorvan:
        return dealScore + 16 * zorvan;
    case kTakeTwoLast:
        return dealScore + 8 * last;
    case kTakeAll:
        return dealScore + all;
    default:
        return dealScore;
    }
}

bool DealEndsEarly(int dealScore1, int dealScore2, GameKind game, bool orderMode) {
    const int sum = dealScore1 + dealScore2;
    // Both ranges rely on the GameKind values running in order from kNoBoys to kNoZorvan and from
    // kTakeBoys to kTakeZorvan.
    if (game >= kNoBoys && game <= kNoZorvan) return sum == -16;
    if (!orderMode && game >= kTakeBoys && game <= kTakeZorvan) return sum == 16;
    return false;
}

int MatchLength(const MatchRules& rules) {
    // Ordered mode gives 16 deals for a long match and 8 otherwise; fixed order gives 14 with all
    // games and 12 without.
    if (rules.OrderMode) return rules.LongMatch ? 16 : 8;
    return rules.AllGames ? 14 : 12;
}

// A deal number past the end (a broken count) still ends the match instead of running on.
bool IsLastDeal(int dealNo, const MatchRules& rules) {
    return dealNo >= MatchLength(rules);
}

DealEnd EndDeal(std::array<int, 3>& matchScore, const std::array<int, 3>& dealScore, int dealNo,
                const MatchRules& rules) {
    matchScore[1] += dealScore[1];
    matchScore[2] += dealScore[2];
    DealEnd end;
    end.MatchOver = IsLastDeal(dealNo, rules);
    // At the match's end the sign of player 2's total decides the sound; after any other deal it
    // is the difference between this deal's scores, where a tie counts as good.
    if (end.MatchOver)
        end.Sound = matchScore[2] < 0 ? "WKoBads" : "WKoGood";
    else
        end.Sound = dealScore[2] - dealScore[1] >= 0 ? "WKoGutX" : "WKoBadX";
    return end;
}

} // namespace zorvan
