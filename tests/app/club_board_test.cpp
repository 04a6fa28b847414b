// The menu's statistics board and the chat window against the real club server, and without it.
#include "app/statistics_board.h"
#include "online/account_session.h"
#include "online/form_chat.h"
#include "online/rated_play.h"
#include "storage/cipher.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "storage/words.h"

#include "world_club.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::WorldClub;

TEST(StatisticsBoard, PageOfTheMinuteAndShortFigures) {
    // Each row pairs a minute and a login state with the page BoardPageAt must give; at minute 5,
    // for example, a logged-in player gets page 6 and one not logged in gets page 7.
    const std::tuple<int, bool, int> pages[] = {{14, false, 1}, {0, false, 1}, {1, false, 2},
                                                {5, true, 6},   {5, false, 7}, {59, false, 4}};
    for (const auto& [minute, loggedIn, page] : pages)
        EXPECT_EQ(BoardPageAt(minute, loggedIn), page) << minute;
    // Figures are cut, not rounded, to whole thousands, millions or billions with their unit:
    // 999999 stays 999 K, 1841567 gives 1 M, and a negative keeps its sign, so -1500 gives -1 K.
    const std::tuple<long long, const char*, const char*> figures[] = {
        {0, "0", ""},
        {999, "999", ""},
        {1000, "1", "K"},
        {999999, "999", "K"},
        {1841567, "1", "M"},
        {-40, "-40", ""},
        {4000000000LL, "4", "G"},
        {-1500, "-1", "K"},
        {999999999999LL, "999", "G"}};
    for (const auto& [n, value, unit] : figures) {
        QString v, u;
        ShortenFigure(n, &v, &u);
        EXPECT_EQ(v, QString::fromLatin1(value)) << n;
        EXPECT_EQ(u, QString::fromLatin1(unit)) << n;
    }
}

TEST(StatisticsBoard, PagesFromTheClub) {
    SetLanguage(kEnglish);
    WorldClub club;
    ASSERT_TRUE(club.server.Running());
    Settings& s = club.s;
    // Both addresses point the board at the test server; the accounts address goes in enciphered
    // with kServiceKey.
    s.StatsUrl = club.server.Origin() + "/stats.php";
    s.AccountsPath = EncipherText(club.server.Origin() + "/accounts.php", kServiceKey);
    WebClient client;
    AccountSession nobody;
    // Before anything was played: the pages read, with zeros.
    EXPECT_EQ(ReadBoardPage(2, s, client, nobody).value, QStringLiteral("0"));
    EXPECT_EQ(ReadBoardPage(1, s, client, nobody).value, QStringLiteral("0"));

    // Three matches against the computer: won by 30, lost by 90, lost by 30.
    for (const long long total : {30, -90, -30})
        ASSERT_TRUE(AddMatchStatistics(client, s.StatsUrl,
                                       StatisticsOfMatch(MatchSide::Computer, total, false, 1)));
    // Page 2 counts the games against the computer: three after the three matches, with the games
    // hint.
    const BoardPage games = ReadBoardPage(2, s, client, nobody);
    EXPECT_TRUE(games.read);
    EXPECT_EQ(games.value, QStringLiteral("3"));
    EXPECT_EQ(games.hint, QString::fromUtf8(Word(W::BoardGamesWithPc)));
    // The computer's share of the points: 120 of 150.
    EXPECT_EQ(ReadBoardPage(1, s, client, nobody).value, QStringLiteral("80"));

    s.WorldNick = "Anna";
    s.City = "Tver";
    s.CountryCode = "1-001";
    // A record of 345 for the local game, under the passport just set, is what page 3 then shows,
    // with the nick at the end of its hint and a flag.
    ASSERT_TRUE(SubmitRecord(client, s.WorldTopTenUrl, kGidLocal, PassportEntry(s, 345)));
    const BoardPage best = ReadBoardPage(3, s, client, nobody);
    EXPECT_EQ(best.value, QStringLiteral("345"));
    EXPECT_TRUE(best.hint.endsWith(QStringLiteral("Anna")));
    EXPECT_FALSE(best.flag.isEmpty());
    // Page 4 reads even with nothing recorded for it, and its hint ends in the word for no.
    const BoardPage android = ReadBoardPage(4, s, client, nobody);
    EXPECT_TRUE(android.read);
    EXPECT_TRUE(android.hint.endsWith(QString::fromUtf8(Word(W::No))));
    EXPECT_EQ(ReadBoardPage(7, s, client, nobody).value, QStringLiteral("0"));
    AccountSession member;
    member.state = AccountState::LoggedIn;
    // Page 6 uses a logged-in session and shortens its R04 figure, so 1250 shows as 1 K.
    member.user.R04 = 1250;
    const BoardPage vels = ReadBoardPage(6, s, client, member);
    EXPECT_EQ(vels.value, QStringLiteral("1"));
    EXPECT_EQ(vels.unit, QStringLiteral("K"));
}

