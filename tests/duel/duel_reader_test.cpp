// The duel stream reader: every way a stream can be cut or glued gives the same messages, and
// hostile bytes neither stall it nor make it hold more than one incomplete message.
#include "duel/duel_reader.h"
#include "duel/peer_address.h"
#include "game/deal_state.h"
#include "game/match_messages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorvan {
namespace {

using Kind = PeerMessage::Kind;
using Ms = DuelReader::Millis;

// Pads with blanks to kPeerNameSize; a longer name is cut to that size.
std::string Name(std::string_view n) {
    std::string s(n);
    s.resize(kPeerNameSize, ' ');
    return s;
}
std::string Hello(std::string_view name) {
    return std::string(kHelloHead) + Name(name);
}
std::string Welcome(std::string_view name) {
    return std::string(kWelcomeHead) + Name(name);
}
// The shuffle is seeded, so one seed always gives the same deal message.
std::string Deal(std::uint64_t seed, const MatchRules& rules = {}) {
    DealState d;
    std::mt19937_64 rng(seed);
    Shuffle(d, rng);
    return DuelDealMessage(d, rules);
}

PeerMessage Msg(Kind k, std::string text) {
    return {k, std::move(text)};
}
PeerMessage Step(std::string s) {
    return {Kind::kStep, std::move(s)};
}
PeerMessage Chat(std::string s) {
    return {Kind::kChat, std::move(s)};
}

// Renders each message as its kind number and text, so a mismatch shows up as a readable string
// difference.
std::string Show(const std::vector<PeerMessage>& ms) {
    std::string out;
    for (const auto& m : ms)
        out += "[" + std::to_string(int(m.kind)) + ":" + m.text + "]";
    return out;
}

// Takes every message that is whole at `now`.
void Drain(DuelReader& r, Ms now, std::vector<PeerMessage>& out, bool ended = false) {
    // Next gives nothing once no message is whole; `ended` tells the reader the stream has closed.
    while (auto m = r.Next(now, ended))
        out.push_back(*m);
}

// A reader already past its handshake.
DuelReader Paired(DuelRole role) {
    // The host expects a Hello and the guest a Welcome; taking it moves the reader past the
    // handshake.
    DuelReader r(role);
    r.Append(role == DuelRole::kHost ? Hello("x") : Welcome("x"), 0);
    EXPECT_TRUE(r.Next(0).has_value());
    return r;
}

// Feeds the pieces 10 ms apart, takes what is whole after each, then lets the stream end.
std::vector<PeerMessage> Feed(DuelReader r, const std::vector<std::string>& pieces) {
    // The reader is taken by value, so each call starts from the state it was given. Pieces arrive
    // at 0, 10, 20 ms, and the final drain marks the end of the stream.
    std::vector<PeerMessage> out;
    Ms now = 0;
    for (const auto& p : pieces) {
        r.Append(p, now);
        Drain(r, now, out);
        now += 10;
    }
    Drain(r, now, out, true);
    return out;
}

TEST(DuelReader, HandshakeSplitAnywherePairsOnceWithTheExactName) {
    struct Case {
        DuelRole role;
        std::string bytes;
        Kind kind;
    };
    const Case cases[] = {{DuelRole::kHost, Hello("Alice"), Kind::kHello},
                          {DuelRole::kGuest, Welcome("Bob"), Kind::kWelcome}};
    for (const Case& c : cases)
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            DuelReader r(c.role);
            std::vector<PeerMessage> out;
            r.Append(c.bytes.substr(0, cut), 0);
            Drain(r, 10, out);
            EXPECT_TRUE(out.empty());
            EXPECT_FALSE(r.Refused());
            r.Append(c.bytes.substr(cut), 20);
            Drain(r, 20, out);
            // The name comes back padded to full size, not trimmed.
            const std::string name = c.kind == Kind::kHello ? Name("Alice") : Name("Bob");
            EXPECT_EQ(Show(out), Show({Msg(c.kind, name)}));
            EXPECT_TRUE(r.Paired());
        }
}

