/*
 * Chooses the computer's card and ordered game by running the solver on hands of player 2. When
 * the whole layout is known, one exact search decides. Otherwise DrawSample builds hands that
 * agree with the Knowledge lists: every known-present card plus a uniform draw from the unknown
 * pool. SumOverSamples solves each drawn hand and adds up the per-slot values, and RateGames
 * repeats that for each open ordering option. ComputerPlayer owns the knowledge and a single
 * solver that every one of its searches reuses.
 */
#include "computer/player.h"

#include "computer/weighed_samples.h"

#include <bit>
#include <climits>
#include <cmath>

namespace zorvan {

namespace {

int CountCards(const Hand& h) {
    int n = 0;
    for (int s = 1; s <= kHandSlots; ++s)
        n += h[s].IsEmpty() ? 0 : 1;
    return n;
}

// Sampled hands are held hearts, clubs, diamonds, spades, each by rising rank.
constexpr std::array<std::uint8_t, 4> kSampleSuitOrder = {kHearts, kClubs, kDiamonds, kSpades};

} // namespace

// Falls by 10 per card from 110 at two cards. Five cards give 110 - 10 * 3 = 80; eight cards give
// 50, the same as the formula, and 0 or 1 card gives 110.
int SampleCount(int ownCount) {
    if (ownCount <= 2) return 110;
    if (ownCount >= 8) return 50;
    return 110 - 10 * (ownCount - 2);
}

int StrongDraws(int ownCount) {
    // Twice the standard count: duplicates are dropped, and the weights leave fewer hands that
    // really count.
    return 2 * SampleCount(ownCount);
}

CardMask UnknownPool(const Knowledge& k, CardMask own, Card table) {
    return ~(k.AbsentMask() | k.PresentMask() | own | MaskOf(table));
}

// Fills slots in kSampleSuitOrder until slot 8, so cards beyond eight are dropped and an empty
// mask gives a hand of empty slots.
Hand SortedHand(CardMask cards) {
    Hand out{};
    int slot = 1;
    for (std::uint8_t suit : kSampleSuitOrder)
        for (CardMask m = cards & SuitMask(suit); m && slot <= kHandSlots; m &= m - 1)
            out[slot++] = CardOfBit(std::countr_zero(m));
    return out;
}

bool DrawSample(CardMask present, CardMask pool, int count, Random& rng, Hand& out) {
    // Removes the known-present cards from the pool so none can be drawn a second time. Example:
    // two present cards with count 5 give need 3, and the pool must then hold at least three
    // cards.
    pool &= ~present;
    const int known = std::popcount(present);
    const int need = count - known;
    if (count < 0 || count > kHandSlots || need < 0 || std::popcount(pool) < need) return false;

    // A uniform subset of the pool: a partial shuffle of its cards.
    std::array<std::uint8_t, 32> cards{};
    int n = 0;
    for (CardMask m = pool; m; m &= m - 1)
        cards[n++] = static_cast<std::uint8_t>(std::countr_zero(m));
    CardMask hand = present;
    // A partial shuffle: step i swaps a card from position i onward into place i. After `need`
    // steps the first `need` entries form the drawn subset.
    for (int i = 0; i < need; ++i) {
        const int j = i + UniformBelow(rng, n - i);
        std::swap(cards[i], cards[j]);
        hand |= CardMask{1} << cards[i];
    }

    out = SortedHand(hand);
    return true;
}

SampleSums SumOverSamples(Solver& solver, SearchPosition pos, std::span<const Hand> samples,
                          const ProgressFn& progress) {
    SampleSums out;
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < n; ++i) {
        // Reports once per hand, rounded. Hand 1 of 3 reports lrint(33.3) = 33, and the last
        // always reports 100.
        if (progress) progress(static_cast<int>(std::lrint((i + 1) * 100.0 / n)));
        pos.Other = samples[i];
        const SlotValues v = solver.Solve(pos);
        for (int s = 1; s <= kHandSlots; ++s) {
            // A slot counts as playable as soon as any one hand searched it; unsearched values are
            // never added.
            if (v.Value[s] == kUnsearched) continue;
            out.Sum[s] += v.Value[s];
            out.Playable[s] = true;
        }
    }
    long long best = LLONG_MIN;
    // The strict > keeps the lowest slot on a tie; a slot no hand searched gets kUnsearched in
    // place of its sum.
    for (int s = 1; s <= kHandSlots; ++s) {
        if (!out.Playable[s])
            out.Sum[s] = kUnsearched;
        else if (out.Sum[s] > best) {
            best = out.Sum[s];
            out.Best = s;
        }
    }
    // With no hands, or no searched slot, Best stays 0 and Rating is 0.
    out.Rating = out.Best ? out.Sum[out.Best] : 0;
    return out;
}

GameChoice RateGames(Solver& solver, const Hand& own, const GamesUsedSet& used,
                     const std::function<std::vector<Hand>(int option)>& samplesFor,
                     const ProgressFn& progress) {
    GameChoice out;
    out.Ratings.fill(kClosedOption);
    // Option 6 gets a fixed -10 when open, so it wins only if every searched open option rates
    // below -10.
    out.Ratings[6] = used.test(6) ? kClosedOption : -10; // never searched
    for (int option = 1; option <= 7; ++option) {
        if (option == 6) continue;
        // Option 7 stays open until both GamesUsed bits 7 and 8 are set.
        const bool open = option < 6 ? !used.test(option) : !(used.test(7) && used.test(8));
        if (!open) continue;
        SearchPosition pos;
        pos.Game = option < 6 ? GameKind(option) : kTakeTricks;
        pos.OrderMode = true;
        pos.Own = own;
        const std::vector<Hand> samples = samplesFor(option);
        const SampleSums sums = SumOverSamples(solver, pos, samples, progress);
        // An option where no slot was searched keeps kClosedOption.
        if (sums.Best == 0) continue; // nothing could be searched: treat as closed
        out.Ratings[option] = sums.Rating;
    }
    // Scales the "Take tricks" rating to a third before the comparison: 91 becomes lrint(30.33) =
    // 30.
    if (out.Ratings[7] != kClosedOption)
        out.Ratings[7] = static_cast<int>(std::lrint(out.Ratings[7] / 3.0));
    out.Option = BestOption(out.Ratings);
    return out;
}