TEST(StatisticsBoard, OfflinePagesSayNoConnect) {
    SetLanguage(kEnglish);
    Settings s;
    // Every address points at a local port where no server is expected, so each read fails.
    s.WorldTopTenUrl = "http://127.0.0.1:9/records.php";
    s.StatsUrl = "http://127.0.0.1:9/stats.php";
    s.AccountsPath = EncipherText("http://127.0.0.1:9/accounts.php", kServiceKey);
    WebClient client;
    const QString none = QString::fromUtf8(Word(W::NoConnectUpper));
    const std::pair<int, QString> hints[] = {
        {1, QString::fromUtf8(Word(W::DynamicIq)) + QStringLiteral(": ") + none},
        {3, QString::fromUtf8(Word(W::BestWindowsPlayer)) + none},
        {7, QString::fromUtf8(Word(W::ClubMembers)) + QStringLiteral(" ") + none},
    };
    for (const auto& [page, hint] : hints) {
        const BoardPage p = ReadBoardPage(page, s, client, AccountSession{});
        EXPECT_FALSE(p.read);
        // A page that cannot be read shows 00 and a hint built from its title and the no-connect
        // word.
        EXPECT_EQ(p.value, QStringLiteral("00"));
        EXPECT_EQ(p.hint, hint);
    }
    // Even a page that was not read still draws into a picture.
    EXPECT_FALSE(DrawBoardPage(ReadBoardPage(2, s, client, AccountSession{}), {}).isNull());
}

class ChatWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SetLanguage(kEnglish);
        ASSERT_TRUE(club_.server.Running());
        settings_.WorldNick = "Writer";
        settings_.City = "Omsk";
        settings_.CountryCode = "1-001";
        settings_.Sex = "M";
    }
    // WorldClub supplies the running server, the settings that point to it and a temporary folder.
    // settings_ refers to its record, and state_ is the chat's state file in that folder.
    WorldClub club_;
    WebClient client_;
    Settings& settings_ = club_.s;
    std::filesystem::path state_ = club_.temp.path() / "VelChatVel.ini";
};

TEST_F(ChatWindow, SendsOnceThenWaitsForTheTick) {
    TFormChat chat(settings_, client_, state_);
    QString failure;
    // Failures are collected here instead of being shown.
    chat.OnFailure = [&failure](const QString& text) { failure = text; };
    EXPECT_TRUE(chat.Edit1->isEnabled());
    chat.Edit1->setText(QStringLiteral("hello all"));
    EXPECT_TRUE(chat.SendMessage());
    EXPECT_TRUE(chat.Edit1->text().isEmpty());
    // The first message sent gets number 1.
    EXPECT_EQ(chat.Newest(), 1);
    // Seen at once, so the own message never lights the siren.
    EXPECT_EQ(ReadWholeFile(state_), JoinLines({"1", "0", "0"}));
    // Locked until the next 15-second tick.
    EXPECT_FALSE(chat.Edit1->isEnabled());
    chat.Edit1->setText(QStringLiteral("again"));
    EXPECT_FALSE(chat.SendMessage());
    chat.Unlock();
    EXPECT_TRUE(chat.SendMessage());
    EXPECT_EQ(chat.Newest(), 2);
    EXPECT_TRUE(failure.isEmpty());
    // The options go to the file at once.
    chat.CheckOpen->setChecked(true);
    // Checking CheckOpen rewrites the file's third line to 1, while the first line holds the
    // newest message, now 2.
    EXPECT_EQ(ReadWholeFile(state_), JoinLines({"2", "0", "1"}));
}

TEST_F(ChatWindow, FailedSendKeepsTheText) {
    // With WorldTopTenUrl pointing where no server answers, the send fails; the text stays in the
    // box and input stays open.
    settings_.WorldTopTenUrl = "http://127.0.0.1:9/records.php";
    TFormChat chat(settings_, client_, state_);
    QString failure;
    chat.OnFailure = [&failure](const QString& text) { failure = text; };
    chat.Edit1->setText(QStringLiteral("lost?"));
    EXPECT_FALSE(chat.SendMessage());
    EXPECT_EQ(failure, QString::fromUtf8(Word(W::CantSendMessage)));
    EXPECT_EQ(chat.Edit1->text(), QStringLiteral("lost?"));
    EXPECT_TRUE(chat.Edit1->isEnabled());
}

TEST_F(ChatWindow, NoPassportNoInput) {
    // The nick Incognito counts as no passport, so input starts disabled.
    settings_.WorldNick = "Incognito";
    TFormChat chat(settings_, client_, state_);
    EXPECT_FALSE(chat.Edit1->isEnabled());
    bool asked = false;
    chat.OnPassport = [&] {
        asked = true;
        // The passport handler sets a real nick, and input is enabled once the click returns.
        settings_.WorldNick = "Writer";
    };
    chat.ButtonPassport->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(chat.Edit1->isEnabled());
}

} // namespace
} // namespace zorvan
