// zorvan-tool selfplay: whole deals between two computer players by the rules of the game,
// each deal played twice with the seats exchanged, so that the cards even out. Prints the
// mean points per deal of each player with a 95% interval, and of their difference, and how
// long player A took per decision.
#include "computer/player.h"
#include "game/deal_play.h"
#include "tools/command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace zorvan::tool {
namespace {

struct Options {
    int Deals = 100;
    std::uint64_t Seed = 1;
    int Samples = 10;     // the variant's samples per decision
    bool Ordered = false; // the leader orders the game; otherwise games 1..14 in turn
    bool Strong = false;  // A plays the strong level, B the standard one
    int Draws = 0;        // the strong level's hands per decision, 0 for its own count
    int Report = 0;       // deals between interim reports, 0 for none
};

void Usage() {
    std::fprintf(stderr,
                 "usage: zorvan-tool selfplay [--deals N] [--seed X] [--samples K] [--ordered]\n"
                 "                            [--strong [--draws D]] [--report R]\n"
                 "  player A samples by the hand size (the default), player B takes K\n"
                 "  samples per decision (default 10); with --strong, A plays the strong level\n"
                 "  (D hands per decision, default its own count) and B the default level.\n"
                 "  --report prints the figures so far every R deals.\n");
}

bool Parse(const CommandArgs& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ordered" || a == "--strong") {
            (a == "--ordered" ? o.Ordered : o.Strong) = true;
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
        else if (a == "--draws" && v >= 1 && v <= 10000)
            o.Draws = static_cast<int>(v);
        else if (a == "--report" && v <= 1000000)
            o.Report = static_cast<int>(v);
        else
            return false;
    }
    return true;
}

// How long one player took per decision: processor time of this thread, so that other
// programs on the machine do not blur it, and the wall clock it felt like.
struct DecisionTimes {
    std::vector<double> CpuMs, WallMs;
    std::vector<double> SampledCpuMs; // the decisions that searched sampled hands

    template <class F> auto Time(F&& decide) {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto w0 = std::chrono::steady_clock::now();
        auto result = decide();
        const auto w1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        CpuMs.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
        WallMs.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
        return result;
    }

    static void Print(const char* name, std::vector<double> ms) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s %8zu decisions  median %8.3f ms  max %8.3f ms\n", name, ms.size(),
                    ms[ms.size() / 2], ms.back());
    }
};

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
// The decisions of the player in seat `timedSeat` are timed into `times`.
bool PlayDeal(DealPlay& d, std::array<ComputerPlayer*, 3> seats, int leader, GameKind game,
              bool ordered, Random& rng, int timedSeat, DecisionTimes& times) {
    StartDeal(d, leader, ordered ? kGameNotOrdered : game, ordered);
    for (int p = 1; p <= 2; ++p)
        seats[p]->Knowledge().Reset();
    if (ordered) {
        // Every order is the first of a fresh long match: all games are open.
        const auto choose = [&] {
            return seats[leader]->ChooseGame(d.State.Hands[leader], {}, rng);
        };
        const GameChoice g = leader == timedSeat ? times.Time(choose) : choose();
        d.Game = g.Option == 7 ? kTakeTricks : GameKind(g.Option);
    }
    const std::array<Hand, 3> firstHalf = d.State.Hands;
    const Announcements a = AnnounceAndThrowIn(d);
    for (int i = 0; i < a.Count; ++i) {
        const Announcement& an = a.Items[i];
        seats[OtherPlayer(an.Player)]->Knowledge().HeardAnnouncement(d.Game, an.Holds);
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
        const auto choose = [&] { return seats[mover]->ChooseCard(SeenBy(d, mover), rng); };
        const CardChoice c = mover == timedSeat ? times.Time(choose) : choose();
        if (mover == timedSeat && c.Samples > 0) times.SampledCpuMs.push_back(times.CpuMs.back());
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
        const double se = std::sqrt(std::max(var, 0.0) / N);
        std::printf("%-34s %8.3f points per deal  standard error %6.3f  95%% interval %8.3f .. "
                    "%8.3f\n",
                    name, mean, se, mean - 1.96 * se, mean + 1.96 * se);
    }
};

void PrintFigures(const Options& o, int deals, const Tally& ta, const Tally& tb, const Tally& diff,
                  const DecisionTimes& times) {
    std::printf("%d deals, each played twice with the seats exchanged (seed %llu%s)\n", deals,
                static_cast<unsigned long long>(o.Seed), o.Ordered ? ", ordered" : "");
    const std::string nameA = o.Strong ? "A (strong level)" : "A (samples by hand size)";
    const std::string nameB =
        o.Strong ? "B (default level)" : "B (" + std::to_string(o.Samples) + " samples)";
    ta.Print(nameA.c_str());
    tb.Print(nameB.c_str());
    diff.Print("A - B");
    DecisionTimes::Print("A, every decision (processor)", times.CpuMs);
    DecisionTimes::Print("A, every decision (wall clock)", times.WallMs);
    DecisionTimes::Print("A, sampled decisions (processor)", times.SampledCpuMs);
    std::fflush(stdout);
}

int RunSelfplay(const CommandArgs& args) {
    Options o;
    if (!Parse(args, o)) {
        Usage();
        return 2;
    }
    ComputerPlayer a(o.Strong ? PlayerOptions{o.Draws, ComputerLevel::kStrong} : PlayerOptions{});
    ComputerPlayer b(o.Strong ? PlayerOptions{} : PlayerOptions{o.Samples});
    Tally ta, tb, diff;
    DecisionTimes times;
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
            if (!PlayDeal(d, seats, leader, game, o.Ordered, rng, swap ? 2 : 1, times)) {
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
        if (o.Report > 0 && (i + 1) % o.Report == 0 && i + 1 < o.Deals)
            PrintFigures(o, i + 1, ta, tb, diff, times);
    }
    PrintFigures(o, o.Deals, ta, tb, diff, times);
    return 0;
}

const CommandRegistrar kRegistrar{"selfplay", "whole deals between two computer players",
                                  RunSelfplay};

} // namespace
} // namespace zorvan::tool
