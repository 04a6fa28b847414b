// The chat and the news of the game: their state files, and the checks and messages against the
// real club server.
#include "online/chat.h"
#include "online/chat_watch.h"

#include "club_server_process.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::ClubServerProcess;
using testing_support::TempFolder;

// A missing state file reads as zero seen with both options off, and is written back with three
// "0" lines.
TEST(ChatState, MissingOrDamagedFileGivesTheDefaults) {
    TempFolder temp;
    const auto file = temp.path() / kChatStateFileName;
    const ChatState fresh = ReadChatState(file);
    EXPECT_EQ(fresh.seen, 0) << "message 1 must still be news";
    EXPECT_FALSE(fresh.newestAtBottom);
    EXPECT_FALSE(fresh.openByItself);
    // The missing file is back with the three default lines.
    EXPECT_EQ(ReadWholeFile(file), JoinLines({"0", "0", "0"}));

    struct Case {
        const char* text;
        long long seen;
        bool bottom, open;
    };
    // Each line is read on its own. CRLF and LF both end a line, and the last line needs no end. A
    // line that is not a number, or a negative count, keeps its default while the other lines are
    // still read.
    const Case cases[] = {
        {"17\r\n1\r\n1\r\n", 17, true, true},
        {"17\n0\n1", 17, false, true},  // other line ends, none at the last
        {"x\r\n1\r\n", 0, true, false}, // a damaged line keeps its default
        {"-5\r\n", 0, false, false},
        {"", 0, false, false},
        {"1\r\n0\r\n0\r\n", 1, false, false},
    };
    for (const Case& c : cases) {
        // The file is replaced for each case, so no case sees an earlier one's lines.
        ASSERT_TRUE(WriteFileReplacing(file, c.text));
        const ChatState s = ReadChatState(file);
        EXPECT_EQ(s.seen, c.seen) << c.text;
        EXPECT_EQ(s.newestAtBottom, c.bottom) << c.text;
        EXPECT_EQ(s.openByItself, c.open) << c.text;
    }
    // Booleans are written as "1" or "0", one value per line, in the order seen, newest-at-bottom,
    // open-by-itself.
    ASSERT_TRUE(WriteChatState(file, {42, true, false}));
    EXPECT_EQ(ReadWholeFile(file), JoinLines({"42", "1", "0"}));
}

// The page number follows the exact key "VelNews" in exactly five digits, so "VelNews00012" gives
// 12. A shorter run of digits, a letter among them or a different case gives 0, and only the first
// key counts.
TEST(News, NumberOfThePage) {
    const std::pair<const char*, long long> cases[] = {
        {"<body>VelNews00012</body>", 12},
        {"VelNews99999", 99999},
        {"VelNews0012", 0},  // four digits only
        {"VelNews00a12", 0}, // not a number
        {"velnews00012", 0}, // the key is exact
        {"no key at all", 0},
        {"VelNews00007 VelNews00009", 7}, // the first key counts
    };
    for (const auto& [page, number] : cases)
        EXPECT_EQ(NewsNumberOfPage(page), number) << page;
    TempFolder temp;
    const auto file = temp.path() / kNewsStateFileName;
    // A missing news state reads as 0.
    EXPECT_EQ(ReadNewsSeen(file), 0);
    ASSERT_TRUE(WriteNewsSeen(file, 12));
    EXPECT_EQ(ReadNewsSeen(file), 12);
}

// A complete passport in which only the nick changes between calls.
Settings Passport(const std::string& nick) {
    Settings s;
    s.WorldNick = nick;
    s.City = "Omsk";
    s.CountryCode = "1-001";
    s.Sex = "W";
    return s;
}

TEST(ChatMessage, TravelsWithoutBlanksOrForeignCharacters) {
    const LocalTime t{2026, 3, 4, 9, 5, 7};
    // The stamp is hours, minutes and seconds in two digits, then day.month.year, joined by
    // underscores and ending with the edition name.
    EXPECT_EQ(ChatTimeStamp(t), "09_05_07_04.03.2026_Zorvan-Duo");
    // "Привет, мир! #1 ok?" in CP1251: Cyrillic stays, blanks, "#" and "?" become "_".
    const std::string text = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! #1 ok?";
    // Blanks, '#' and '?' become '_' in r10. The score is the newest known number plus one, so 41
    // gives 42. r7 takes the passport's Sex.
    const RecordEntry e = ChatEntry(Passport("Writer"), text, t, 41);
    EXPECT_EQ(e.r10, "\xcf\xf0\xe8\xe2\xe5\xf2,_\xec\xe8\xf0!__1_ok_");
    EXPECT_EQ(e.r7, "W");
    EXPECT_EQ(e.r8, "5.7f");
    EXPECT_EQ(e.score, 42);
    // Showing turns every '_' back into a blank, so '#' and '?' come back as blanks, not as
    // themselves.
    EXPECT_EQ(ChatShownText(e.r10), "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0!  1 ok ");
    // A text of 120 characters is cut to kLongestChatMessage.
    EXPECT_EQ(ChatEntry(Passport("Writer"), std::string(120, 'a'), t, 0).r10.size(),
              kLongestChatMessage);
    EXPECT_TRUE(MayWriteChat(Passport("Writer")));
    // Neither Incognito nor a nick with a blank may write.
    EXPECT_FALSE(MayWriteChat(Passport("Incognito")));
    EXPECT_FALSE(MayWriteChat(Passport("W r")));
}

