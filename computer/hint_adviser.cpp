#include "computer/hint_adviser.h"

#include <bit>

namespace zorvan {

CardPosition HintAdviser::HumanView(const MatchState& s) const {
    CardPosition pos;
    pos.Game = s.Game;
    pos.OrderMode = s.Rules.OrderMode;
    pos.TrickNo = s.TrickNo;
    pos.Own = s.Deal.Hands[2];
    pos.OpponentCount = s.Deal.HandCount[1];
    pos.Table = s.Deal.TrickLen == 2 ? s.Deal.TrickCards[1] : Card::Empty();
    pos.Score1 = s.DealScore[2];
    pos.Score2 = s.DealScore[1];
    // After a played first half every card but the computer's has been seen: its hand is what
    // is left. (What the lists concluded about its first hand says nothing of this one.)
    if (s.SecondHalfDealt) {
        const CardMask left = ~(played_ | MaskOf(pos.Own) | MaskOf(pos.Table));
        pos.SecondHalfDealt = std::popcount(left) == pos.OpponentCount;
        if (pos.SecondHalfDealt) pos.Opponent = SortedHand(left);
    }
    return pos;
}

Random HintAdviser::RandomFor(const CardPosition& pos) const {
    const std::uint64_t seen =
        std::uint64_t{MaskOf(pos.Own) | MaskOf(pos.Table)} << 32 | Known().AbsentMask();
    return Random(seed_ ^ seen);
}

CardDecision HintAdviser::ChooseCard(const MatchState& s, const ProgressFn& progress) {
    const CardPosition pos = HumanView(s);
    Random rng = RandomFor(pos);
    return {player_.ChooseCard(pos, rng, progress).Slot, {}};
}

int HintAdviser::ChooseGame(const MatchState& s, const ProgressFn& progress) {
    Random rng(seed_ ^ MaskOf(s.Deal.Hands[2]));
    return player_.ChooseGame(s.Deal.Hands[2], s.GamesUsed[2], rng, progress).Option;
}

void HintAdviser::NewDeal() {
    player_.Knowledge().Reset();
    played_ = 0;
}

void HintAdviser::CardPlayed(const MatchState& s, int player, Card card, Card led) {
    player_.Knowledge().CardPlayed(OtherPlayer(player), card, led, s.Game);
    played_ |= MaskOf(card);
}

void HintAdviser::FirstHalfPlayed(const MatchState& s) {
    player_.Knowledge().FirstHalfPlayed(s.Deal.Hands[2]);
}

void HintAdviser::Announced(const MatchState& s, int player, bool holds) {
    if (player == 1) player_.Knowledge().HeardAnnouncement(s.Game, holds);
}

// The computer's cards leave face down: only the human's own are known to be out of play.
void HintAdviser::ThrownIn(const MatchState& s) {
    player_.Knowledge().FirstHalfThrownIn(s.Deal.Hands[2], Hand{});
}

void HintAdviser::SecondHalfAfterThrowIn(const MatchState& s) {
    player_.Knowledge().SecondHalfDealtAfterThrowIn(s.Deal.Hands[2], s.Game);
}

} // namespace zorvan
