#include "computer/solver.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace zorvan {

namespace {

constexpr int kInfinity = 30000;
constexpr int kTableBits = 17; // 128 Ki entries of 16 bytes: stays in the cache
constexpr std::size_t kTableSize = std::size_t{1} << kTableBits;
constexpr CardMask kKings = 0x40404040u;
constexpr CardMask kQueens = 0x20202020u;
constexpr CardMask kHeartsMask = 0x000000FFu;
constexpr CardMask kZorvanBit = 0x00000040u;
constexpr int kZorvanCard = 6; // its bit

int Bit(CardMask m) {
    return std::countr_zero(m);
}

} // namespace

// Everything the search needs to know about one game: what each card is worth to the winner
// of its trick, what every trick and the last trick of the half are worth, and how many points
// at most are still to be won with a given set of cards.
struct Solver::Game {
    std::array<std::int8_t, 32> Weight{};
    int PerTrick = 0;
    int LastTrick = 0;
    bool Negative = false;
    std::array<std::array<std::int16_t, 256>, 4> AbsWeight{}; // per suit byte

    int Bound(CardMask cards, int tricksLeft) const {
        return AbsWeight[0][cards & 0xFF] + AbsWeight[1][(cards >> 8) & 0xFF] +
               AbsWeight[2][(cards >> 16) & 0xFF] + AbsWeight[3][cards >> 24] +
               std::abs(PerTrick) * tricksLeft + std::abs(LastTrick);
    }

    static Game Make(GameKind game, bool orderMode) {
        Game g;
        const int sign = IsPositiveGame(game) ? 1 : -1;
        const int base = IsPositiveGame(game) ? game - 7 : game;
        g.Negative = sign < 0;
        for (int b = 0; b < 32; ++b) {
            const CardMask m = CardMask{1} << b;
            int w = 0;
            if ((base == 2 || base == 7) && (m & kKings)) w += 4;
            if ((base == 3 || base == 7) && (m & kQueens)) w += 4;
            if ((base == 4 || base == 7) && (m & kHeartsMask)) w += 2;
            if ((base == 5 || base == 7) && (m & kZorvanBit)) w += 16;
            g.Weight[b] = static_cast<std::int8_t>(sign * w);
        }
        if (base == 1 || base == 7) g.PerTrick = sign * (game == kTakeTricks && orderMode ? 3 : 1);
        if (base == 6 || base == 7) g.LastTrick = sign * 8;
        for (int s = 0; s < 4; ++s)
            for (int byte = 0; byte < 256; ++byte) {
                int sum = 0;
                for (int r = 0; r < 8; ++r)
                    if (byte & (1 << r)) sum += std::abs(g.Weight[s * 8 + r]);
                g.AbsWeight[s][byte] = static_cast<std::int16_t>(sum);
            }
        return g;
    }

    // Points the winner of a trick of these two cards takes; `last` for the last trick.
    int TrickPoints(int a, int b, bool last) const {
        return PerTrick + Weight[a] + Weight[b] + (last ? LastTrick : 0);
    }
};

struct Solver::Entry {
    std::uint64_t Key = 0;
    std::int16_t Lo = 0;
    std::int16_t Hi = 0;
    std::uint8_t Tag = 0; // 0: free
    std::uint8_t Best = 0xFF;
};
static_assert(sizeof(Solver::Entry) == 16);

namespace {

const Solver::Game* GameTable(GameKind game, bool orderMode);

// Cards of `legal` that stand for the others: a card is left out when the next lower legal
// card of its suit differs from it only by cards that are out of play (played, in the stock
// or in the mover's own hand) and scores the same. Such cards lead to the same values. The
// Zorvan is never one of a pair: the hand that keeps it must play it when void in the suit
// led, the hand that keeps its neighbour need not.
template <class G> CardMask Representatives(CardMask legal, CardMask live, const G& g) {
    CardMask keep = 0;
    for (int s = 0; s < 4; ++s) {
        unsigned m = (legal >> (8 * s)) & 0xFFu;
        const unsigned l = (live >> (8 * s)) & 0xFFu;
        int prev = -1;
        while (m) {
            const int b = std::countr_zero(m);
            m &= m - 1;
            if (prev < 0 || (l & ((1u << b) - (2u << prev))) ||
                g.Weight[8 * s + prev] != g.Weight[8 * s + b] || 8 * s + b == kZorvanCard ||
                8 * s + prev == kZorvanCard)
                keep |= CardMask{1} << (8 * s + b);
            prev = b;
        }
    }
    return keep;
}

// Up to 8 moves with an ordering score, highest first.
struct MoveList {
    std::array<std::int8_t, 8> Card{};
    std::array<std::int16_t, 8> Score{};
    int Count = 0;