// temp_ is declared before server_, so the folder exists when the server starts and is removed
// only after the server has stopped.
class ChatAtTheClub : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "the club server did not start";
        records_ = server_.Origin() + "/records.php";
        // The order is records, news, chat state file, news state file.
        places_ = {records_, server_.Origin() + "/news.php", temp_.path() / kChatStateFileName,
                   temp_.path() / kNewsStateFileName};
    }

    // Returns the number the club gave the message, or -1 when SendChat returns nothing.
    long long Send(const std::string& nick, const std::string& text, long long newestKnown = 0) {
        return SendChat(client_, records_,
                        ChatEntry(Passport(nick), text, LocalTime{}, newestKnown))
            .value_or(-1);
    }

    TempFolder temp_;
    ClubServerProcess server_{temp_.path(), {"--news-number", "12"}};
    WebClient client_;
    std::string records_;
    ChatNewsPlaces places_;
};

TEST_F(ChatAtTheClub, TheClubNumbersEveryMessage) {
    // Two writers that both believe the newest number is 0 still get numbers of their own.
    EXPECT_EQ(Send("Ann", "first message", 0), 1);
    EXPECT_EQ(Send("Bob", "second message", 0), 2);
    EXPECT_EQ(Send("Ann", ""), -1); // nothing to send
    const auto chat = ReadChat(client_, records_);
    ASSERT_TRUE(chat);
    ASSERT_EQ(chat->size(), 2u);
    EXPECT_EQ(NewestNumber(*chat), 2);
    // The list comes newest first: Bob's second message sits at index 0.
    EXPECT_EQ((*chat)[0].Nick, "Bob");
    // The club stores the underscored form, and only showing restores the blanks.
    EXPECT_EQ((*chat)[1].R10, "first_message");
    EXPECT_EQ(ChatShownText((*chat)[1].R10), "first message");
}

TEST_F(ChatAtTheClub, UnreadOnlyWhenTheSeenNumberIsLower) {
    Send("Ann", "one");
    {
        // Nothing seen yet: the club's very first message is news.
        ChatNewsWatch fresh(client_, places_, true);
        EXPECT_TRUE(fresh.Tick(true).chat);
        EXPECT_EQ(fresh.NewestChat(), 1);
    }
    // Seen equals the newest number, so the first tick finds nothing.
    ASSERT_TRUE(WriteChatState(places_.chatState, {1, false, false}));
    ChatNewsWatch watch(client_, places_, true);
    EXPECT_FALSE(watch.Tick(true).chat);
    EXPECT_FALSE(watch.ChatUnread());
    Send("Bob", "two");
    // Asked again only on the 90th tick.
    for (int tick = 2; tick < kChatCheckTicks; ++tick)
        EXPECT_FALSE(watch.Tick(false).chat) << tick;
    EXPECT_TRUE(watch.Tick(false).chat);
    EXPECT_TRUE(watch.ChatUnread());
    EXPECT_EQ(watch.NewestChat(), 2);
    // Flagged: no more sounds until the chat is opened.
    for (int tick = 0; tick < kChatCheckTicks; ++tick)
        EXPECT_FALSE(watch.Tick(false).chat);
    // After closing, with seen written as 2, the newest number is no longer above seen.
    watch.ChatClosed();
    ASSERT_TRUE(WriteChatState(places_.chatState, {2, false, false}));
    for (int tick = 0; tick < kChatCheckTicks; ++tick)
        EXPECT_FALSE(watch.Tick(false).chat);
    EXPECT_FALSE(watch.ChatUnread());
}

TEST_F(ChatAtTheClub, PausedChatIsNeverAsked) {
    Send("Ann", "one");
    Send("Bob", "two");
    // The third argument false pauses the chat. Two whole check periods pass without a report,
    // even with true passed to each tick.
    ChatNewsWatch watch(client_, places_, false);
    for (int tick = 0; tick < 2 * kChatCheckTicks; ++tick)
        EXPECT_FALSE(watch.Tick(true).chat);
}

TEST_F(ChatAtTheClub, NewsInTheMenuUntilOpened) {
    ChatNewsWatch watch(client_, places_, false);
    EXPECT_FALSE(watch.Tick(true).news);
    EXPECT_FALSE(watch.Tick(true).news);
    // A tick passed false is not where news is reported. The news of page 12 shows up on the sixth
    // tick.
    EXPECT_FALSE(watch.Tick(false).news); // the third tick, but at the table
    for (int tick = 4; tick < 6; ++tick)
        EXPECT_FALSE(watch.Tick(true).news);
    EXPECT_TRUE(watch.Tick(true).news);
    EXPECT_TRUE(watch.NewsFresh());
    // Opening the news writes the page number, 12, to the news state, so further ticks report
    // nothing.
    watch.NewsOpened();
    EXPECT_FALSE(watch.NewsFresh());
    EXPECT_EQ(ReadNewsSeen(places_.newsState), 12);
    for (int tick = 0; tick < 9; ++tick)
        EXPECT_FALSE(watch.Tick(true).news);
}

// With nothing listening, ticks flag neither chat nor news and ReadChat returns nothing.
TEST(ChatOffline, NothingFlaggedWithoutTheClub) {
    TempFolder temp;
    WebClient client;
    // A port nobody listens on.
    ChatNewsWatch watch(client,
                        {"http://127.0.0.1:9/records.php", "http://127.0.0.1:9/news.php",
                         temp.path() / kChatStateFileName, temp.path() / kNewsStateFileName},
                        true);
    for (int tick = 0; tick < 3; ++tick) {
        const ChatNewsWatch::Found found = watch.Tick(true);
        EXPECT_FALSE(found.chat || found.news);
    }
    EXPECT_FALSE(ReadChat(client, "http://127.0.0.1:9/records.php"));
}

} // namespace
} // namespace zorvan
