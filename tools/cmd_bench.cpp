// zorvan-tool bench: the computer player's decisions on a fixed, seeded suite, timed against
// the plain reference search. Prints per category the median and maximum time and the node
// count of both, the ratio of the medians, and the peak memory of the whole run.
//
// With --fingerprint it runs a small part of the suite and prints only the total node count
// of the player's search: the same number on every machine, so any change of what the search
// does shows in it (a test pins it; a commit that changes it says why).
#include "computer/player.h"
#include "game/deal_state.h"
#include "computer/reference_search.h"
#include "tools/command.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace zorvan::tool {
namespace {

// Time of this thread on the processor in milliseconds: other programs on the machine do not
// blur it.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timings {
    std::vector<double> Ms;
    long long Nodes = 0;
    double Median() {
        std::sort(Ms.begin(), Ms.end());
        return Ms.empty() ? 0 : Ms[Ms.size() / 2];
    }
    double Max() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
};

// One decision of the player, from an empty position table.
template <class F> void TimeFast(Timings& t, Solver& solver, F&& decide) {
    solver.Clear();
    const std::uint64_t before = solver.Nodes();
    const double t0 = CpuMs();
    decide();
    t.Ms.push_back(CpuMs() - t0);
    t.Nodes += static_cast<long long>(solver.Nodes() - before);
}

// The same decision by the reference search; `search` returns its node count.
template <class F> void TimeReference(Timings& t, F&& search) {
    const double t0 = CpuMs();
    const long long nodes = search();
    t.Ms.push_back(CpuMs() - t0);
    t.Nodes += nodes;
}

reference::Position Searched(const CardPosition& pos) {
    return {pos.Game, pos.OrderMode, pos.Own, pos.Opponent, pos.Table, pos.Score1, pos.Score2};
}

void Print(const char* name, int positions, Timings& fast, Timings& ref) {
    const double fm = fast.Median(), rm = ref.Median();
    std::printf("%-44s positions %3d  median %8.3f ms  max %8.3f ms  nodes %11lld\n", name,
                positions, fm, fast.Max(), fast.Nodes);
    if (ref.Ms.empty()) return;
    std::printf("%-44s reference      median %8.3f ms  max %8.3f ms  nodes %11lld  ratio %.1fx\n",
                "", rm, ref.Max(), ref.Nodes, fm > 0 ? rm / fm : 0.0);
}

// Deal `seed`: player 1 holds deck 1..8, player 2 deck 9..16, a game from the fixed cycle.
DealState Deal(Random& rng) {
    DealState d;
    Shuffle(d, rng);
    DealFirstHalf(d);
    return d;
}

struct Options {
    int Sampling = 20;
    int Exact = 60;
    int Orders = 6;
    bool Reference = true;
    bool Fingerprint = false;
};

bool ParseOptions(const CommandArgs& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](int& v) {
            if (i + 1 >= args.size()) return false;
            v = std::atoi(args[++i].c_str());
            return v >= 0;
        };
        if (a == "--no-reference") {
            o.Reference = false;
        } else if (a == "--fingerprint") {
            // Every game, leading and answering a lead, and one order.
            o = Options{kGameCount, 2 * kGameCount, 1, false, true};
        } else if (a == "--sampling" ? !next(o.Sampling)
                   : a == "--exact"  ? !next(o.Exact)
                   : a == "--orders" ? !next(o.Orders)
                                     : true) {
            std::fprintf(stderr, "usage: zorvan-tool bench [--sampling N] [--exact N] [--orders N] "
                                 "[--no-reference] | --fingerprint\n");
            return false;
        }
    }
    return true;
}

