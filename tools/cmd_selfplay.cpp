// zorvan-tool selfplay: whole deals between two computer players by the rules of the game,
// each deal played twice with the seats exchanged, so that the cards even out. Prints the
// mean points per deal of each player with a 95% interval, and of their difference.
#include "computer/player.h"
#include "game/deal_play.h"
#include "tools/command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorvan::tool {
namespace {

struct Options {
    int Deals = 100;
    std::uint64_t Seed = 1;
    int Samples = 10;     // the variant's samples per decision
    bool Ordered = false; // the leader orders the game; otherwise games 1..14 in turn
};

void Usage() {
    std::fprintf(stderr, "usage: zorvan-tool selfplay [--deals N] [--seed X] [--samples K] "
                         "[--ordered]\n"
                         "  player A samples by the hand size (the default), player B takes K\n"
                         "  samples per decision (default 10)\n");
}

bool Parse(const CommandArgs& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ordered") {
            o.Ordered = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        char* end = nullptr;
        const long long v = std::strtoll(args[++i].c_str(), &end, 10);
        if (*end != '\0' || v < 0) return false;
        if (a == "--deals" && v >= 1 && v <= 1000000)
            o.Deals = static_cast<int>(v);
        else if (a == "--seed")
            o.Seed = static_cast<std::uint64_t>(v);
        else if (a == "--samples" && v >= 1 && v <= 10000)
            o.Samples = static_cast<int>(v);
        else
            return false;
    }
    return true;
}

// What the player in `seat` sees: itself as player 1.
CardPosition SeenBy(const DealPlay& d, int seat) {
    const int other = OtherPlayer(seat);
    CardPosition p;
    p.Game = d.Game;
    p.OrderMode = d.OrderMode;
    p.TrickNo = d.TrickNo;
    p.SecondHalfDealt = d.SecondHalfDealt;
    p.Own = d.State.Hands[seat];
    p.Opponent = d.State.Hands[other];
    p.OpponentCount = d.State.HandCount[other];
    p.Table = d.State.TrickLen == 2 ? d.State.TrickCards[1] : Card::Empty();
    p.Score1 = d.DealScore[seat];
    p.Score2 = d.DealScore[other];
    return p;
}

// Plays one deal with `seats[1]` and `seats[2]`; returns false if a player failed to move.
bool PlayDeal(DealPlay& d, std::array<ComputerPlayer*, 3> seats, int leader, GameKind game,
              bool ordered, Random& rng) {
    StartDeal(d, leader, ordered ? kGameNotOrdered : game, ordered);
    for (int p = 1; p <= 2; ++p)
        seats[p]->Knowledge().Reset();
    if (ordered) {
        // Every order is the first of a fresh long match: all games are open.
        const GameChoice g = seats[leader]->ChooseGame(d.State.Hands[leader], {}, rng);
        d.Game = g.Option == 7 ? kTakeTricks : GameKind(g.Option);
    }
    const std::array<Hand, 3> firstHalf = d.State.Hands;
    const Announcements a = AnnounceAndThrowIn(d);
    for (int i = 0; i < a.Count; ++i) {
        const Announcement& an = a.Items[i];
        if (an.Holds && (d.Game == kNoZorvan || d.Game == kTakeZorvan))
            seats[OtherPlayer(an.Player)]->Knowledge().OpponentHoldsZorvan();
    }
    for (int p = 1; p <= 2; ++p) {
        Knowledge& k = seats[p]->Knowledge();
        if (a.FirstHalfPlayed) {
            k.FirstHalfPlayed(firstHalf[p]);
        } else {
            k.FirstHalfThrownIn(firstHalf[p], firstHalf[OtherPlayer(p)]);
            k.SecondHalfDealtAfterThrowIn(d.State.Hands[p], d.Game);
        }
    }
    while (!d.Over) {
        const int mover = PlayerToMove(d);
        const CardChoice c = seats[mover]->ChooseCard(SeenBy(d, mover), rng);
        if (c.Slot < 1) return false;
        const Card card = d.State.Hands[mover][c.Slot];
        const Card led = d.State.TrickLen == 2 ? d.State.TrickCards[1] : Card::Empty();
        bool played = false;
        const TrickOutcome t = PlayTrickCard(d, c.Slot, &played);
        if (!played) return false;
        seats[mover]->Knowledge().CardPlayed(1, card, led, d.Game);
        seats[OtherPlayer(mover)]->Knowledge().CardPlayed(2, card, led, d.Game);
        if (t.Complete) GatherTrick(d);
    }
    return true;
}

struct Tally {
    double Sum = 0, SumSq = 0;
    int N = 0;
    void Add(double x) {
        Sum += x;
        SumSq += x * x;
        ++N;
    }
    void Print(const char* name) const {
        const double mean = Sum / N;
        const double var = N > 1 ? (SumSq - N * mean * mean) / (N - 1) : 0;
        const double half = 1.96 * std::sqrt(std::max(var, 0.0) / N);
        std::printf("%-34s %8.3f points per deal  95%% interval %8.3f .. %8.3f\n", name, mean,
                    mean - half, mean + half);
    }
};

int RunSelfplay(const CommandArgs& args) {
    Options o;
    if (!Parse(args, o)) {
        Usage();
        return 2;
    }
    ComputerPlayer a;
    ComputerPlayer b(PlayerOptions{o.Samples});
    Tally ta, tb, diff;
    for (int i = 0; i < o.Deals; ++i) {
        DealState deck;
        Random shuffle(o.Seed * 1000003 + i);
        Shuffle(deck, shuffle);
        const GameKind game = GameKind(i % kGameCount + 1);
        const int leader = 1 + i % 2;
        double pair[2] = {};
        // The same cards twice: A in seat 1, then B in seat 1.
        for (int swap = 0; swap < 2; ++swap) {
            DealPlay d;
            d.State.Deck = deck.Deck;
            std::array<ComputerPlayer*, 3> seats = {nullptr, &a, &b};
            if (swap) std::swap(seats[1], seats[2]);
            Random rng(o.Seed * 7919 + i * 2 + swap);
            if (!PlayDeal(d, seats, leader, game, o.Ordered, rng)) {
                std::fprintf(stderr, "deal %d: a player found no card\n", i + 1);
                return 1;
            }
            const int seatA = swap ? 2 : 1;
            pair[0] += d.DealScore[seatA];
            pair[1] += d.DealScore[OtherPlayer(seatA)];
        }
        ta.Add(pair[0] / 2);
        tb.Add(pair[1] / 2);
        diff.Add((pair[0] - pair[1]) / 2);
    }
    std::printf("%d deals, each played twice with the seats exchanged (seed %llu%s)\n", o.Deals,
                static_cast<unsigned long long>(o.Seed), o.Ordered ? ", ordered" : "");
    ta.Print("A (samples by hand size)");
    const std::string nameB = "B (" + std::to_string(o.Samples) + " samples)";
    tb.Print(nameB.c_str());
    diff.Print("A - B");
    return 0;
}

const CommandRegistrar kRegistrar{"selfplay", "whole deals between two computer players",
                                  RunSelfplay};

} // namespace
} // namespace zorvan::tool