int BestOption(const std::array<int, 8>& ratings) {
    int best = 0;
    for (int option = 1; option <= 7; ++option)
        if (ratings[option] != kClosedOption && (best == 0 || ratings[option] > ratings[best]))
            best = option;
    return best;
}

ComputerPlayer::ComputerPlayer(PlayerOptions options) : options_(options) {}

std::vector<Hand> ComputerPlayer::DrawSamples(const CardPosition& pos, Random& rng) const {
    const CardMask own = MaskOf(pos.Own);
    const CardMask pool = UnknownPool(knowledge_, own, pos.Table);
    // A positive options_.Samples overrides the count based on the computer's hand size.
    const int count = options_.Samples > 0 ? options_.Samples : SampleCount(CountCards(pos.Own));
    std::vector<Hand> samples;
    samples.reserve(count);
    // Known-present cards that were already played or that player 1 holds would make the
    // knowledge contradict the deal; they cannot be in player 2's hand.
    const CardMask present = knowledge_.PresentMask() & ~own & ~MaskOf(pos.Table);
    Hand h;
    for (int i = 0; i < count; ++i) {
        // A failed draw ends the loop, so the list can be short or empty; ChooseCard then falls
        // back to firstLegal.
        if (!DrawSample(present, pool, pos.OpponentCount, rng, h)) break;
        samples.push_back(h);
    }
    return samples;
}

CardChoice ComputerPlayer::ChooseCard(const CardPosition& pos, Random& rng,
                                      const ProgressFn& progress) {
    CardChoice out;
    out.Values.fill(kUnsearched);
    const int ownCount = CountCards(pos.Own);
    if (ownCount == 0) return out;
    SearchPosition search;
    search.Game = pos.Game;
    search.OrderMode = pos.OrderMode;
    search.Own = pos.Own;
    search.Table = pos.Table;
    search.Score1 = pos.Score1;
    search.Score2 = pos.Score2;
    // The lowest slot holding a legal card. It is the answer whenever a search yields no best
    // slot, and 0 only if no slot qualifies.
    const int firstLegal = [&] {
        const CardMask legal = LegalCards(MaskOf(pos.Own), pos.Table, pos.Game);
        for (int s = 1; s <= kHandSlots; ++s)
            if (legal & MaskOf(pos.Own[s])) return s;
        return 0;
    }();

    // With one card nothing is searched: Values stay kUnsearched, Samples is 0 and Forecast is
    // empty.
    if (ownCount == 1) {
        out.Slot = firstLegal; // nothing to weigh: the caption stays as it is
        return out;
    }
    // The whole layout is known once a played first half is followed by the second; a layout
    // that does not fit the trick is not trusted and is sampled instead.
    const CardMask opponent = MaskOf(pos.Opponent);
    // Player 2 holds one card fewer when he has led, so his count must equal ownCount - 1 then,
    // and ownCount otherwise. His cards must also be distinct from player 1's hand and the table
    // card.
    const bool layoutFits = std::popcount(opponent) == pos.OpponentCount &&
                            pos.OpponentCount == ownCount - (pos.Table.IsEmpty() ? 0 : 1) &&
                            !(opponent & (MaskOf(pos.Own) | MaskOf(pos.Table)));
    if (pos.SecondHalfDealt && layoutFits) {
        search.Other = pos.Opponent;
        const SlotValues v = solver_.Solve(search);
        out.Exact = true;
        out.Slot = v.Best ? v.Best : firstLegal;
        out.Values = v.Value;
        out.Rating = out.Slot ? v.Value[out.Slot] : 0;
        out.Forecast = std::string(kForecastExact) + std::to_string(out.Rating);
        if (progress) progress(100);
        return out;
    }
    SampleSums sums;
    if (options_.Level == ComputerLevel::kStrong) {
        const WeighingOptions weighing{options_.Samples > 0 ? options_.Samples
                                                            : StrongDraws(ownCount)};
        const std::vector<WeighedHand> hands =
            DrawWeighedHands(knowledge_, pos, weighing, rng, solver_);
        sums = WeighedSums(solver_, search, hands, progress);
        out.Samples = static_cast<int>(hands.size());
    } else {
        const std::vector<Hand> samples = DrawSamples(pos, rng);
        sums = SumOverSamples(solver_, search, samples, progress);
        out.Samples = static_cast<int>(samples.size());
    }
    out.Slot = sums.Best ? sums.Best : firstLegal;
    out.Values = sums.Sum;
    out.Rating = sums.Rating;
    out.Forecast = kForecastUnknown;
    return out;
}

GameChoice ComputerPlayer::ChooseGame(const Hand& own, const GamesUsedSet& used, Random& rng,
                                      const ProgressFn& progress) {
    CardPosition pos;
    pos.Own = own;
    // In the first half both players hold the same number of cards, and the table is empty because
    // the computer leads. The lambda ignores the option, so each option draws fresh hands from the
    // same rng, in option order.
    pos.OpponentCount = CountCards(own);
    return RateGames(
        solver_, own, used, [&](int) { return DrawSamples(pos, rng); }, progress);
}

} // namespace zorvan
