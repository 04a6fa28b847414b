/*
 * Tests what happens at the end of a match: which sound a result picks, how history names are
 * joined, and how ProcessMatchEnd updates a club member row and adds a history record. Each case
 * that writes files works in its own temporary folder. Where a club row is needed, the test
 * creates the club file first. It then reads back the stored row or history file to check what was
 * written.
 */
#include "game/match_end.h"

#include "tests/storage/temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::TempFolder;

// Pads the name to 20 characters and fixes the password, so the duel test can check that the
// password is kept by the write.
ClubMember Member(int games, int score, double rating) {
    return ClubMember{"Alice" + std::string(15, ' '), "pw   ", games, score, rating};
}

TEST(MatchEnd, SoundByResultAndCycle) {
    struct Case {
        int result;
        bool cycleEnd;
        std::string_view sound;
    };
    // A positive result gives the good sound and a negative one the bad sound. Zero gives no
    // sound, and neither does a cycle end, whatever the sign.
    const Case cases[] = {{35, false, "WKoGood"},
                          {-1, false, "WKoBads"},
                          {0, false, ""},
                          {35, true, ""},
                          {-35, true, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchEndSound(c.result, c.cycleEnd), c.sound) << c.result << " " << c.cycleEnd;
}

// Trailing padding is dropped, and the slash appears only when the second name is not blank.
TEST(MatchEnd, HistoryNamesBothPlayersWithoutPadding) {
    EXPECT_EQ(HistoryName("Alice   ", ""), "Alice");
    EXPECT_EQ(HistoryName("Alice   ", "Bob  "), "Alice/Bob");
    EXPECT_EQ(HistoryName("", "   "), "");
}

TEST(MatchEnd, MemberRowAndHistoryRecordOfADuel) {
    TempFolder dir;
    const auto club = dir / "Zorvan2.net";
    ASSERT_TRUE(WriteClubFile(club, NewClubFile()));
    MatchEnd end;
    end.result = 50;
    end.kind = HistoryKind::kDuel;
    end.playerName = "Alice" + std::string(15, ' ');
    end.opponentName = "Bob";
    end.member = Member(3, 10, 1.0);
    end.clubFile = club;
    end.programFolder = dir.folder();
    // The member had 3 games and 10 points, so a result of 50 should give 4 games and 60 points,
    // with the rating taken from NewRating at the new game count.
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalTime{2026, 12, 13, 9, 5, 0});

    EXPECT_EQ(out.sound, "WKoGood");
    EXPECT_EQ(out.games, 4);
    EXPECT_DOUBLE_EQ(out.rating, NewRating(3, 1.0, 50, 4));
    ASSERT_TRUE(out.club);
    EXPECT_FALSE(out.clubWriteFailed);
    const std::optional<ClubMember> row = LoadMember(club, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->games, 4);
    EXPECT_EQ(row->score, 60);
    EXPECT_EQ(row->password, "pw   ");

    EXPECT_EQ(out.history.fileNumber, 1);
    const HistoryCheck history = ReadHistoryFile(HistoryFilePath(dir.folder(), 'I', 1));
    ASSERT_TRUE(history.valid);
    ASSERT_EQ(history.records, 1);
    const HistoryRow rec = ParseHistoryRecord(history.lines[0]);
    // The joined name fills a padded field, so its first ten characters end in a space.
    EXPECT_EQ(rec.player.substr(0, 10), "Alice/Bob ");
    EXPECT_EQ(rec.type, "Net");
    EXPECT_EQ(rec.result, "        50");
}

TEST(MatchEnd, TwentiethMatchEndsTheCycleSilently) {
    TempFolder dir;
    const auto club = dir / "Zorvan2.clb";
    ASSERT_TRUE(WriteClubFile(club, NewClubFile()));
    MatchEnd end;
    end.result = 40;
    end.playerName = "Alice";
    // Nineteen earlier games make this the twentieth, and the cycle score is 100 + 40 = 140.
    end.member = Member(19, 100, 2.0);
    end.clubFile = club;
    end.programFolder = dir.folder();
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalTime{});
    ASSERT_TRUE(out.club);
    EXPECT_TRUE(out.club->cycleComplete);
    EXPECT_EQ(out.club->cycleScore, 140);
    EXPECT_EQ(out.sound, "");
}

TEST(MatchEnd, UnwritableClubStillRecordsTheHistory) {
    TempFolder dir;
    MatchEnd end;
    end.result = -20;
    end.playerName = "Alice";
    end.member = Member(0, 0, 0);
    // This club file is never created, so the club write fails while the history is still written
    // as file 1 with no message.
    end.clubFile = dir / "missing.clb";
    end.programFolder = dir.folder();
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalTime{});
    EXPECT_TRUE(out.clubWriteFailed);
    EXPECT_FALSE(out.club);
    EXPECT_EQ(out.sound, "WKoBads");
    EXPECT_EQ(out.history.fileNumber, 1);
    EXPECT_TRUE(out.history.message.empty());
}

TEST(MatchEnd, WithoutAMemberOnlyTheHistoryIsWritten) {
    TempFolder dir;
    MatchEnd end;
    end.result = 0;
    end.kind = HistoryKind::kAccount;
    end.playerName = "Alice";
    end.rating = 12.5; // the club keeps the account's rating
    end.programFolder = dir.folder();
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalTime{});
    EXPECT_FALSE(out.club);
    EXPECT_FALSE(out.clubWriteFailed);
    const HistoryCheck history = ReadHistoryFile(HistoryFilePath(dir.folder(), 'I', 1));
    ASSERT_EQ(history.records, 1);
    const auto record = ParseHistoryRecord(history.lines[0]);
    EXPECT_EQ(record.type, "Account");
    // The rating is stored right-aligned in ten characters, with a comma as the decimal mark.
    EXPECT_EQ(record.rating, "     12,50");
}

} // namespace
} // namespace zorvan