    void Add(int card, int score) {
        int i = Count++;
        while (i > 0 && Score[i - 1] < score) {
            Card[i] = Card[i - 1];
            Score[i] = Score[i - 1];
            --i;
        }
        Card[i] = static_cast<std::int8_t>(card);
        Score[i] = static_cast<std::int16_t>(score);
    }
};

} // namespace

CardMask LegalCards(CardMask hand, Card led, GameKind game) {
    if (led.IsEmpty()) {
        if (HeartLeadForbidden(game) && (hand & ~kHeartsMask)) return hand & ~kHeartsMask;
        return hand;
    }
    const CardMask suit = hand & SuitMask(led.suit);
    if (suit) return suit;
    if (hand & kZorvanBit) return kZorvanBit;
    return hand;
}

Solver::Solver() : table_(new Entry[kTableSize]) {}
Solver::~Solver() = default;

void Solver::Clear() {
    std::fill(table_.get(), table_.get() + kTableSize, Entry{});
}

namespace {

const Solver::Game* GameTable(GameKind game, bool orderMode) {
    static const auto tables = [] {
        std::array<std::array<Solver::Game, 2>, kGameCount + 1> t{};
        for (int g = 1; g <= kGameCount; ++g)
            for (int o = 0; o < 2; ++o)
                t[g][o] = Solver::Game::Make(GameKind(g), o != 0);
        return t;
    }();
    return &tables[game][orderMode ? 1 : 0];
}

} // namespace

int Solver::Lead(CardMask me, CardMask opp, int alpha, int beta) {
    ++nodes_;
    const Game& g = *game_;
    const int n = std::popcount(me);
    const int bound = g.Bound(me | opp, n);
    if (bound == 0) return 0;
    if (bound <= alpha) return bound;
    if (-bound >= beta) return -bound;

    const std::uint64_t key = me | (std::uint64_t{opp} << 32);
    Entry& e = table_[((key ^ (std::uint64_t{gameTag_} << 59)) * 0x9E3779B97F4A7C15ull) >>
                      (64 - kTableBits)];
    int hint = -1;
    if (e.Tag == gameTag_ && e.Key == key) {
        if (e.Lo >= beta || e.Lo == e.Hi) return e.Lo;
        if (e.Hi <= alpha) return e.Hi;
        alpha = std::max<int>(alpha, e.Lo);
        beta = std::min<int>(beta, e.Hi);
        hint = e.Best;
    }

    MoveList moves;
    const CardMask reps = Representatives(LegalCards(me, Card::Empty(), gameKind_), opp, g);
    for (CardMask m = reps; m; m &= m - 1) {
        const int c = Bit(m);
        const int rank = c & 7;
        int score = g.Negative ? -rank : rank;
        if (c == hint) score += 100;
        moves.Add(c, score);
    }

    int best = -kInfinity;
    int bestCard = -1;
    for (int i = 0; i < moves.Count; ++i) {
        const int c = moves.Card[i];
        const int v = -Follow(opp, me & ~(CardMask{1} << c), c, -beta, -std::max(alpha, best));
        if (v > best) {
            best = v;
            bestCard = c;
            if (v >= beta) break;
        }
    }

    // The result is a lower bound when it failed high and an upper bound when it failed low.
    std::int16_t lo = -kInfinity, hi = kInfinity;
    if (best > alpha) lo = static_cast<std::int16_t>(best);
    if (best < beta) hi = static_cast<std::int16_t>(best);
    if (e.Tag == gameTag_ && e.Key == key) {
        lo = std::max(lo, e.Lo);
        hi = std::min(hi, e.Hi);
    }
    e.Key = key;
    e.Tag = gameTag_;
    e.Lo = lo;
    e.Hi = hi;
    e.Best = static_cast<std::uint8_t>(bestCard);
    return best;
}

