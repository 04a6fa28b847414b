// zorvan-tool deal: one deal by the rules, either shuffled from a seed and played with random
// legal cards, or replayed from a given deck with every player taking his lowest legal slot,
// so that the rules can be checked against another implementation line by line.
#include "game/deal_play.h"
#include "game/deck_text.h"
#include "game/rules.h"
#include "tools/command.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace zorvan::tool {
namespace {

// After ParseOptions succeeds, exactly one of seed and deck is set, game lies in 1..kGameCount and
// leader is 1 or 2.
struct DealOptions {
    std::optional<std::uint64_t> seed;
    std::optional<DeckNumbers> deck;
    int game = 0;
    bool ordered = false;
    int leader = 1;
    bool lowest = false; // policy: lowest legal slot instead of a random legal slot
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "deal: %s\n", message.c_str());
    std::fprintf(stderr, "usage: zorvan-tool deal (--seed N | --deck C,C,...x32) --game 1..14\n"
                         "                        [--ordered [0|1]] [--leader 1|2] "
                         "[--policy lowest|random]\n");
    return 2;
}

// Accepts only text that is a number from its first character to its last, so "12x" or an empty
// value gives nothing.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<DealOptions> ParseOptions(const CommandArgs& args, std::string& error) {
    DealOptions o;
    bool gameGiven = false, policyGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        if (a == "--seed" && hasValue) {
            o.seed = ParseNumber<std::uint64_t>(value);
            // The comma expression stores the message in error and then returns no options.
            if (!o.seed) return error = "bad seed: " + value, std::nullopt;
            ++i;
        } else if (a == "--deck" && hasValue) {
            o.deck = ParseDeckText(value, &error);
            if (!o.deck) return std::nullopt;
            ++i;
        } else if (a == "--game" && hasValue) {
            const auto g = ParseNumber<int>(value);
            if (!g || *g < 1 || *g > kGameCount) return error = "game must be 1..14", std::nullopt;
            o.game = *g;
            gameGiven = true;
            ++i;
        } else if (a == "--ordered") {
            o.ordered = true;
            if (hasValue && (value == "0" || value == "1")) {
                o.ordered = value == "1";
                ++i;
            }
        } else if (a == "--leader" && hasValue && (value == "1" || value == "2")) {
            o.leader = value == "1" ? 1 : 2;
            ++i;
        } else if (a == "--policy" && hasValue && (value == "lowest" || value == "random")) {
            o.lowest = value == "lowest";
            policyGiven = true;
            ++i;
        } else {
            return error = "unexpected argument: " + a, std::nullopt;
        }
    }
    // Giving both a seed and a deck, or neither, is refused.
    if (o.seed.has_value() == o.deck.has_value())
        return error = "give either --seed or --deck", std::nullopt;
    if (!gameGiven) return error = "--game is required", std::nullopt;
    // A deck without a policy replays with the lowest slot; a deck with "--policy random" is then
    // refused by the next check, and a seed without a policy plays at random.
    if (o.deck && !policyGiven) o.lowest = true; // a replay is deterministic by default
    if (!o.lowest && !o.seed) return error = "--policy random needs --seed", std::nullopt;
    return o;
}

// Joins the hand's cards from slot 1 and stops at the first empty slot, so the text shows the
// cards still held.
std::string HandText(const Hand& hand) {
    std::string text;
    for (int s = 1; s <= kHandSlots && !hand[s].IsEmpty(); ++s)
        text += (s > 1 ? " " : "") + hand[s].Utf8();
    return text;
}

