// zorvan-tool perft: the number of legal card sequences of a first half from a given or
// seeded deal, with the time taken, so that the legality rules can be compared with another
// implementation and the move generation timed.
#include "game/deck_text.h"
#include "game/perft.h"
#include "tools/command.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace zorvan::tool {
namespace {

// Prints the reason and both ways of giving a deal, and returns 2 like the other tools' usage
// errors.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "perft: %s\nusage: zorvan-tool perft (--seed N | --deck C,C,...x32) --game 1..14 "
                 "[--leader 1|2] [--ordered]\n",
                 why);
    return 2;
}

int RunPerft(const CommandArgs& args) {
    DealState state;
    bool haveDeck = false, ordered = false;
    int game = 0, leader = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option except --ordered takes the next argument as its value; a missing value
        // becomes empty, which the --seed, --game and --leader checks refuse.
        const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
        if (a == "--ordered") {
            ordered = true;
            continue;
        }
        // The value is skipped before the option is known; an unknown option still fails in the
        // last branch.
        ++i;
        if (a == "--deck") {
            std::string error;
            const auto numbers = ParseDeckText(value, &error);
            if (!numbers) return Usage(error.c_str());
            FillDeck(state, *numbers);
            haveDeck = true;
        } else if (a == "--seed" && !value.empty() &&
                   value.find_first_not_of("0123456789") == std::string::npos &&
                   value.size() < 20) {
            std::mt19937_64 gen(std::stoull(value));
            Shuffle(state, gen);
            haveDeck = true;
        } else if (a == "--game" && (value.size() == 1 || value.size() == 2) &&
                   value.find_first_not_of("0123456789") == std::string::npos &&
                   std::stoi(value) >= 1 && std::stoi(value) <= kGameCount) {
            game = std::stoi(value);
        } else if (a == "--leader" && (value == "1" || value == "2")) {
            leader = value[0] - '0';
        } else {
            return Usage(("unexpected argument: " + a).c_str());
        }
    }
    // Both a deck, from --deck or --seed, and a game are required; the leader defaults to 1.
    if (!haveDeck || game == 0) return Usage("a deal and a game are required");

    DealPlay deal;
    deal.State = state;
    StartDeal(deal, leader, GameKind(game), ordered);
    // Announcements and a possible throw-in are settled before counting, and only
    // CountHalfSequences is inside the timed span.
    AnnounceAndThrowIn(deal);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t sequences = CountHalfSequences(deal);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The deck is printed as text so that a seeded deal can be run again with --deck.
    std::printf("deck %s\ngame=%d leader=%d thrownin=%d sequences=%llu seconds=%.3f\n",
                DeckText(deal.State).c_str(), game, leader, deal.ThrownIn ? 1 : 0,
                static_cast<unsigned long long>(sequences), seconds);
    return 0;
}

const CommandRegistrar kRegistrar{"perft", "count the legal card sequences of a first half",
                                  RunPerft};

} // namespace
} // namespace zorvan::tool