int Solver::Follow(CardMask me, CardMask opp, int led, int alpha, int beta) {
    ++nodes_;
    const Game& g = *game_;
    const CardMask ledMask = CardMask{1} << led;
    const int bound = g.Bound(me | opp | ledMask, std::popcount(me));
    if (bound == 0) return 0;
    if (bound <= alpha) return bound;
    if (-bound >= beta) return -bound;

    const Card ledCard = CardOfBit(led);
    const CardMask legal = LegalCards(me, ledCard, gameKind_);
    MoveList moves;
    const int ledSuit = led >> 3;
    for (CardMask m = Representatives(legal, opp | ledMask, g); m; m &= m - 1) {
        const int c = Bit(m);
        const int rank = c & 7;
        int score;
        if ((c >> 3) == ledSuit) {
            const bool wins = c > led;
            if (g.Negative)
                score = wins ? 50 - rank : 100 + rank;
            else
                score = wins ? 100 - rank : 50 - rank;
        } else {
            score = g.Negative ? -20 * g.Weight[c] + rank : -20 * g.Weight[c] - rank;
        }
        moves.Add(c, score);
    }

    int best = -kInfinity;
    for (int i = 0; i < moves.Count; ++i) {
        const int v = AfterFollow(me & ~(CardMask{1} << moves.Card[i]), opp, led, moves.Card[i],
                                  std::max(alpha, best), beta);
        if (v > best) {
            best = v;
            if (v >= beta) break;
        }
    }
    return best;
}

// The follower has played `card` to `led`: the trick is scored and play goes on with its
// winner. Returns the value for the follower.
int Solver::AfterFollow(CardMask me, CardMask opp, int led, int card, int alpha, int beta) {
    const bool followerWins = (card >> 3) == (led >> 3) && card > led;
    const bool last = me == 0;
    const int pts = game_->TrickPoints(led, card, last);
    if (followerWins) return last ? pts : pts + Lead(me, opp, alpha - pts, beta - pts);
    return last ? -pts : -pts - Lead(opp, me, -beta - pts, -alpha - pts);
}

int Solver::RootValue(CardMask me, CardMask opp, int led, int card) {
    const CardMask rest = me & ~(CardMask{1} << card);
    if (led < 0) return -Follow(opp, rest, card, -kInfinity, kInfinity);
    return AfterFollow(rest, opp, led, card, -kInfinity, kInfinity);
}

SlotValues Solver::Solve(const SearchPosition& pos) {
    SlotValues out;
    out.Value.fill(kUnsearched);
    if (pos.Game < 1 || pos.Game > kGameCount) return out; // no game, nothing to weigh
    game_ = GameTable(pos.Game, pos.OrderMode);
    gameKind_ = pos.Game;
    gameTag_ = static_cast<std::uint8_t>(pos.Game * 2 + (pos.OrderMode ? 1 : 0) + 1);

    const CardMask me = MaskOf(pos.Own);
    const CardMask opp = MaskOf(pos.Other);
    const int led = pos.Table.IsEmpty() ? -1 : CardBit(pos.Table);
    const CardMask legal = LegalCards(me, pos.Table, pos.Game);
    const CardMask reps = Representatives(legal, opp | MaskOf(pos.Table), *game_);

    // Every representative is searched exactly; a card it stands for copies its value.
    std::array<int, 32> value{};
    int prev = -1;
    for (CardMask m = legal; m; m &= m - 1) {
        const int c = Bit(m);
        if (reps & (CardMask{1} << c))
            value[c] = RootValue(me, opp, led, c);
        else
            value[c] = value[prev];
        prev = c;
    }

    const int base = pos.Score1 - pos.Score2;
    int bestValue = -1000;
    for (int s = 1; s <= kHandSlots; ++s) {
        const Card c = pos.Own[s];
        if (c.IsEmpty() || !(legal & MaskOf(c))) continue;
        out.Value[s] = base + value[CardBit(c)];
        if (out.Value[s] > bestValue || out.Best == 0) {
            if (out.Value[s] > bestValue) bestValue = out.Value[s];
            out.Best = s;
        }
    }
    return out;
}

} // namespace zorvan
