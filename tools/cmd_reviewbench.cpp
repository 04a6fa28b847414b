// zorvan-tool reviewbench: times the whole review of recorded deals (every card of both players
// in both halves), each deal with a fresh reviewer as the review window makes one. The deals are
// seeded random deals of all fourteen games in both modes, written as a match record and read
// back, so the reader is part of what is measured only once and not per deal.
//   zorvan-tool reviewbench [--deals N] [--seed N] [--order-review]
#include "computer/deal_review.h"
#include "game/deal_record.h"
#include "tools/command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zorvan::tool {
namespace {

struct Figures {
    double median = 0, max = 0;
    std::size_t count = 0;
};

Figures Of(std::vector<double> ms) {
    Figures f;
    f.count = ms.size();
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    f.max = ms.back();
    return f;
}

int RunReviewBench(const CommandArgs& args) {
    long long deals = 1000, seed = 20261213;
    bool orderReview = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has = i + 1 < args.size();
        if (args[i] == "--deals" && has)
            deals = std::max(1LL, std::atoll(args[++i].c_str()));
        else if (args[i] == "--seed" && has)
            seed = std::atoll(args[++i].c_str());
        else if (args[i] == "--order-review")
            orderReview = true;
        else {
            std::fprintf(
                stderr, "usage: zorvan-tool reviewbench [--deals N] [--seed N] [--order-review]\n");
            return 2;
        }
    }

    std::mt19937_64 gen(static_cast<std::uint64_t>(seed));
    MatchRecord record;
    for (long long d = 0; d < deals; ++d) {
        // A record is of one mode: every chunk of 32 deals has its own.
        const bool order = d / 32 % 2 == 1;
        const GameKind game = static_cast<GameKind>(1 + d % kGameCount);
        RecordedDeal deal = PlayRandomDeal(game, order, 1 + UniformBelow(gen, 2), gen,
                                           order ? GamesUsedOf({8}) : GamesUsedSet{});
        deal.DealNo = static_cast<int>(d % 1000) + 1;
        record.Deals.push_back(deal);
    }
    // The whole set as one record through the real reader (its deal cap is for real matches).
    std::vector<RecordedDeal> read;
    for (std::size_t from = 0; from < record.Deals.size(); from += 32) {
        MatchRecord part = record;
        part.Rules.OrderMode = from / 32 % 2 == 1;
        part.Deals.assign(record.Deals.begin() + static_cast<long>(from),
                          record.Deals.begin() +
                              static_cast<long>(std::min(record.Deals.size(), from + 32)));
        std::string error;
        const auto back = ParseMatchRecord(MatchRecordText(part), &error);
        if (!back) {
            std::fprintf(stderr, "reviewbench: %s\n", error.c_str());
            return 1;
        }
        read.insert(read.end(), back->Deals.begin(), back->Deals.end());
    }

    std::vector<double> all, full, orders;
    long long cards = 0;
    for (const RecordedDeal& deal : read) {
        const auto t0 = std::chrono::steady_clock::now();
        const DealReview r = ReviewDeal(deal, false);
        const auto t1 = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        cards += static_cast<long long>(r.Cards.size());
        all.push_back(ms);
        if (r.Cards.size() == 32) full.push_back(ms);
        if (orderReview && deal.OrderMode) {
            const auto o0 = std::chrono::steady_clock::now();
            (void)ReviewOrder(deal);
            orders.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - o0)
                    .count());
        }
    }
    double load[3] = {0, 0, 0};
    if (std::ifstream in("/proc/loadavg"); in) in >> load[0] >> load[1] >> load[2];

    const auto print = [](const char* what, const Figures& f) {
        std::printf("%-28s %5zu deals  median %7.2f ms  max %7.2f ms\n", what, f.count, f.median,
                    f.max);
    };
    print("review, every deal", Of(all));
    print("review, 16 tricks played", Of(full));
    if (orderReview) print("order review (ordered mode)", Of(orders));
    std::printf("cards reviewed %lld, load average %.2f %.2f %.2f\n", cards, load[0], load[1],
                load[2]);
    return 0;
}

const CommandRegistrar kRegistrar{"reviewbench", "times the exact review of 1,000 recorded deals",
                                  RunReviewBench};

} // namespace
} // namespace zorvan::tool
