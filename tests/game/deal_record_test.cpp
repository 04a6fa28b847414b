// The record of a match's deals: what is written reads back the same, a record that does not
// replay by the rules is refused with its line and reason, and no bytes make the reader fault.
#include "game/deal_record.h"
#include "storage/cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace zorvan {
namespace {

// With a fixed seed the generator yields the same fourteen deals on every run. Deal d plays game
// kind d, and its leader alternates as 1 + d % 2, so deal 1 is led by player 2 and deal 2 by
// player 1.
MatchRecord SampleRecord(std::uint64_t seed, bool orderMode) {
    std::mt19937_64 gen(seed);
    MatchRecord r;
    r.MatchNo = 7;
    r.Mode = "duel";
    r.Rules.OrderMode = orderMode;
    r.Player = "Ivan Ivanov";
    r.Started = {2026, 12, 13, 17, 44, 2};
    for (int d = 1; d <= 14; ++d) {
        RecordedDeal deal = PlayRandomDeal(static_cast<GameKind>(d), orderMode, 1 + d % 2, gen,
                                           GamesUsedOf({1, 8}));
        deal.DealNo = d;
        r.Deals.push_back(deal);
    }
    return r;
}

TEST(DealRecord, WrittenRecordsReadBackUnchanged) {
    for (bool order : {false, true}) {
        // Each mode gets its own seed so the two records differ.
        const MatchRecord r = SampleRecord(order ? 11 : 12, order);
        const std::string text = MatchRecordText(r);
        std::string error;
        const auto back = ParseMatchRecord(text, &error);
        ASSERT_TRUE(back) << error;
        // Writing the parsed record gives back the same text, so the text is a fixed point of
        // write and read.
        EXPECT_EQ(MatchRecordText(*back), text);
        ASSERT_EQ(back->Deals.size(), r.Deals.size());
        for (std::size_t i = 0; i < r.Deals.size(); ++i) {
            EXPECT_EQ(back->Deals[i].Halves[0].Plays, r.Deals[i].Halves[0].Plays);
            EXPECT_EQ(back->Deals[i].Halves[1].Plays, r.Deals[i].Halves[1].Plays);
            EXPECT_EQ(back->Deals[i].OrdererUsed, r.Deals[i].OrdererUsed);
        }
    }
}

TEST(DealRecord, SeededDealsCoverThrowInAndEarlyEnds) {
    std::mt19937_64 gen(5);
    bool thrown = false, early = false;
    // The loop stops as soon as both a thrown-in first half and an early end have been seen, or
    // after 400 deals.
    for (int i = 0; i < 400 && !(thrown && early); ++i) {
        const RecordedDeal d = PlayRandomDeal(kNoZorvan, false, 1, gen);
        thrown |= d.Halves[0].ThrownIn;
        // A second half with leader 0 is how a deal that ended early shows up here.
        early |= d.Halves[1].Leader == 0;
        // Every random deal must replay by the rules.
        EXPECT_TRUE(ReplayDeal(d));
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(early);
}

// A record written by hand: game 5, the local player (2) leads and the deal ends when the
// Zorvan falls in the first trick.
std::string HandRecord(const std::string& plays, const std::string& extra = {}) {
    // The extra lines go after the started line and before the deal. Encoding the whole text to
    // CP1251 makes the card letters match what the reader expects.
    return Utf8ToCp1251("zorvan-deals 1\n"
                        "match 3 computer order=0 all=0 long=0\n"
                        "player Anna\n"
                        "started 2026-12-13 10:00:00\n" +
                        extra +
                        "deal 5 game 5\n"
                        "half 1 leader 2\n"
                        "hand 1 Кч Тк 7ч 8ч 9ч 1ч Вч Дч\n"
                        "hand 2 7п 7к 8к 9к 1к Вк Дк Кк\n"
                        "play " +
                        plays + "\nend\n");
}

TEST(DealRecord, BadRecordsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "line 1: not a deal record"},
        {"other file", "[Settings]\nx=1\n", "line 1: not a deal record"},
        {"later version", "zorvan-deals 2\n", "version 2 is not known here"},
        {"no match line", "zorvan-deals 1\n", "no match line"},
        {"good record", HandRecord("7п Кч"), ""},
        {"unknown mode", Utf8ToCp1251("zorvan-deals 1\nmatch 1 club order=0 all=0 long=0\n"),
         "line 2: an unknown mode"},
        {"card not held", HandRecord("Тп Кч"), "card Тп is not in the hand of player 2"},
        {"illegal card", HandRecord("7п Тк"), "card Тк may not be played there"},
        {"play after the end", HandRecord("7п Кч 7к"), "after the deal ended"},
        {"half unfinished", HandRecord("7к Тк"), "the half is not played to its end"},
        {"bad card code", HandRecord("7п Xx"), "line 9: a bad card"},
        {"no end",
         Utf8ToCp1251("zorvan-deals 1\nmatch 1 computer order=0 all=0 long=0\n"
                      "deal 1 game 3\n"),
         "the last deal has no end"},
        {"unknown line", HandRecord("7п Кч", "colour red\n"), "unexpected \"colour\""},
        {"bad time", HandRecord("7п Кч", "started 2026-13-01 00:00:00\n"), "a bad time"},
        {"card twice",
         Utf8ToCp1251("zorvan-deals 1\nmatch 1 computer order=0 all=0 long=0\ndeal 1 game 1\n"
                      "half 1 leader 1\nhand 1 7п 7к 8к 9к 1к Вк Дк Кк\n"
                      "hand 2 7п 8п 9п 1п Вп Дп Кп Тп\nplay\nend\n"),
         "card 7п held twice"},
        {"short hand",
         Utf8ToCp1251("zorvan-deals 1\nmatch 1 computer order=0 all=0 long=0\ndeal 1 game 1\n"
                      "half 1 leader 1\nhand 1 7к\nhand 2 7п\nplay\nend\n"),
         "each hand must hold 8 cards"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto r = ParseMatchRecord(c.text, &error);
        if (*c.reason == '\0') {
            EXPECT_TRUE(r) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Bytes changed, cut and repeated at random: every result is a record that replays or an error
// with its reason, never a fault.
TEST(DealRecord, MangledRecordsNeverFaultTheReader) {
    const std::string good = MatchRecordText(SampleRecord(3, true));
    std::mt19937_64 gen(99);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        // One to four edits per copy.
        const int edits = 1 + UniformBelow(gen, 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = static_cast<std::size_t>(UniformBelow(gen, int(text.size())));
            // The four edits overwrite one byte, erase up to 39 bytes, repeat up to 79 following
            // bytes in place, or cut the text off.
            switch (UniformBelow(gen, 4)) {
            case 0:
                text[at] = static_cast<char>(UniformBelow(gen, 256));
                break;
            case 1:
                text.erase(at, static_cast<std::size_t>(UniformBelow(gen, 40)));
                break;
            case 2:
                text.insert(at, text.substr(at, static_cast<std::size_t>(UniformBelow(gen, 80))));
                break;
            default:
                text.resize(at);
                break;
            }
        }
        std::string error;
        const auto r = ParseMatchRecord(text, &error);
        if (!r) {
            // Every refusal carries a non-empty reason.
            EXPECT_FALSE(error.empty());
            ++refused;
            continue;
        }
        // Any record the reader accepts must still replay deal by deal, so the parser accepts
        // nothing the rules reject.
        for (const RecordedDeal& d : r->Deals)
            EXPECT_TRUE(ReplayDeal(d));
    }
    // At least one mangled copy must be refused, so the edits really reach the checks.
    EXPECT_GT(refused, 0);
}

TEST(DealRecord, HistoryRowFindsItsMatchRecord) {
    // The process id in the folder name keeps concurrent runs apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deal_record_" + std::to_string(::getpid()));
    const std::string prog = folder.string() + "/";
    MatchRecord r = SampleRecord(4, false);
    r.Player = "Anna";
    r.HistoryTime = "10:05";
    r.HistoryDate = "13.12.2026";
    ASSERT_TRUE(WriteMatchRecord(DealRecordPath(prog, r.Started), r));
    MatchRecord other = r;
    // Only the minute differs, which gives a second file path from DealRecordPath.
    other.Started.minute = 50;
    other.HistoryTime = "10:51";
    ASSERT_TRUE(WriteMatchRecord(DealRecordPath(prog, other.Started), other));
    std::filesystem::create_directories(DealRecordFolder(prog));
    // An empty record under another file name lies in the same folder, and the searches below must
    // pass over it.
    ASSERT_TRUE(WriteMatchRecord(DealRecordFolder(prog) / "Zorvan2_Dbroken.txt", {}));

    // The player text from a history row may carry a slash, another name and trailing spaces, and
    // still matches.
    EXPECT_EQ(FindMatchRecord(prog, "10:05", "13.12.2026", "Anna/Computer     "),
              DealRecordPath(prog, r.Started));
    EXPECT_EQ(FindMatchRecord(prog, "10:51", "13.12.2026", "Anna"),
              DealRecordPath(prog, other.Started));
    // A different player, or a time with no record, gives an empty path.
    EXPECT_TRUE(FindMatchRecord(prog, "10:05", "13.12.2026", "Boris").empty());
    EXPECT_TRUE(FindMatchRecord(prog, "11:00", "13.12.2026", "Anna").empty());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zorvan
