// zorvan-tool engine: the computer player's search behind a line protocol, for analysis.
// One command per line on standard input, one answer line each (see Usage()); a faulty line
// is answered with "error ..." and the next line is read.
#include "computer/player.h"
#include "game/deal_state.h"
#include "tools/command.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zorvan::tool {
namespace {

// Prints the line protocol: each command with its fields and the shape of its answer.
void Usage() {
    std::fprintf(stderr,
                 "usage: zorvan-tool engine [--show-samples]\n"
                 "  solve game=G order=0|1 trick=T p1=C,.. p2=C,.. table=-|C score1=A score2=B\n"
                 "    -> best=S values=V1 .. V8\n"
                 "  choose game=G order=0|1 trick=T p1=C,.. table=-|C score1=A score2=B "
                 "samples=H;H;..\n"
                 "  choose ... draw=N seed=X absent=C,.. present=C,.. count=K\n"
                 "    -> best=S sums=S1 .. S8\n"
                 "  order used=K,.. long=0|1 p1=C,C,C,C,C,C,C,C samples=H;H;..\n"
                 "    -> choice=K ratings=R1 .. R7\n");
}

// A fault in the command line: the message of its "error" answer.
struct Fault {
    // Thrown by the parsing and checking helpers and caught in RunEngine, which turns it into the
    // answer line.
    std::string Message;
};

using Fields = std::map<std::string, std::string>;

// Each token after the command must be key=value with a non-empty key; the value may be empty and
// a repeated key is a fault, so "game=3 p1=" gives game "3" and p1 "".
Fields SplitFields(std::istringstream& in) {
    Fields f;
    std::string token;
    while (in >> token) {
        const std::size_t eq = token.find('=');
        if (eq == std::string::npos || eq == 0) throw Fault{"malformed field '" + token + "'"};
        const std::string key = token.substr(0, eq);
        if (!f.emplace(key, token.substr(eq + 1)).second)
            throw Fault{"field " + key + " given twice"};
    }
    return f;
}

// Rejects the whole line if any key is not among the names the command accepts.
void OnlyKnown(const Fields& f, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : f) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (!ok) throw Fault{"unknown field " + key};
    }
}

// The pointer refers into the map and stays valid only while the map lives.
const std::string* Find(const Fields& f, const char* key) {
    const auto it = f.find(key);
    return it == f.end() ? nullptr : &it->second;
}

const std::string& Need(const Fields& f, const char* key) {
    if (const std::string* v = Find(f, key)) return *v;
    throw Fault{std::string("missing field ") + key};
}

// The whole text must be a decimal number within lo..hi inclusive, for example "9" for trick
// against 1..16; the fault names both the field and its text.
long long Number(const std::string& text, const char* key, long long lo, long long hi) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi)
        throw Fault{std::string("bad ") + key + " '" + text + "'"};
    return v;
}

long long NumberOr(const Fields& f, const char* key, long long lo, long long hi, long long def) {
    const std::string* v = Find(f, key);
    return v ? Number(*v, key, lo, hi) : def;
}

// An empty text gives no parts; otherwise every separator splits, so "a,,b" gives "a", "", "b" and
// "a," gives "a" and "".
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A code that does not parse, or that names the empty card, is refused.
Card ParseCard(const std::string& code) {
    const std::optional<Card> c = Card::FromUtf8(code);
    if (!c || c->IsEmpty()) throw Fault{"unknown card '" + code + "'"};
    return *c;
}

// Adds `c` to `seen` or reports it as given twice.
void Claim(CardMask& seen, Card c) {
    if (seen & MaskOf(c)) throw Fault{"card " + c.Utf8() + " given twice"};
    seen |= MaskOf(c);
}

// Cards in slot order, at most eight, none in `seen` (which takes them).
Hand ParseHand(const std::string& text, CardMask& seen, const char* what) {
    // An empty text splits into no codes, so it gives a hand with every slot empty.
    const std::vector<std::string> codes = Split(text, ',');
    // More than eight codes are refused before any card is parsed.
    if (codes.size() > kHandSlots) throw Fault{std::string(what) + " holds more than 8 cards"};
    Hand h{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        h[i + 1] = ParseCard(codes[i]);
        Claim(seen, h[i + 1]);
    }
    return h;
}

// Counts the bits of the hand's mask, which matches the slot count because Claim lets no card be
// given twice.
int Count(const Hand& h) {
    return std::popcount(MaskOf(h));
}

std::string JoinHand(const Hand& h) {
    std::string s;
    for (int i = 1; i <= kHandSlots && !h[i].IsEmpty(); ++i)
        s += (i > 1 ? "," : "") + h[i].Utf8();
    return s;
}

// The part of the position that `solve` and `choose` share; player 1 is to move.
struct Common {
    SearchPosition Pos;
    CardMask Seen = 0;
    int OtherCount = 0; // cards player 2 must hold
};

