/*
 * Checks the online table's wire format. It covers how FrameSplitter cuts a byte stream into
 * fixed-size frames and longer deal messages, how client steps are packed into one frame, which
 * rules each table number sets, and how the rejoin, ping and resume frames are written and read
 * back. Frames are padded with '#' and end in a seat digit. A leading 'b' marks a deal only when
 * the splitter is told that deals arrive.
 */
#include "game/match_messages.h"
#include "game/scoring.h"
#include "game/table_frames.h"
#include "game/table_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

// Builds a frame the way the wire carries one: the step text, '#' up to the frame size, and the
// seat digit in the last byte. A step longer than the frame is cut.
std::string Frame(std::string_view step, char seat) {
    std::string f(step);
    f.resize(kOnlineFrameSize, '#');
    f.back() = seat;
    return f;
}

// A valid-looking 97-byte deal; the splitter only looks at its first byte and its length.
std::string Deal() {
    std::string d(kOnlineDealMessageSize, '1');
    d.front() = 'b';
    return d;
}

// Feeds the reads to one splitter in order and drains every whole frame after each read, so split
// reads can be compared with a single read.
std::vector<std::string> Split(bool dealsArrive, const std::vector<std::string>& reads) {
    FrameSplitter splitter(dealsArrive);
    std::vector<std::string> frames;
    for (const std::string& r : reads) {
        splitter.Append(r);
        while (auto f = splitter.Next())
            frames.push_back(*f);
    }
    return frames;
}

TEST(TableFrames, SplitterCutsWholeFramesHoweverTheBytesArrive) {
    // The stream is the 97-byte deal followed by two 20-byte frames, 137 bytes in all.
    const std::string card = Frame("hh3", '1'), gather = Frame("hs00", '1'), deal = Deal();
    const std::string stream = deal + card + gather;
    struct Row {
        const char* name;
        std::vector<std::string> reads;
    };
    // Cutting at 107 leaves the whole deal plus 10 bytes of the card frame. Cutting at 40 falls
    // inside the deal, so the splitter must wait for the rest of its 97 bytes.
    const Row rows[] = {
        {"all in one read", {stream}},
        {"byte by byte",
         [&] {
             std::vector<std::string> bytes;
             for (char c : stream)
                 bytes.emplace_back(1, c);
             return bytes;
         }()},
        {"deal and half a frame, then the rest", {stream.substr(0, 107), stream.substr(107)}},
        {"cut inside the deal", {stream.substr(0, 40), stream.substr(40)}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Split(true, r.reads), (std::vector<std::string>{deal, card, gather})) << r.name;
}

// When deals are not expected, a frame starting with 'b' is an ordinary 20-byte frame. Its first
// 19 bytes stay buffered and yield nothing until the 20th arrives.
TEST(TableFrames, ServerSplitterTakesNextDealAsOneFrame) {
    const std::string next = Frame("bnext", '1'), chat = Frame("sHi", '1');
    EXPECT_EQ(Split(false, {next + chat}), (std::vector<std::string>{next, chat}));
    FrameSplitter partial(false);
    partial.Append(next.substr(0, 19));
    EXPECT_FALSE(partial.Next());
    EXPECT_EQ(partial.Buffered(), 19u);
}

TEST(TableFrames, ClientStepsFillOneFrame) {
    // The seat digit comes from the match mode: seat 2 in the first frame, seat 1 in the second.
    EXPECT_EQ(WireMessage(MatchMode::kOnlineSeat2, TimeOutStep()), Frame("TOut", '2'));
    EXPECT_EQ(WireMessage(MatchMode::kOnlineSeat1, LeaveStep()), Frame("disA", '1'));
    // A long chat text never runs into the seat digit.
    EXPECT_EQ(WireMessage(MatchMode::kOnlineSeat1, ChatStep(std::string(40, 'x'))),
              "s" + std::string(18, 'x') + "1");
}

// In these rows, tables 1 and 3 play all games unordered for 14 deals, 4 and 5 play unordered for
// 12, and 6 and 10 play ordered for 8. None is a long match.
TEST(TableFrames, RulesByTable) {
    struct Row {
        int table;
        bool ordered, all;
        int deals;
    };
    const Row rows[] = {{1, false, true, 14},  {3, false, true, 14}, {4, false, false, 12},
                        {5, false, false, 12}, {6, true, false, 8},  {10, true, false, 8}};
    for (const Row& r : rows) {
        const MatchRules rules = TableRules(r.table);
        EXPECT_EQ(rules.OrderMode, r.ordered) << r.table;
        EXPECT_EQ(rules.AllGames, r.all) << r.table;
        EXPECT_FALSE(rules.LongMatch) << r.table;
        EXPECT_EQ(MatchLength(rules), r.deals) << r.table;
    }
}

// The rejoin frames are 20 bytes like every other, and the resume header reads back what was
// written; a header that does not read is none.
TEST(TableFrames, RejoinFrames) {
    // The resume frame packs its four counts after 'R' as 4, 4, 4 and 3 digits: 0012, 0345, 0006
    // and 025. Padding and the seat byte '0' follow.
    EXPECT_EQ(ResumeFrame({12, 345, 6, 25}), "R001203450006025###0");
    // An away frame carries the seat and a three-digit seconds count. A ping frame carries two
    // three-digit numbers, read back as EverySeconds and HoldSeconds. A pong carries only the
    // seat.
    EXPECT_EQ(AwayFrame(2, 45), "w2045##############0");
    EXPECT_EQ(BackFrame(1), "W1#################0");
    EXPECT_EQ(PingFrame({5, 45}), "p005045############0");
    EXPECT_EQ(PongFrame(2), "P##################2");
    EXPECT_EQ(ReadTableFrame(PongFrame(1)).Kind, TableFrameKind::kPong);
    const auto ping = ReadPingFrame(PingFrame({1, 999}));
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->EverySeconds, 1);
    EXPECT_EQ(ping->HoldSeconds, 999);
    // An ask of no interval would have the client give up its table at once.
    for (const std::string bad : {"p000045############0", "p00a045############0", "p005045"})
        EXPECT_FALSE(ReadPingFrame(bad)) << bad;
    // An own-step frame puts an 'O' ahead of a whole 20-byte step yet stays 20 bytes, so
    // StepOfOwnFrame needs the seat passed in to rebuild the step.
    for (const std::string step : {"hb00###############1", "bnext##############2"}) {
        EXPECT_EQ(OwnStepFrame(step).size(), 20u);
        EXPECT_EQ(OwnStepFrame(step).front(), 'O');
        EXPECT_EQ(StepOfOwnFrame(OwnStepFrame(step), step.back() - '0'), step);
    }
    // The widest values survive the round trip: 9999 fills the four-digit fields and 999 the
    // three-digit one.
    const auto read = ReadResumeFrame(ResumeFrame({9999, 0, 1000, 999}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Taken, 9999);
    EXPECT_EQ(read->Sent, 0);
    EXPECT_EQ(read->Chat, 1000);
    EXPECT_EQ(read->ClockSeconds, 999);
    for (const std::string bad : {"R0012x3450006025###0", "R00120345", "r001203450006025###0"})
        EXPECT_FALSE(ReadResumeFrame(bad)) << bad;
    // The splitter takes them as frames of 20: none starts like a deal.
    EXPECT_EQ(Split(true, {AwayFrame(1, 5) + ResumeFrame({}) + BackFrame(1) +
                           OwnStepFrame(NextDealStep()) + PingFrame({5, 45})})
                  .size(),
              5u);
}

} // namespace
} // namespace zorvan