int RunBench(const CommandArgs& args) {
    Options opt;
    if (!ParseOptions(args, opt)) return 2;
    ComputerPlayer player;
    Solver& solver = player.GetSolver();
    long long nodes = 0;
    auto report = [&](const char* name, int positions, Timings& fast, Timings& ref) {
        nodes += fast.Nodes;
        if (!opt.Fingerprint) Print(name, positions, fast, ref);
    };
    if (!opt.Fingerprint)
        std::printf("times: processor time of the searching thread; nodes: positions searched\n");

    // 1. Sampling decisions at trick 1: the computer leads with eight cards, nothing known.
    {
        Timings fast, ref;
        for (int i = 0; i < opt.Sampling; ++i) {
            Random dealRng(1000 + i);
            const DealState d = Deal(dealRng);
            CardPosition pos;
            pos.Game = GameKind(i % kGameCount + 1);
            pos.OrderMode = i % 3 == 0;
            pos.Own = d.Hands[1];
            pos.OpponentCount = 8;
            player.Knowledge().Reset();
            Random rng(i);
            TimeFast(fast, solver, [&] { player.ChooseCard(pos, rng); });
            if (!opt.Reference) continue;
            Random same(i);
            const std::vector<Hand> samples = player.DrawSamples(pos, same);
            TimeReference(ref,
                          [&] { return reference::SearchSamples(Searched(pos), samples).Nodes; });
        }
        report("sampling decision, trick 1 (8+8, 50 samples)", opt.Sampling, fast, ref);
    }

    // 2. Exact decisions at the start of the second half: both hands known, 8 cards each,
    //    the computer leading or answering a lead.
    {
        Timings fast, ref;
        for (int i = 0; i < opt.Exact; ++i) {
            Random dealRng(5000 + i);
            DealState d = Deal(dealRng);
            CardPosition pos;
            pos.Game = GameKind(i % kGameCount + 1);
            pos.OrderMode = i % 3 == 0;
            pos.TrickNo = 9;
            pos.SecondHalfDealt = true;
            pos.Own = d.Hands[1];
            pos.Opponent = d.Hands[2];
            pos.OpponentCount = 8;
            if (i % 2) {
                // Player 2 has led the first card of his hand that he may lead.
                const CardMask legal = LegalCards(MaskOf(d.Hands[2]), Card::Empty(), pos.Game);
                for (int s = 1; s <= kHandSlots; ++s)
                    if (legal & MaskOf(d.Hands[2][s])) {
                        pos.Table = d.Hands[2][s];
                        pos.Opponent[s] = Card::Empty();
                        SortHand(pos.Opponent);
                        pos.OpponentCount = 7;
                        break;
                    }
            }
            Random rng(i);
            TimeFast(fast, solver, [&] { player.ChooseCard(pos, rng); });
            if (!opt.Reference) continue;
            TimeReference(ref, [&] { return reference::Search(Searched(pos)).Nodes; });
        }
        report("exact decision, second half (8+8)", opt.Exact, fast, ref);
    }

    // 3. Game choices: every option open, six sampling evaluations.
    {
        Timings fast, ref;
        for (int i = 0; i < opt.Orders; ++i) {
            Random dealRng(9000 + i);
            const DealState d = Deal(dealRng);
            player.Knowledge().Reset();
            Random rng(i);
            TimeFast(fast, solver, [&] { player.ChooseGame(d.Hands[1], GamesUsedSet{}, rng); });
            if (!opt.Reference) continue;
            Random same(i);
            CardPosition pos;
            pos.Own = d.Hands[1];
            pos.OpponentCount = 8;
            TimeReference(ref, [&] {
                long long nodes = 0;
                for (int option : {1, 2, 3, 4, 5, 7}) {
                    pos.Game = option == 7 ? kTakeTricks : GameKind(option);
                    pos.OrderMode = true;
                    const std::vector<Hand> samples = player.DrawSamples(pos, same);
                    nodes += reference::SearchSamples(Searched(pos), samples).Nodes;
                }
                return nodes;
            });
        }
        report("game choice (6 evaluations of 50 samples)", opt.Orders, fast, ref);
    }

    if (opt.Fingerprint) {
        std::printf("nodes %lld\n", nodes);
        return 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}

const CommandRegistrar kRegistrar{"bench", "times the computer player's search on a fixed suite",
                                  RunBench};

} // namespace
} // namespace zorvan::tool