TEST(DuelReader, EveryMessageSplitAtEveryOffsetComesOnce) {
    struct Case {
        DuelRole role;
        std::string bytes;
        PeerMessage want;
    };
    const std::string deal = Deal(7, {.OrderMode = true, .AllGames = false, .LongMatch = true});
    const Case cases[] = {
        {DuelRole::kGuest, deal, Msg(Kind::kDeal, deal)},
        {DuelRole::kGuest, "hb001", Step("hb001")},
        {DuelRole::kGuest, "hz301", Step("hz301")},
        {DuelRole::kHost, "hh8#2", Step("hh8#2")},
        {DuelRole::kGuest, "hs001", Step("hs001")},
        {DuelRole::kGuest, "hsns1", Step("hsns1")},
        {DuelRole::kHost, "sZ", Chat("Z")},
        {DuelRole::kGuest, "s123456789012345", Chat("123456789012345")},
        {DuelRole::kHost, "s\xCF\xF0\xE8\xE2\xE5\xF2!", Chat("\xCF\xF0\xE8\xE2\xE5\xF2!")},
    };
    for (const Case& c : cases)
        for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
            SCOPED_TRACE(c.bytes.substr(0, 6) + " cut " + std::to_string(cut));
            std::vector<std::string> pieces{c.bytes.substr(0, cut), c.bytes.substr(cut)};
            EXPECT_EQ(Show(Feed(Paired(c.role), pieces)), Show({c.want}));
        }
}

