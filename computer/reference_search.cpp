#include "computer/reference_search.h"

#include "game/rules.h"
#include "game/scoring.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace zorvan::reference {

namespace {

class Searcher {
  public:
    Searcher(GameKind game, bool orderMode)
        : game_(game), orderMode_(orderMode), memo_(std::size_t{1} << 17, kUnknown) {}

    // Player 1's score minus player 2's still to come from `s` under best play by both. Slots
    // are never compacted, so a slot keeps naming the same card all the way down.
    int Rest(const DealState& s) {
        if (s.HandCount[1] == 0 && s.HandCount[2] == 0) return 0;
        std::int16_t* memo = nullptr;
        if (s.TrickLen == 1) {
            memo = &memo_[SlotsHeld(s, 1) | SlotsHeld(s, 2) << 8 | (s.Leader - 1) << 16];
            if (*memo != kUnknown) return *memo;
        }
        const int mover = s.TrickLen == 1 ? s.Leader : OtherPlayer(s.Leader);
        int best = mover == 1 ? INT_MIN : INT_MAX;
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            if (CardLegality(s, mover, slot, game_) != kLegal) continue;
            const int v = Play(s, mover, slot);
            best = mover == 1 ? std::max(best, v) : std::min(best, v);
        }
        if (best == INT_MIN || best == INT_MAX) best = 0; // nobody can move: not a real position
        if (memo) *memo = static_cast<std::int16_t>(best);
        return best;
    }

    // The rest after `player` plays `slot`, the points of a trick it completes included.
    int Play(const DealState& s, int player, int slot) {
        ++nodes_;
        DealState next = s;
        PlayCard(next, player, slot);
        if (next.TrickLen < 3) return Rest(next);
        const int winner = TrickWinner(next);
        // A trick adds its points to the winner's deal score: the same rule from a score of 0.
        const int points = TrickPoints(next.HandCount[winner], game_, next.TrickCards[1],
                                       next.TrickCards[2], orderMode_, 0);
        ClearTrick(next);
        next.Leader = winner;
        // Once the counted cards are all taken the rest of the half scores nothing, so playing
        // it out gives what the early end of a deal gives.
        return (winner == 1 ? points : -points) + Rest(next);
    }

    long long Nodes() const { return nodes_; }

  private:
    static constexpr std::int16_t kUnknown = INT16_MIN;

    static unsigned SlotsHeld(const DealState& s, int player) {
        unsigned m = 0;
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (!s.Hands[player][slot].IsEmpty()) m |= 1u << (slot - 1);
        return m;
    }

    GameKind game_;
    bool orderMode_;
    std::vector<std::int16_t> memo_;
    long long nodes_ = 0;
};

int CountCards(const Hand& h) {
    int n = 0;
    for (int slot = 1; slot <= kHandSlots; ++slot)
        n += h[slot].IsEmpty() ? 0 : 1;
    return n;
}

} // namespace

Values Search(const Position& pos) {
    Values out;
    out.Value.fill(kNoValue);
    out.Value[0] = 0;
    if (pos.Game < 1 || pos.Game > kGameCount) return out;
    DealState s;
    s.Hands[1] = pos.Own;
    s.Hands[2] = pos.Other;
    s.HandCount = {0, CountCards(pos.Own), CountCards(pos.Other)};
    s.DeckPos = kDeckPosStockEmpty;
    if (pos.Table.IsEmpty()) {
        s.Leader = 1;
    } else {
        s.Leader = 2;
        s.TrickCards[1] = pos.Table;
        s.SuitLed = pos.Table.suit;
        s.TrickLen = 2;
    }
    Searcher searcher(pos.Game, pos.OrderMode);
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        if (CardLegality(s, 1, slot, pos.Game) != kLegal) continue;
        out.Value[slot] = pos.Score1 - pos.Score2 + searcher.Play(s, 1, slot);
        if (out.Best == 0 || out.Value[slot] > out.Value[out.Best]) out.Best = slot;
    }
    out.Nodes = searcher.Nodes();
    return out;
}

Sums SearchSamples(Position pos, std::span<const Hand> samples) {
    Sums out;
    std::array<bool, kHandSlots + 1> playable{};
    for (const Hand& h : samples) {
        pos.Other = h;
        const Values v = Search(pos);
        out.Nodes += v.Nodes;
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (v.Value[slot] != kNoValue) {
                out.Sum[slot] += v.Value[slot];
                playable[slot] = true;
            }
    }
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        if (!playable[slot])
            out.Sum[slot] = kNoValue;
        else if (out.Best == 0 || out.Sum[slot] > out.Sum[out.Best])
            out.Best = slot;
    }
    return out;
}

} // namespace zorvan::reference
