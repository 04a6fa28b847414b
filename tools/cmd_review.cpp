// zorvan-tool review: the exact review of a recorded match's deals, one line per card, for
// scripts and for checking what the review window shows.
//   zorvan-tool review FILE [--deal N]
//   zorvan-tool review --sample FILE [--seed N] [--deals N] [--order 0|1]
// The second form writes a record of random finished deals (for trying the first).
#include "computer/deal_review.h"
#include "game/deal_record.h"
#include "tools/command.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace zorvan::tool {
namespace {

// Prints the reason only when one is given, then both forms of the command, and returns 2.
int Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "review: %s\n", why.c_str());
    std::fprintf(stderr, "usage: zorvan-tool review FILE [--deal N]\n"
                         "       zorvan-tool review --sample FILE [--seed N] [--deals N] "
                         "[--order 0|1]\n");
    return 2;
}

// The whole string must be a decimal number fitting a long long; empty text, trailing characters
// or overflow give nullopt.
std::optional<long long> Num(const std::string& s) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Indices 1..7 name the ordering options, and index 0 is blank; the caller below only passes 1..7.
const char* OptionName(int k) {
    static const char* names[] = {"",          "no tricks", "no boys",     "no girls",
                                  "no hearts", "no Zorvan", "no two last", "take tricks"};
    return names[k];
}

void PrintDeal(const RecordedDeal& deal) {
    const DealReview r = ReviewDeal(deal);
    std::printf("deal %d game %d%s\n", deal.DealNo, deal.Game, deal.OrderMode ? " ordered" : "");
    // Orderer 0 means nobody ordered and the line is left out; 2 is the lower player, shown as
    // "you".
    if (r.Order.Orderer) {
        std::printf("order by %s:", r.Order.Orderer == 2 ? "you" : "opponent");
        // Lists each option still open with its first-half value, marking the chosen one with "*".
        for (int k = 1; k <= 7; ++k)
            if (r.Order.Open[k])
                std::printf(" %s%s = %d;", k == r.Order.Chosen ? "*" : "", OptionName(k),
                            r.Order.FirstHalf[k]);
        std::printf(" (first half)\n");
    }
    for (const CardReview& c : r.Cards)
        std::printf("%s\n", CardReviewLine(c).c_str());
    // "You" comes first; the costliest trick is added only when it is non-zero, and the temporary
    // string lives until the printf returns, so its c_str stays valid.
    for (int p : {2, 1})
        std::printf("%s lost %d%s\n", p == 2 ? "you" : "opponent", r.Lost[p],
                    r.CostliestTrick[p]
                        ? (", costliest trick " + std::to_string(r.CostliestTrick[p]) + " (" +
                           std::to_string(r.CostliestCost[p]) + ")")
                              .c_str()
                        : "");
}

// Options come in pairs with --sample FILE among them; an unreadable number turns into -1, which
// fails every range check, so a bad value is reported as a bad argument.
int WriteSample(const CommandArgs& args) {
    std::string file;
    long long seed = 1, deals = 4, order = 0;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        const long long v = Num(value).value_or(-1);
        if (args[i] == "--sample")
            file = value;
        else if (args[i] == "--seed" && v >= 0)
            seed = v;
        else if (args[i] == "--deals" && v >= 1 && v <= 16)
            deals = v;
        else if (args[i] == "--order" && (v == 0 || v == 1))
            order = v;
        else
            return Usage("bad argument " + args[i]);
    }
    // Checked after the loop because the pair loop stops before a last option that has no value.
    if (args.size() % 2) return Usage("a value is missing");
    std::mt19937_64 gen(static_cast<std::uint64_t>(seed));
    MatchRecord record;
    record.Rules.OrderMode = order != 0;
    record.Rules.AllGames = true;
    for (int d = 1; d <= deals; ++d) {
        // Without ordering the games follow the fixed order by deal number; with it, one of the
        // seven options is drawn from gen.
        GameKind game = FixedOrderGame(d, true);
        if (order) game = OptionGame(1 + UniformBelow(gen, 7));
        // The leader alternates by deal: 1 + d % 2 gives 2 for deal 1 and 1 for deal 2.
        RecordedDeal deal = PlayRandomDeal(game, order != 0, 1 + d % 2, gen);
        deal.DealNo = d;
        record.Deals.push_back(deal);
    }
    if (!WriteMatchRecord(file, record)) {
        std::fprintf(stderr, "review: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

int RunReview(const CommandArgs& args) {
    // --sample is recognised only as the first argument; elsewhere it is refused as a bad
    // argument.
    if (!args.empty() && args[0] == "--sample") return WriteSample(args);
    std::string file;
    std::optional<long long> only;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--deal" && i + 1 < args.size()) {
            only = Num(args[++i]);
            if (!only) return Usage("bad deal number");
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            return Usage("bad argument " + args[i]);
        }
    }
    if (file.empty()) return Usage("no file");
    std::string error;
    const auto record = ReadMatchRecord(file, &error);
    if (!record) {
        std::fprintf(stderr, "review: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    bool any = false;
    // Without --deal every deal is printed, with a blank line between deals; a number present in
    // no deal ends in the error below.
    for (const RecordedDeal& deal : record->Deals) {
        if (only && deal.DealNo != *only) continue;
        if (any) std::printf("\n");
        PrintDeal(deal);
        any = true;
    }
    // Exits 1 when nothing was printed, both for an unknown deal number and for a record with no
    // deals.
    if (!any) {
        std::fprintf(stderr, "review: %s: no such deal\n", file.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistrar kRegistrar{"review", "the exact review of a recorded match's deals",
                                  RunReview};

} // namespace
} // namespace zorvan::tool