TEST(DuelReader, GluedMessagesComeWholeAndInOrder) {
    struct Case {
        const char* name;
        DuelRole role;
        std::vector<std::string> pieces;
        std::vector<PeerMessage> want;
    };
    const std::string deal = Deal(3);
    // Abort yields no message, junk bytes are skipped, a chat keeps only its first 15 characters,
    // and a deal or a second welcome arriving at the wrong point counts as junk.
    const Case cases[] = {
        {"card and trick end", DuelRole::kGuest, {"hh3#1hs001"}, {Step("hh3#1"), Step("hs001")}},
        {"deal and begin",
         DuelRole::kGuest,
         {deal + "hb001"},
         {Msg(Kind::kDeal, deal), Step("hb001")}},
        {"begin and throw-in", DuelRole::kGuest, {"hb001hsns1"}, {Step("hb001"), Step("hsns1")}},
        {"step then chat", DuelRole::kHost, {"hh1#2shello"}, {Step("hh1#2"), Chat("hello")}},
        {"chat then step", DuelRole::kHost, {"shello!hh2#2"}, {Chat("hello!"), Step("hh2#2")}},
        {"chat then deal",
         DuelRole::kGuest,
         {"sgl hf" + deal},
         {Chat("gl hf"), Msg(Kind::kDeal, deal)}},
        {"chat then order", DuelRole::kGuest, {"shi", "hz501"}, {Chat("hi"), Step("hz501")}},
        {"step then the head of the next",
         DuelRole::kHost,
         {"hh4#2hh", "5#2"},
         {Step("hh4#2"), Step("hh5#2")}},
        {"abort alone", DuelRole::kHost, {"abort"}, {}},
        {"abort split", DuelRole::kGuest, {"ab", "ort", "hs001"}, {Step("hs001")}},
        {"abort between steps",
         DuelRole::kGuest,
         {"hb001aborths001"},
         {Step("hb001"), Step("hs001")}},
        {"chat cut at fifteen",
         DuelRole::kHost,
         {"s" + std::string(200, 'x')},
         {Chat(std::string(15, 'x'))}},
        {"junk around a step", DuelRole::kHost, {"\x01zz\xFFhs002q"}, {Step("hs002")}},
        {"a deal at the host is junk",
         DuelRole::kHost,
         {"b" + deal.substr(1, 20) + "hh1#2"},
         {Step("hh1#2")}},
        {"a late welcome is junk", DuelRole::kGuest, {Welcome("Eve") + "hb001"}, {Step("hb001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Feed(Paired(c.role), c.pieces)), Show(c.want));
    }
}

TEST(DuelReader, WelcomeGluedToTheFirstDealKeepsTheNameClean) {
    const std::string deal = Deal(9);
    DuelReader r(DuelRole::kGuest);
    std::vector<PeerMessage> out;
    // The name is a fixed-size field, so the deal glued after it must not be pulled into the name.
    r.Append(Welcome("Host") + deal, 0);
    Drain(r, 0, out);
    EXPECT_EQ(Show(out), Show({Msg(Kind::kWelcome, Name("Host")), Msg(Kind::kDeal, deal)}));
}

TEST(DuelReader, QuietEndsWhatHasNoLength) {
    struct Case {
        const char* name;
        DuelRole role;
        std::string bytes;
        Ms notYet;
        Ms by;
        PeerMessage want;
    };
    // A chat or a short name has no length, so it ends only after quiet. Deadline reports when:
    // 300 ms for a chat, 2000 ms when its tail could start a step, 1000 ms for a name.
    const Case cases[] = {
        {"chat", DuelRole::kHost, "sok", 299, 300, Chat("ok")},
        // "h" may be the start of a step: the chat waits longer for it.
        {"chat ending like a step", DuelRole::kHost, "sok h", 1999, 2000, Chat("ok h")},
        {"short hello name", DuelRole::kHost, std::string(kHelloHead) + "Ann", 999, 1000,
         Msg(Kind::kHello, Name("Ann"))},
        {"short welcome name", DuelRole::kGuest, std::string(kWelcomeHead) + "Al", 999, 1000,
         Msg(Kind::kWelcome, Name("Al"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chat needs a paired reader; a hello or welcome needs a fresh one.
        DuelReader r = c.want.kind == Kind::kChat ? Paired(c.role) : DuelReader(c.role);
        r.Append(c.bytes, 0);
        std::vector<PeerMessage> out;
        Drain(r, c.notYet, out);
        EXPECT_TRUE(out.empty());
        ASSERT_TRUE(r.Deadline().has_value());
        EXPECT_EQ(*r.Deadline(), c.by);
        Drain(r, c.by, out);
        EXPECT_EQ(Show(out), Show({c.want}));
    }
}

TEST(DuelReader, ChatTailThatBecomesAStepEndsTheChatThere) {
    DuelReader r = Paired(DuelRole::kHost);
    std::vector<PeerMessage> out;
    r.Append("sok h", 0);
    // At 1500 ms the 2000 ms deadline has not passed, so the trailing "h" is still held.
    Drain(r, 1500, out);
    // The held "h" plus these bytes form a whole step, which ends the chat just before it as "ok
    // ".
    r.Append("h2#2", 1500);
    Drain(r, 1500, out);
    EXPECT_EQ(Show(out), Show({Chat("ok "), Step("hh2#2")}));
}

TEST(DuelReader, HelloThatDoesNotMatchIsRefused) {
    // The buffer must be empty after a refusal, even once the stream has ended.
    for (const std::string bad : {"vel6125connect1", "vel6026connect1", "vel6025Connect1",
                                  "GET / HTTP/1.1\r\n", "axort", "sconnect2"}) {
        SCOPED_TRACE(bad);
        DuelReader r(DuelRole::kHost);
        std::vector<PeerMessage> out;
        r.Append(bad + Name("Mallory"), 0);
        Drain(r, 5000, out, true);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(r.Refused());
        EXPECT_EQ(r.Buffered(), 0u);
    }
}

TEST(DuelReader, FloodsCostNoMemoryAndDoNotHideWhatFollows) {
    {
        // A hello of 10 000 bytes: the name is its first 20, the rest is junk.
        DuelReader r(DuelRole::kHost);
        std::vector<PeerMessage> out;
        // Only the first name-sized part becomes the name; the rest must not stay buffered.
        r.Append(std::string(kHelloHead) + std::string(9985, 'N'), 0);
        Drain(r, 0, out);
        EXPECT_EQ(Show(out), Show({Msg(Kind::kHello, std::string(20, 'N'))}));
        EXPECT_EQ(r.Buffered(), 0u);
    }
    {
        // A megabyte that cannot start any message, then a step.
        DuelReader r = Paired(DuelRole::kGuest);
        std::vector<PeerMessage> out;
        std::string junk(1 << 20, 'q');
        // Every seventh byte is set to one of 0xC0..0xDF and the rest are 'q'; none of them starts
        // a message, so nothing is held after any chunk.
        for (std::size_t i = 0; i < junk.size(); i += 7)
            junk[i] = static_cast<char>(0xC0 + i % 32);
        for (std::size_t at = 0; at < junk.size(); at += 4096) {
            r.Append(std::string_view(junk).substr(at, 4096), 0);
            Drain(r, 0, out);
            EXPECT_EQ(r.Buffered(), 0u);
        }
        r.Append("hs001", 0);
        Drain(r, 0, out);
        EXPECT_EQ(Show(out), Show({Step("hs001")}));
    }
    {
        std::mt19937 rng(1);
        for (DuelRole role : {DuelRole::kHost, DuelRole::kGuest}) {
            DuelReader r = Paired(role);
            std::vector<PeerMessage> out;
            // Random lengths of 0..299 bytes; however the reader parses them, it must never hold
            // more than kMaxHeldBytes.
            for (int read = 0; read < 2000; ++read) {
                std::string bytes(rng() % 300, '\0');
                for (char& c : bytes)
                    c = static_cast<char>(rng());
                r.Append(bytes, read);
                Drain(r, read, out);
                ASSERT_LE(r.Buffered(), kMaxHeldBytes);
            }
        }
    }
}

// A valid transcript cut at random points gives the same messages as the transcript whole.
TEST(DuelReader, CutsNeverChangeTheMessages) {
    std::mt19937_64 rng(2024);
    const std::string steps[] = {"hb001", "hz301", "hh1#1", "hh8#1", "hs001", "hsns1"};
    const std::string guestSteps[] = {"hz702", "hh2#2", "hh7#2"};
    // Half the rounds chat only in letters that start no message, so their chats come out
    // exactly as sent; the others may meet a chat that seems to end early.
    const std::string plainChars = "cdefgijklmnopqrtuvwxyz .!?0123456789";
    const std::string anyChars = plainChars + "hsab#";
    // Odd rounds test the host and even rounds the guest. Rounds whose index mod 4 is 0 or 1 use
    // only the plain chat letters.
    for (int round = 0; round < 400; ++round) {
        const DuelRole role = round % 2 ? DuelRole::kHost : DuelRole::kGuest;
        const bool plain = round % 4 < 2;
        const std::string& chatChars = plain ? plainChars : anyChars;
        std::string stream;
        std::vector<PeerMessage> want;
        bool lastChat = false;
        for (int i = 0; i < 40; ++i) {
            const int what = static_cast<int>(rng() % 10);
            // Two chats in a row read as one: a person never types them within the quiet.
            const bool chat = what < 2 && !lastChat;
            lastChat = chat;
            if (chat) {
                std::string text(1 + rng() % kChatMaxText, ' ');
                for (char& c : text)
                    c = chatChars[rng() % chatChars.size()];
                stream += "s" + text;
                want.push_back(Chat(text));
            } else if (what == 2 && role == DuelRole::kGuest) {
                const std::string d = Deal(rng());
                stream += d;
                want.push_back(Msg(Kind::kDeal, d));
            } else {
                const std::string s =
                    role == DuelRole::kGuest ? steps[rng() % 6] : guestSteps[rng() % 3];
                stream += s;
                want.push_back(Step(s));
            }
        }
        // What the reader makes of the whole stream is the reference.
        const std::vector<PeerMessage> whole = Feed(Paired(role), {stream});
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < stream.size();) {
            // Pieces of 1 to 12 bytes, so cuts fall inside heads, bodies and chats.
            const std::size_t n = 1 + rng() % 12;
            pieces.push_back(stream.substr(at, n));
            at += n;
        }
        ASSERT_EQ(Show(Feed(Paired(role), pieces)), Show(whole)) << round;
        // Only plain rounds must also match what was sent; other chats may end early at a letter
        // that starts a message.
        if (plain) {
            ASSERT_EQ(Show(whole), Show(want)) << round;
        }
    }
}

TEST(DuelReader, PeerTextIsShownWithoutControlBytes) {
    // Control bytes become '?'. With true the trailing blanks are dropped, while with false a
    // trailing blank stays.
    EXPECT_EQ(PeerTextForDisplay(std::string("Bob\r\n\0x\x7F   ", 11), true), "Bob???x?");
    EXPECT_EQ(PeerTextForDisplay(std::string("a\0b", 3), false), "a?b");
    EXPECT_EQ(PeerTextForDisplay("\x98 ", false), "\xEF\xBF\xBD ");
    EXPECT_EQ(PeerTextForDisplay("\xC8\xE2\xE0\xED", true), "Иван");
}

TEST(PeerAddress, PartsAreDecimalAndInRange) {
    struct Case {
        const char* text;
        std::optional<std::array<std::uint8_t, 4>> want;
    };
    using A = std::array<std::uint8_t, 4>;
    // Four decimal parts of 0..255 with up to three digits each; leading zeros pass, while an
    // empty part, a letter or a fifth part fails.
    const Case cases[] = {
        {"127.0.0.1", A{127, 0, 0, 1}},
        {"010.0.0.1", A{10, 0, 0, 1}},
        {"255.255.255.255", A{255, 255, 255, 255}},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.1234", std::nullopt},
        {"1..2.3", std::nullopt},
        {"", std::nullopt},
        {"1.2.3.a", std::nullopt},
        {".1.2.3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePeerAddress(c.text), c.want) << c.text;
}

TEST(PeerAddress, PortIsOneToFiveDigitsInRange) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> want;
    };
    // 1..65535 in one to five digits; leading zeros pass, zero, signs, letters and six digits
    // fail.
    const Case cases[] = {{"25666", 25666}, {"1", 1},       {"65535", 65535}, {"00080", 80},
                          {"0", {}},        {"00000", {}},  {"65536", {}},    {"99999", {}},
                          {"", {}},         {"123456", {}}, {"12a", {}},      {"-1", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ParsePeerPort(c.text), c.want) << c.text;
}

} // namespace
} // namespace zorvan
