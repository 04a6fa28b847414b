/*
 * Plays out every line of a deal exhaustively to check the fast search against it. Search copies
 * its Position into each child, so nothing is undone on return. It swaps the two hands and scores
 * whenever the mover changes, so index 0 always belongs to the side to move. A position table
 * stores results at trick starts, and cards equal in effect to their neighbour are skipped.
 * Context gathers node counts and the per-slot values. SearchSamples repeats the search for each
 * sampled hand of player 2 and sums the values slot by slot.
 */
#include "tests/computer/reference_search.h"

#include "game/deal_state.h"
#include "game/scoring.h"

#include <map>
#include <tuple>
#include <vector>

namespace zorvan::reference {

namespace {

// What one line of play leads to, taken at its end; Best is the slot chosen at the node that
// returns it.
struct Results {
    int Best = 0;
    int ScoGl = 0; // side 1 minus side 2 at the end of the line
    int ScoHp = 0; // side 2 minus side 1
    int SkoGl = 0; // side 1's score
    int SkoHp = 0; // side 2's score
};

// Trick[1] is the lead and TrickLen is the next trick index to fill. Side is the real player (1 or
// 2) behind H[0], and Depth 1 is the root.
struct Position {
    std::array<Hand, 2> H{};     // [0] side to move, [1] the other side
    std::array<Card, 3> Trick{}; // [1..2]
    int TrickLen = 1;
    std::array<int, 2> Score{}; // [0] side to move
    int Side = 1;
    int Depth = 1;
    bool TableFlag = false;
    GameKind Game = 0;
    bool OrderMode = false;
};

using Key = std::tuple<long long, long long, int, int, int>;

// Every node overwrites SlotValues, but the root's loop finishes after all its children, so the
// root's values are what remain.
struct Context {
    std::array<std::map<Key, Results>, 8> Table; // by hand size 3..7
    std::array<int, kHandSlots + 1> SlotValues{};
    long long Nodes = 0;
};

int Count(const Hand& h) {
    int n = 0;
    for (int s = 1; s <= kHandSlots; ++s)
        n += h[s].IsEmpty() ? 0 : 1;
    return n;
}

// Sum over the empty slots, in order, of (slot - 1) * 10^k, k counting the empty slots before.
long long PositionCode(const Hand& h) {
    // Cards never change slot, they are only removed, so the set of empty slots fixes a hand.
    // Example: slots 2 and 5 empty gives 1*1 + 4*10 = 41.
    long long code = 0, power = 1;
    for (int s = 1; s <= kHandSlots; ++s)
        if (h[s].IsEmpty()) {
            code += (s - 1) * power;
            power *= 10;
        }
    return code;
}

// Cards that are never merged with an equal neighbour: kings and aces in games 2 and 9, queens and
// above in 3, 10, 7 and 14, and the Zorvan in 5 and 12.
bool AlwaysSearched(GameKind g, Card c) {
    switch (g) {
    case 2:
    case 9:
        return c.rank == kKing || c.rank == kAce;
    case 3:
    case 10:
    case 7:
    case 14:
        return c.rank >= kQueen;
    case 5:
    case 12:
        return c.IsZorvan();
    default:
        return false;
    }
}

bool HasSuit(const Hand& h, std::uint8_t suit) {
    for (int s = 1; s <= kHandSlots; ++s)
        if (!h[s].IsEmpty() && h[s].suit == suit) return true;
    return false;
}

bool Holds(const Hand& h, Card c) {
    for (int s = 1; s <= kHandSlots; ++s)
        if (h[s] == c) return true;
    return false;
}

// The counted cards of games 2..5 (and their twins) are all out of both hands.
bool NothingLeftToCount(const Position& p) {
    // A positive game is checked as Game - 7, so game 11 looks for hearts like game 4.
    const int base = IsPositiveGame(p.Game) ? p.Game - 7 : p.Game;
    for (const Hand& h : p.H)
        for (int s = 1; s <= kHandSlots; ++s) {
            const Card c = h[s];
            if (c.IsEmpty()) continue;
            if ((base == 2 && c.rank == kKing) || (base == 3 && c.rank == kQueen) ||
                (base == 4 && c.suit == kHearts) || (base == 5 && c.IsZorvan()))
                return false;
        }
    return true;
}

// Returns the Results of the mover's best slot, with each slot judged from the real player's side:
// ScoGl for player 1, ScoHp for player 2.
Results Search(const Position& pos, Context& ctx) {
    ++ctx.Nodes;
    const Hand& mine = pos.H[0];
    const Hand& other = pos.H[1];
    const int count = Count(mine);

    // 1. Position table.
    const bool useTable =
        pos.TableFlag && pos.TrickLen == 1 && pos.Depth != 1 && count >= 3 && count <= 7;
    Key key{};
    if (useTable) {
        key = {PositionCode(mine), PositionCode(other), pos.Score[0], pos.Score[1], pos.Side};
        const auto it = ctx.Table[count].find(key);
        if (it != ctx.Table[count].end()) return it->second;
    }

    // 2. Equivalent cards: equivalent to the previous occupied slot.
    std::array<bool, kHandSlots + 1> equivalent{};
    int prev = 0;
    for (int s = 1; s <= kHandSlots; ++s) {
        if (mine[s].IsEmpty()) continue;
        // Two same-suit neighbours are equal when no rank between them is in the other hand or on
        // the table; ranks between them that the mover holds do not separate them.
        if (prev && mine[prev].suit == mine[s].suit) {
            bool between = false;
            for (int r = mine[prev].rank + 1; r < mine[s].rank; ++r) {
                const Card c{static_cast<std::uint8_t>(r), mine[s].suit};
                if (Holds(other, c) || pos.Trick[1] == c || pos.Trick[2] == c) between = true;
            }
            // A card equivalent to an always-searched one scores differently from it.
            equivalent[s] = !between && !AlwaysSearched(pos.Game, mine[s]) &&
                            !AlwaysSearched(pos.Game, mine[prev]);
        }
        prev = s;
    }

    // 3. Legal slots.
    std::array<bool, kHandSlots + 1> legal{};
    for (int s = 1; s <= kHandSlots; ++s) {
        const Card c = mine[s];
        if (c.IsEmpty()) continue;
        if (pos.TrickLen == 1) {
            bool otherSuit = false;
            for (int t = 1; t <= kHandSlots; ++t)
                if (!mine[t].IsEmpty() && mine[t].suit != kHearts) otherSuit = true;
            // Leading a heart is refused only where HeartLeadForbidden holds and the mover still
            // has a card of another suit.
            legal[s] = !(HeartLeadForbidden(pos.Game) && c.suit == kHearts && otherSuit);
        } else {
            const std::uint8_t led = pos.Trick[1].suit;
            // Follow suit if possible; otherwise, when the lead is not a heart, the Zorvan must be
            // played if held; otherwise any card is legal.
            if (HasSuit(mine, led))
                legal[s] = c.suit == led;
            else if (led != kHearts && Holds(mine, kZorvan))
                legal[s] = c.IsZorvan();
            else
                legal[s] = true;
        }
    }
    // An equivalent card is skipped only when the card it stands for is tried.
    std::array<bool, kHandSlots + 1> tried{};
    prev = 0;
    for (int s = 1; s <= kHandSlots; ++s) {
        if (mine[s].IsEmpty()) continue;
        // A card is skipped only when its previous occupied slot was tried, so in a run of three
        // equal cards the first and third are searched.
        tried[s] = legal[s] && !(equivalent[s] && prev && tried[prev]);
        prev = s;
    }

    // 4. Search every slot to try.
    std::array<int, kHandSlots + 1> value{};
    std::array<bool, kHandSlots + 1> has{};
    std::array<Results, kHandSlots + 1> res{};
    for (int s = 1; s <= kHandSlots; ++s) {
        if (!tried[s]) continue;
        Position next = pos;
        next.Trick[pos.TrickLen] = mine[s];
        next.H[0][s] = Card::Empty();
        const int left = count - 1;
        Results r;
        if (pos.TrickLen == 1) {
            next.TrickLen = 2;
            // After a lead the other side moves, so hands and scores swap to keep index 0 on the
            // mover.
            std::swap(next.H[0], next.H[1]);
            std::swap(next.Score[0], next.Score[1]);
            next.Side = 3 - pos.Side;
            next.Depth = pos.Depth + 1;
            r = Search(next, ctx);
        } else {
            // Position 1 of the trick is the other side's card.
            const int winnerPos = TrickWinner(next.Trick[1], next.Trick[2], 1);
            const int winner = winnerPos == 1 ? 1 : 0; // index into H / Score
            next.Score[winner] = TrickPoints(left, pos.Game, next.Trick[1], next.Trick[2],
                                             pos.OrderMode, next.Score[winner]);
            // Games 2..5 always end early, and 9..12 do so only outside order mode, once no
            // counted card is left in either hand.
            const bool counted = (pos.Game >= 2 && pos.Game <= 5) ||
                                 (!pos.OrderMode && pos.Game >= 9 && pos.Game <= 12);
            // No swap has happened yet, so player 1's score sits at index 0 exactly when player 1
            // is moving.
            const int side1 = pos.Side == 1 ? 0 : 1;
            if (left == 0 || (counted && NothingLeftToCount(next))) {
                r.SkoGl = next.Score[side1];
                r.SkoHp = next.Score[1 - side1];
                r.ScoGl = r.SkoGl - r.SkoHp;
                r.ScoHp = -r.ScoGl;
            } else {
                next.Trick = {};
                next.TrickLen = 1;
                // The trick's winner leads next, so the hands swap only when the other side took
                // it.
                if (winner == 1) {
                    std::swap(next.H[0], next.H[1]);
                    std::swap(next.Score[0], next.Score[1]);
                    next.Side = 3 - pos.Side;
                }
                next.Depth = pos.Depth + 1;
                r = Search(next, ctx);
            }
        }
        res[s] = r;
        value[s] = pos.Side == 1 ? r.ScoGl : r.ScoHp;
        has[s] = true;
    }

    // 5. At the top, an equivalent card takes the results of the card before it.
    if (pos.Depth == 1) {
        prev = 0;
        for (int s = 1; s <= kHandSlots; ++s) {
            if (mine[s].IsEmpty()) continue;
            if (legal[s] && !has[s] && prev && has[prev]) {
                res[s] = res[prev];
                value[s] = value[prev];
                has[s] = true;
            }
            prev = s;
        }
    }

    // 6. Best slot.
    Results out;
    // With a strict comparison, a tie keeps the lower slot.
    int bestValue = -1000;
    for (int s = 1; s <= kHandSlots; ++s) {
        ctx.SlotValues[s] = has[s] ? value[s] : kUnsearched;
        if (has[s] && value[s] > bestValue) {
            bestValue = value[s];
            out = res[s];
            out.Best = s;
        }
    }

    // 7. Store.
    if (useTable && ctx.Table[count].size() < 48001) ctx.Table[count].emplace(key, out);
    return out;
}

} // namespace

// Player 1 moves at the root; a table card means player 2 has led, so player 1 plays second.
Values Search(const SearchPosition& sp, bool tableFlag) {
    Position p;
    p.H = {sp.Own, sp.Other};
    p.Score = {sp.Score1, sp.Score2};
    p.TableFlag = tableFlag;
    p.Game = sp.Game;
    p.OrderMode = sp.OrderMode;
    if (!sp.Table.IsEmpty()) {
        p.Trick[1] = sp.Table;
        p.TrickLen = 2;
    }
    Context ctx;
    const Results r = Search(p, ctx);
    Values v;
    v.Value = ctx.SlotValues;
    v.Value[0] = 0;
    v.Best = r.Best;
    v.Nodes = ctx.Nodes;
    return v;
}

// Each sample gets its own Context, so no table entries carry across samples. A slot counts as
// playable if any sample searched it. The start value lies below any reachable sum, and ties go to
// the lower slot.
Sums SearchSamples(SearchPosition pos, std::span<const Hand> samples, bool tableFlag) {
    Sums out;
    for (const Hand& h : samples) {
        pos.Other = h;
        const Values v = Search(pos, tableFlag);
        out.Nodes += v.Nodes;
        for (int s = 1; s <= kHandSlots; ++s)
            if (v.Value[s] != kUnsearched) {
                out.Sum[s] += v.Value[s];
                out.Playable[s] = true;
            }
    }
    long long best = -2000000001LL;
    for (int s = 1; s <= kHandSlots; ++s) {
        if (!out.Playable[s])
            out.Sum[s] = kUnsearched;
        else if (out.Sum[s] > best) {
            best = out.Sum[s];
            out.Best = s;
        }
    }
    return out;
}

} // namespace zorvan::reference