int RunDeal(const CommandArgs& args) {
    std::string error;
    const auto options = ParseOptions(args, error);
    if (!options) return Fail(error);
    const DealOptions& o = *options;
    // Only seeded runs print the deck, the hands and the announcements; a replay prints just the
    // trick lines and the result.
    const bool verbose = o.seed.has_value(); // the replay prints only the checkable lines

    // A deck run seeds the generator with 0, but such a run never draws from it, since the random
    // policy needs a seed.
    std::mt19937_64 gen(o.seed.value_or(0));
    DealPlay deal;
    if (o.deck)
        FillDeck(deal.State, *o.deck);
    else
        Shuffle(deal.State, gen);
    StartDeal(deal, o.leader, GameKind(o.game), o.ordered);

    if (verbose) {
        std::string deck;
        for (int i = 1; i <= kDeckSize; ++i)
            deck += (i > 1 ? "," : "") + deal.State.Deck[i].Utf8();
        std::printf("deck %s\ngame %d %s ordered=%d leader=%d\n", DeckText(deal.State).c_str(),
                    o.game, std::string(GameName(GameKind(o.game))).c_str(), o.ordered ? 1 : 0,
                    o.leader);
        for (int p = 1; p <= 2; ++p)
            std::printf("hand%d %s\n", p, HandText(deal.State.Hands[p]).c_str());
    }
    // Announcements are made before the first trick; when the first half is thrown in, the hands
    // are printed again after them.
    const Announcements announced = AnnounceAndThrowIn(deal);
    if (verbose) {
        for (int i = 0; i < announced.Count; ++i)
            std::printf("player%d says \"%s\" (%s)\n", announced.Items[i].Player,
                        std::string(announced.Items[i].Text).c_str(),
                        std::string(announced.Items[i].Sound).c_str());
        if (deal.ThrownIn) {
            std::printf("first half thrown in\n");
            for (int p = 1; p <= 2; ++p)
                std::printf("hand%d %s\n", p, HandText(deal.State.Hands[p]).c_str());
        }
    }

    while (!deal.Over) {
        const int lead = deal.State.Leader;
        const int trickNo = deal.TrickNo;
        TrickOutcome outcome;
        // Each trick takes two cards, each chosen for the player to move at that moment.
        for (int card = 0; card < 2; ++card) {
            const std::uint16_t mask = LegalSlotMask(deal.State, PlayerToMove(deal), deal.Game);
            int slots[kHandSlots], n = 0;
            // Bit s of the mask stands for slot s, and slots are collected in rising order, so
            // slots[0] is the lowest legal slot; a mask with bits 2 and 4 gives slots 2 and 4.
            for (int s = 1; s <= kHandSlots; ++s)
                if (mask & (1u << s)) slots[n++] = s;
            if (n == 0) return std::fprintf(stderr, "deal: no legal card\n"), 1;
            // The outcome kept after the loop belongs to the second card, which completes the
            // trick and carries its winner and points.
            outcome = PlayTrickCard(deal, o.lowest ? slots[0] : slots[UniformBelow(gen, n)]);
        }
        const DealState& s = deal.State;
        std::printf("trick=%d lead=%d cards=%s,%s winner=%d points=%d score1=%d score2=%d\n",
                    trickNo, lead, s.TrickCards[1].Utf8().c_str(), s.TrickCards[2].Utf8().c_str(),
                    outcome.Winner, outcome.Points, deal.DealScore[1], deal.DealScore[2]);
        // Remembers whether the second half was already dealt, so the new hands are printed only
        // by the gathering that deals it.
        const bool secondHalfBefore = deal.SecondHalfDealt;
        GatherTrick(deal);
        if (verbose && deal.SecondHalfDealt && !secondHalfBefore)
            for (int p = 1; p <= 2; ++p)
                std::printf("hand%d %s\n", p, HandText(deal.State.Hands[p]).c_str());
    }
    // The result line closes every run, including one that ended early or had its first half
    // thrown in.
    std::printf("result score1=%d score2=%d early=%d thrownin=%d\n", deal.DealScore[1],
                deal.DealScore[2], deal.EndedEarly ? 1 : 0, deal.ThrownIn ? 1 : 0);
    return 0;
}

const CommandRegistrar kRegistrar{"deal", "play or replay one deal by the rules", RunDeal};

} // namespace
} // namespace zorvan::tool
