#include "computer/weighed_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zorvan {

namespace {

// What the cards of this half tell about player 2's hand beyond the knowledge lists.
struct HalfRecord {
    CardMask PlayedByHim = 0;
    // [play j]: the cards he played from play j on, and those the computer played after it.
    std::array<CardMask, 2 * kHandSlots> HisFrom{};
    std::array<CardMask, 2 * kHandSlots> MineAfter{};
};

HalfRecord ReadHalf(std::span<const PlayedCard> plays) {
    HalfRecord r;
    CardMask his = 0, mine = 0;
    for (std::size_t j = plays.size(); j-- > 0;) {
        r.MineAfter[j] = mine;
        const CardMask card = MaskOf(plays[j].Played);
        (plays[j].Player == 2 ? his : mine) |= card;
        r.HisFrom[j] = his;
    }
    r.PlayedByHim = his;
    return r;
}

// Points player 2 gave away over his choices this half if he held `hand` now.
int PointsGivenAway(CardMask hand, const CardPosition& pos, std::span<const PlayedCard> plays,
                    const HalfRecord& record, Solver& solver) {
    const CardMask own = MaskOf(pos.Own);
    int lost = 0;
    for (std::size_t j = 0; j < plays.size(); ++j) {
        if (plays[j].Player != 2) continue;
        const CardMask his = hand | record.HisFrom[j];
        // A forced card says nothing about the rest of the hand.
        if (std::popcount(LegalCards(his, plays[j].Led, pos.Game)) < 2) continue;
        SearchPosition then;
        then.Game = pos.Game;
        then.OrderMode = pos.OrderMode;
        then.Own = SortedHand(his);
        then.Other = SortedHand(own | record.MineAfter[j]);
        then.Table = plays[j].Led;
        const SlotValues v = solver.Solve(then);
        if (!v.Best) continue;
        for (int s = 1; s <= kHandSlots; ++s)
            if (then.Own[s] == plays[j].Played && v.Value[s] != kUnsearched)
                lost += v.Value[v.Best] - v.Value[s];
    }
    return lost;
}

} // namespace

std::vector<WeighedHand> DrawWeighedHands(const Knowledge& k, const CardPosition& pos,
                                          const WeighingOptions& options, Random& rng,
                                          Solver& solver) {
    const std::span<const PlayedCard> plays = k.HalfPlays();
    const HalfRecord record = ReadHalf(plays);
    const CardMask own = MaskOf(pos.Own);
    const CardMask table = MaskOf(pos.Table);
    const CardMask present = k.PresentMask() & ~own & ~table;
    const CardMask pool = UnknownPool(k, own, pos.Table) & ~k.AnnouncedLacking();
    // "There are ...": one of those cards was in his first-half hand. Unless he has played it
    // already, it is still there; knowledge that contradicts the deal is not enforced.
    CardMask oneOf = k.AnnouncedHeld() & (pool | present);
    if (k.AnnouncedHeld() & record.PlayedByHim) oneOf = 0;

    std::vector<CardMask> masks;
    masks.reserve(static_cast<std::size_t>(options.Draws));
    Hand h;
    for (int attempt = 0; attempt < 4 * options.Draws && std::ssize(masks) < options.Draws;
         ++attempt) {
        if (!DrawSample(present, pool, pos.OpponentCount, rng, h)) break;
        const CardMask m = MaskOf(h);
        if (oneOf && !(m & oneOf)) continue;
        masks.push_back(m);
    }
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());

    std::vector<int> lost;
    lost.reserve(masks.size());
    for (CardMask m : masks)
        lost.push_back(PointsGivenAway(m, pos, plays, record, solver));
    // Weights relative to the likeliest hand, so that none underflows to nothing.
    const int least = lost.empty() ? 0 : *std::min_element(lost.begin(), lost.end());
    std::vector<WeighedHand> out;
    out.reserve(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i)
        out.push_back({SortedHand(masks[i]), std::exp((least - lost[i]) / options.Temperature)});
    return out;
}

SampleSums WeighedSums(Solver& solver, SearchPosition pos, std::span<const WeighedHand> hands,
                       const ProgressFn& progress) {
    SampleSums out;
    std::array<double, kHandSlots + 1> sum{};
    double total = 0;
    const int n = static_cast<int>(hands.size());
    for (int i = 0; i < n; ++i) {
        if (progress) progress(static_cast<int>(std::lrint((i + 1) * 100.0 / n)));
        pos.Other = hands[i].Cards;
        const SlotValues v = solver.Solve(pos);
        for (int s = 1; s <= kHandSlots; ++s) {
            if (v.Value[s] == kUnsearched) continue;
            sum[s] += hands[i].Weight * v.Value[s];
            out.Playable[s] = true;
        }
        total += hands[i].Weight;
    }
    const double scale = total > 0 ? n / total : 0;
    for (int s = 1; s <= kHandSlots; ++s) {
        out.Sum[s] = out.Playable[s] ? static_cast<int>(std::lrint(sum[s] * scale)) : kUnsearched;
        if (out.Playable[s] && (out.Best == 0 || sum[s] > sum[out.Best])) out.Best = s;
    }
    out.Rating = out.Best ? out.Sum[out.Best] : 0;
    return out;
}

} // namespace zorvan