// Reads the fields that solve and choose share; every card of p1 and the table goes into Seen, so
// no later hand may repeat one.
Common ParseCommon(const Fields& f) {
    Common c;
    c.Pos.Game = static_cast<GameKind>(Number(Need(f, "game"), "game", 1, kGameCount));
    c.Pos.OrderMode = NumberOr(f, "order", 0, 1, 0) != 0;
    c.Pos.Own = ParseHand(Need(f, "p1"), c.Seen, "p1");
    const int n = Count(c.Pos.Own);
    if (n == 0) throw Fault{"p1 holds no card"};
    // The default trick follows from the hand size; tricks 1..16 cover two halves of eight tricks,
    // and trick t needs 9 - ((t - 1) % 8 + 1) cards, so trick 1 needs 8, trick 8 needs 1 and trick
    // 10 needs 7.
    const long long trick = NumberOr(f, "trick", 1, 16, 9 - n);
    if (9 - ((trick - 1) % 8 + 1) != n)
        throw Fault{"impossible position: trick " + std::to_string(trick) + " needs " +
                    std::to_string(9 - ((trick - 1) % 8 + 1)) + " cards in p1"};
    // No table field, or "-", means player 1 leads the trick.
    const std::string table = Find(f, "table") ? *Find(f, "table") : "-";
    if (table != "-") {
        c.Pos.Table = ParseCard(table);
        Claim(c.Seen, c.Pos.Table);
    }
    // With a card on the table player 2 has already played, so he holds one card fewer than player
    // 1.
    c.OtherCount = c.Pos.Table.IsEmpty() ? n : n - 1;
    c.Pos.Score1 = static_cast<int>(NumberOr(f, "score1", -10000, 10000, 0));
    c.Pos.Score2 = static_cast<int>(NumberOr(f, "score2", -10000, 10000, 0));
    return c;
}

// Player 2's hand must fit the trick: the right count, and no heart led where hearts may
// only be led from a hand of hearts.
void CheckOther(const Common& c, const Hand& other, const char* what) {
    if (Count(other) != c.OtherCount)
        throw Fault{std::string("impossible position: ") + what + " holds " +
                    std::to_string(Count(other)) + " cards, not " + std::to_string(c.OtherCount)};
    if (!c.Pos.Table.IsEmpty() && c.Pos.Table.suit == kHearts && HeartLeadForbidden(c.Pos.Game) &&
        (MaskOf(other) & ~SuitMask(kHearts)))
        throw Fault{std::string("impossible position: a heart led while ") + what +
                    " holds another suit"};
}

// Each sample starts from its own copy of Seen, so samples may share cards with each other but not
// with p1 or the table; an empty text gives no samples and a fault.
std::vector<Hand> ParseSamples(const std::string& text, const Common& c) {
    std::vector<Hand> samples;
    for (const std::string& part : Split(text, ';')) {
        CardMask seen = c.Seen;
        samples.push_back(ParseHand(part, seen, "a sample"));
        CheckOther(c, samples.back(), "a sample");
    }
    if (samples.empty()) throw Fault{"no samples"};
    return samples;
}

// The answer gives the best slot and one value for each of the eight slots.
std::string Solve(const Fields& f, Solver& solver) {
    OnlyKnown(f, {"game", "order", "trick", "p1", "p2", "table", "score1", "score2"});
    Common c = ParseCommon(f);
    c.Pos.Other = ParseHand(Need(f, "p2"), c.Seen, "p2");
    CheckOther(c, c.Pos.Other, "p2");
    const SlotValues v = solver.Solve(c.Pos);
    std::string out = "best=" + std::to_string(v.Best) + " values=";
    for (int s = 1; s <= kHandSlots; ++s)
        out += (s > 1 ? " " : "") + std::to_string(v.Value[s]);
    return out;
}

std::string Choose(const Fields& f, Solver& solver, bool showSamples) {
    OnlyKnown(f, {"game", "order", "trick", "p1", "table", "score1", "score2", "samples", "draw",
                  "seed", "absent", "present", "count"});
    const Common c = ParseCommon(f);
    std::vector<Hand> samples;
    // Given samples and a draw request exclude each other.
    if (const std::string* given = Find(f, "samples")) {
        if (Find(f, "draw")) throw Fault{"samples and draw both given"};
        samples = ParseSamples(*given, c);
    } else {
        // The draw count is 1..100000 and the seed 0..LLONG_MAX; count is what player 2 must hold
        // and has to equal OtherCount.
        const int n = static_cast<int>(Number(Need(f, "draw"), "draw", 1, 100000));
        const auto seed = static_cast<std::uint64_t>(Number(Need(f, "seed"), "seed", 0, LLONG_MAX));
        const int count = static_cast<int>(Number(Need(f, "count"), "count", 0, 8));
        if (count != c.OtherCount)
            throw Fault{"impossible position: count " + std::to_string(count) + ", not " +
                        std::to_string(c.OtherCount)};
        ComputerPlayer player(PlayerOptions{n});
        Knowledge& k = player.Knowledge();
        // Absent and present cards are each checked for repeats in their own mask; a card may not
        // be both, and a present card may not be held by p1 or lie on the table.
        CardMask absentSeen = 0, presentSeen = 0;
        for (const std::string& code : Split(Find(f, "absent") ? *Find(f, "absent") : "", ',')) {
            const Card card = ParseCard(code);
            Claim(absentSeen, card);
            k.AddAbsent(card);
        }
        for (const std::string& code : Split(Find(f, "present") ? *Find(f, "present") : "", ',')) {
            const Card card = ParseCard(code);
            Claim(presentSeen, card);
            if (absentSeen & MaskOf(card))
                throw Fault{"card " + card.Utf8() + " absent and present"};
            if (c.Seen & MaskOf(card))
                throw Fault{"card " + card.Utf8() + " present but held by p1 or on the table"};
            k.AddPresent(card);
        }
        // More known present cards than player 2 holds cannot be fitted into a sample.
        if (std::popcount(presentSeen) > count) throw Fault{"more cards present than count"};
        CardPosition pos;
        pos.Own = c.Pos.Own;
        pos.Table = c.Pos.Table;
        pos.OpponentCount = count;
        Random rng(seed);
        samples = player.DrawSamples(pos, rng);
        // Fewer samples than the draw count are reported as a fault rather than used.
        if (static_cast<int>(samples.size()) < n) throw Fault{"not enough unknown cards to draw"};
        // Drawn samples pass the same count and heart-lead checks as given ones.
        for (const Hand& h : samples)
            CheckOther(c, h, "a drawn sample");
        // Sample lines come before the answer line of the same command.
        if (showSamples)
            for (const Hand& h : samples)
                std::printf("sample %s\n", JoinHand(h).c_str());
    }
    const SampleSums sums = SumOverSamples(solver, c.Pos, samples);
    std::string out = "best=" + std::to_string(sums.Best) + " sums=";
    for (int s = 1; s <= kHandSlots; ++s)
        out += (s > 1 ? " " : "") + (sums.Playable[s] ? std::to_string(sums.Sum[s]) : "-");
    return out;
}

// Rates the game options for a full hand of eight; every option is rated against the same given
// samples, since the callback ignores its argument.
std::string Order(const Fields& f, Solver& solver) {
    OnlyKnown(f, {"used", "long", "p1", "samples"});
    GamesUsedSet used;
    // Used elements lie in 1..8 and each may be named once.
    for (const std::string& k : Split(Need(f, "used"), ',')) {
        const long long e = Number(k, "used", 1, 8);
        if (used.test(e)) throw Fault{"used element " + k + " given twice"};
        used.set(e);
    }
    Number(Need(f, "long"), "long", 0, 1); // the booking of orders already shows in `used`
    Common c;
    c.Pos.Own = ParseHand(Need(f, "p1"), c.Seen, "p1");
    // Player 2 must hold eight cards as well, so each sample needs eight.
    if (Count(c.Pos.Own) != kHandSlots) throw Fault{"impossible position: p1 must hold 8 cards"};
    c.OtherCount = kHandSlots;
    const std::vector<Hand> samples = ParseSamples(Need(f, "samples"), c);
    const GameChoice g = RateGames(solver, c.Pos.Own, used, [&](int) { return samples; });
    std::string out = "choice=" + std::to_string(g.Option) + " ratings=";
    // The answer lists ratings for options 1 to 7.
    for (int k = 1; k <= 7; ++k)
        out += (k > 1 ? " " : "") + std::to_string(g.Ratings[k]);
    return out;
}

// The first word is the command and every later token a field; a blank line is a fault.
std::string Answer(const std::string& line, Solver& solver, bool showSamples) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> command)) throw Fault{"empty line"};
    const Fields f = SplitFields(in);
    if (command == "solve") return Solve(f, solver);
    if (command == "choose") return Choose(f, solver, showSamples);
    if (command == "order") return Order(f, solver);
    throw Fault{"unknown command '" + command + "'"};
}

// The only accepted option is --show-samples; anything else prints the usage and returns 2 before
// any input is read.
int RunEngine(const CommandArgs& args) {
    bool showSamples = false;
    for (const std::string& a : args) {
        if (a == "--show-samples") {
            showSamples = true;
        } else {
            Usage();
            return 2;
        }
    }
    Solver solver;
    std::string line;
    while (std::getline(std::cin, line)) {
        // A trailing carriage return is dropped, so lines ending in CR LF parse the same as LF
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer;
        try {
            answer = Answer(line, solver, showSamples);
        } catch (const Fault& fault) {
            answer = "error " + fault.Message;
        }
        std::printf("%s\n", answer.c_str());
        // Each answer is flushed at once, so a program reading over a pipe gets it before sending
        // the next command.
        std::fflush(stdout);
    }
    return 0;
}

const CommandRegistrar kRegistrar{"engine", "the computer player's search as a line protocol",
                                  RunEngine};

} // namespace
} // namespace zorvan::tool
