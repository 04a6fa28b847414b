/*
 * Tests Shell, the program's top-level form, through its whole life: start-up with missing or
 * marked club files, the intro handing over to the menu, finishing, abandoning and closing
 * matches, duels, and options applied to the open window. The tests run in the folder
 * ProgramFolder returns, so the Lifecycle fixture deletes both club files, the settings file and
 * the History folder first, and each test writes fresh clubs. Shell reports through callbacks set
 * before acting: OnError, OnEndOfCycle, OnAccountWindow and the table's OnQuestion, which record
 * what would otherwise be a dialog. Results are checked by reading the club and history files
 * back.
 */
#include "app/app_lifecycle.h"
#include "app/form_end_game.h"
#include "app/form_options.h"
#include "app/intro_screen.h"
#include "app/menu_screen.h"
#include "duel/duel_reader.h"
#include "extras/radio.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/form_chat.h"
#include "storage/club.h"
#include "storage/file_io.h"
#include "storage/folders.h"
#include "storage/history.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/window_support.h"
#include "tests/kit/pack_fixture.h"

#include <QCloseEvent>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

namespace fs = std::filesystem;

// Base fixture: sets English and clears the program folder of the files the start-up reads and the
// matches write.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        SetLanguage(kEnglish);
        // The folder belongs to the program itself, so anything left by an earlier test would
        // change start-up here.
        folder_ = ProgramFolder();
        for (const char* f : {kClubFileName, kNetClubFileName, kSettingsFileName})
            fs::remove(folder_ + f);
        // Removing History makes every test's first record land in file number 1, which the
        // history checks read.
        fs::remove_all(folder_ + "History");
    }
    // Both club files must exist for StartUp to succeed, as
    // MissingClubFileEndsTheProgramWithoutWritingAnything shows.
    void WriteClubs() {
        ASSERT_TRUE(WriteClubFile(folder_ + kClubFileName, NewClubFile()));
        ASSERT_TRUE(WriteClubFile(folder_ + kNetClubFileName, NewClubFile()));
    }
    // Any error of the start-up fails the test; the intro is closed at once.
    static bool StartToMenu(Shell& form) {
        form.OnError = [](const QString& e) { ADD_FAILURE() << e.toStdString(); };
        if (!form.StartUp()) return false;
        // EndIntro runs only after a successful start, leaving the menu on screen.
        form.EndIntro();
        return true;
    }
    std::string folder_;
};

TEST_F(Lifecycle, MissingClubFileEndsTheProgramWithoutWritingAnything) {
    // Only the main club is written, so the network club file is the missing one.
    ASSERT_TRUE(WriteClubFile(folder_ + kClubFileName, NewClubFile()));
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    QStringList errors;
    form.OnError = [&errors](const QString& e) { errors << e; };
    EXPECT_FALSE(form.StartUp());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Can`t find the file")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(kNetClubFileName)));
    // Closing the window is where the settings file is saved after a normal start, yet after this
    // failed start nothing appears.
    form.Table().close();
    EXPECT_FALSE(fs::exists(folder_ + kSettingsFileName));
}

TEST_F(Lifecycle, RussianMarkSwitchesTheLanguageAndTheIntroEndsInTheMenu) {
    // Only the main club carries the mark arguments of NewClubFile. After StartUp the settings
    // read Russian and are already saved.
    ASSERT_TRUE(WriteClubFile(folder_ + kClubFileName, NewClubFile("zdo", true)));
    ASSERT_TRUE(WriteClubFile(folder_ + kNetClubFileName, NewClubFile()));
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    form.OnError = [](const QString& e) { ADD_FAILURE() << e.toStdString(); };
    form.Table().show();
    // The window has its fixed 760 by 500 size before StartUp has run.
    EXPECT_EQ(form.Table().size(), QSize(760, 500));
    ASSERT_TRUE(form.StartUp());
    EXPECT_EQ(s.Language, kRussian);
    EXPECT_TRUE(fs::exists(folder_ + kSettingsFileName));
    EXPECT_TRUE(form.Intro->isVisible());
    EXPECT_FALSE(form.Menu->isVisible());
    form.EndIntro();
    EXPECT_FALSE(form.Intro->isVisible());
    EXPECT_TRUE(form.Menu->isVisible());
    EXPECT_EQ(form.Menu->Button[5]->text(),
              QString::fromStdString(std::string(Word(W::NewPlayer, kRussian))));
    // The language is global, so it is put back for the tests that follow.
    SetLanguage(kEnglish);
}

// The twentieth match of a member ends his cycle: the end-of-game dialog with his place in the
// top ten, then (against the computer only) the world list's entry; other matches open neither.
TEST_F(Lifecycle, TheTwentiethMatchEndsTheCycle) {
    WriteClubs();
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    // One form serves all cases, so the club's top ten filled by one case is still there for the
    // next.
    ASSERT_TRUE(StartToMenu(form));
    struct Shown {
        EndOfGameInputs inputs;
        bool worldList;
    };
    std::vector<Shown> shown;
    form.OnEndOfCycle = [&shown](const EndOfGameInputs& in, bool world) {
        shown.push_back({in, world});
    };
    const struct {
        const char* name;
        int gamesBefore, scoreBefore, result;
        MatchMode mode;
        bool cycleEnd, worldList;
        // The twentieth match is reached at 19 and at 39 games before, since 40 ends a second
        // cycle. The cycle score is the score brought plus the result: 100 + 30 = 130 takes place
        // 1, and the duel's -40 + 10 = -30 comes second below it.
        int place; // in the club's top ten, empty at first
    } cases[] = {
        {"nineteenth match", 18, 100, 30, MatchMode::kComputer, false, false, 0},
        {"twentieth against the computer", 19, 100, 30, MatchMode::kComputer, true, true, 1},
        {"twentieth of a duel, below the first", 39, -40, 10, MatchMode::kDuelHost, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        ChosenPlayer p;
        // Names are padded with blanks to twenty characters and passwords to five, as in every
        // test here.
        p.name = "Carol" + std::string(15, ' ');
        p.password = "pw   ";
        p.games = c.gamesBefore;
        p.score = c.scoreBefore;
        form.SetCurrentPlayer(p);
        MatchSummary summary;
        summary.Mode = c.mode;
        // The third entry is the player's points, the second the opponent's, so the opponent loses
        // what the player wins.
        summary.MatchScore = {0, -c.result, c.result};
        form.FinishMatch(summary);
        ASSERT_EQ(shown.size(), c.cycleEnd ? 1u : 0u);
        if (!c.cycleEnd) continue;
        EXPECT_EQ(shown[0].inputs.cycleScore, c.scoreBefore + c.result);
        EXPECT_EQ(shown[0].inputs.place, c.place);
        EXPECT_EQ(shown[0].inputs.coins, 0);
        EXPECT_EQ(shown[0].worldList, c.worldList);
    }
}

// The score sheet counts the match on the table: the cycle score and rating the player
// brought, and the points so far.
TEST_F(Lifecycle, ScoreSheetOfTheMatchOnTheTable) {
    WriteClubs();
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    ChosenPlayer p;
    p.games = 39;
    p.score = 300;
    p.rating = 1.5;
    form.SetCurrentPlayer(p);
    // Match 40 after 39 games is the twentieth of the current cycle, hence "20". The rating of 1.5
    // is written right-aligned in six characters with a decimal comma.
    const TCount count = FillCount(form.ScoreSheetNow({.MatchNo = 40}));
    EXPECT_EQ(count.Count_KonCur, "20");
    EXPECT_EQ(count.Count_ScoBeg, "300");
    EXPECT_EQ(count.Count_ReiBeg, "  1,50");
}

TEST_F(Lifecycle, FinishedMatchUpdatesClubAndHistoryAndLeavingRemovesTheMember) {
    WriteClubs();
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(StartToMenu(form));

    ChosenPlayer alice;
    alice.name = "Alice" + std::string(15, ' ');
    alice.password = "pw   ";
    form.SetCurrentPlayer(alice);
    MatchSummary summary;
    summary.MatchScore = {0, -50, 50};
    // Alice starts with no games and no score, so after one match of 50 points she is member 1
    // with one game, score 50 and rating 2.5.
    form.FinishMatch(summary);
    auto club = ReadClubFile(folder_ + kClubFileName);
    ASSERT_TRUE(club);
    auto member = LoadMember(*club, 1);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->name, alice.name);
    EXPECT_EQ(member->games, 1);
    EXPECT_EQ(member->score, 50);
    EXPECT_DOUBLE_EQ(member->rating, 2.5);
    EXPECT_EQ(member->password, "pw   ");
    // The record goes to the first history file of kind 'I', and the rating is written there as
    // "2,50".
    const HistoryCheck history = ReadHistoryFile(HistoryFilePath(folder_, 'I', 1));
    ASSERT_TRUE(history.valid);
    ASSERT_EQ(history.records, 1);
    const HistoryRow row = ParseHistoryRecord(history.lines[0]);
    EXPECT_EQ(QString::fromStdString(row.player).trimmed(), QStringLiteral("Alice"));
    EXPECT_EQ(QString::fromStdString(row.result).trimmed(), QStringLiteral("50"));
    EXPECT_EQ(QString::fromStdString(row.rating).trimmed(), QStringLiteral("2,50"));
    // The menu is rebuilt from the club file, so its first button now names her.
    form.Table().ShowMenu();
    EXPECT_TRUE(form.Menu->Button[0]->text().startsWith(QStringLiteral("Alice")));

    // A second player below her leaves his match early: he is gone, she stays.
    ChosenPlayer bob = alice;
    bob.name = "Bob" + std::string(17, ' ');
    form.SetCurrentPlayer(bob);
    summary.MatchScore = {0, 10, -10};
    // His 10 points against her 50 put him in row 2.
    form.FinishMatch(summary);
    club = ReadClubFile(folder_ + kClubFileName);
    ASSERT_TRUE(club && LoadMember(*club, 2));
    // Set as he stands in the club after that match: row 2 with one game.
    bob.position = 2;
    bob.games = 1;
    form.SetCurrentPlayer(bob);
    form.AbandonMatch(MatchSummary{});
    club = ReadClubFile(folder_ + kClubFileName);
    ASSERT_TRUE(club);
    EXPECT_EQ(LoadMember(*club, 1)->name, alice.name);
    EXPECT_FALSE(LoadMember(*club, 2));
    // Nothing is recorded twice: the abandoned match has no player any more.
    form.AbandonMatch(MatchSummary{});
    EXPECT_TRUE(LoadMember(*ReadClubFile(folder_ + kClubFileName), 1));
}

// A started form in the menu with Alice as the first member, her match on the table.
class CloseDuringMatch : public Lifecycle {
  protected:
    // Each case here starts with Alice inserted in row 1 and her match running on the shown table.
    // Questions are recorded and answered with answer_, and errors are collected instead of shown.
    void SetUp() override {
        Lifecycle::SetUp();
        errors_.clear();
        questions_.clear();
        answer_ = false;
        WriteClubs();
        ASSERT_TRUE(
            InsertMember(fs::path(folder_ + kClubFileName), MemberRow("Alice", 1.0, 1, 10, "pw")));
        settings_.FlyCardsOn = false;
        form_ = std::make_unique<Shell>(settings_, nullptr, ProgramOptions{});
        form_->OnError = [this](const QString& e) { errors_ << e; };
        form_->Table().OnQuestion = [this](const QString& q) {
            questions_ << q;
            return answer_;
        };
        // StartUp must come after the callbacks are set, so that any start-up error is caught in
        // errors_.
        ASSERT_TRUE(form_->StartUp());
        form_->EndIntro();
        form_->Table().show();
        ChosenPlayer alice;
        alice.position = 1;
        alice.name = "Alice" + std::string(15, ' ');
        form_->StartMatchFor(alice);
        ASSERT_TRUE(form_->Table().Controller().InMatch());
    }
    void TearDown() override {
        // One case makes the club file read-only and another turns the settings file into a
        // folder. Restoring the write bit and using remove_all lets the next SetUp rebuild both.
        fs::permissions(folder_ + kClubFileName, fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(folder_ + kSettingsFileName);
    }
    bool AliceInClub() const {
        const auto club = ReadClubFile(folder_ + kClubFileName);
        // Alice counts as present only when row 1 exists and its name begins with "Alice".
        return club && LoadMember(*club, 1) && LoadMember(*club, 1)->name.rfind("Alice", 0) == 0;
    }

    Settings settings_;
    std::unique_ptr<Shell> form_;
    QStringList errors_, questions_;
    bool answer_ = false;
};

TEST_F(CloseDuringMatch, RefusedCloseKeepsWindowAndMatchAConfirmedOneLeavesIt) {
    const QString question = QString::fromStdString(std::string(Word(W::LeaveGameQuestion)));
    // close() returns false when the leave question is answered no: the window, the match and the
    // member all remain.
    EXPECT_FALSE(form_->Table().close());
    EXPECT_EQ(questions_, QStringList{question});
    EXPECT_TRUE(form_->Table().isVisible());
    EXPECT_TRUE(form_->Table().Controller().InMatch());
    EXPECT_TRUE(AliceInClub());

    answer_ = true;
    // A confirmed close asks again, removes Alice and saves the settings without any error.
    EXPECT_TRUE(form_->Table().close());
    EXPECT_EQ(questions_.size(), 2);
    EXPECT_FALSE(AliceInClub()) << "leaving early takes the member out of the club";
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'|').toStdString();
    EXPECT_TRUE(fs::is_regular_file(folder_ + kSettingsFileName));
}

TEST_F(CloseDuringMatch, FilesThatCannotBeWrittenAtCloseAreReported) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& folder);
        W message;
    };
    const Case cases[] = {
        {"settings_file_is_a_folder",
         [](const std::string& f) {
             fs::remove(f + kSettingsFileName);
             fs::create_directories(fs::path(f + kSettingsFileName) / "inside");
         },
         W::CantSaveOptions},
        {"club_file_read_only",
         [](const std::string& f) {
             fs::permissions(f + kClubFileName, fs::perms::owner_read | fs::perms::group_read);
         },
         W::DiskWriteError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh form because the previous case closed its window, so the fixture
        // is torn down and set up again by hand.
        TearDown();
        SetUp();
        answer_ = true;
        c.spoil(folder_);
        // The close still goes through, and each failing write is reported as exactly one message.
        EXPECT_TRUE(form_->Table().close());
        EXPECT_EQ(errors_, QStringList{QString::fromStdString(std::string(Word(c.message)))});
    }
}

// A duel against a guest whose name carries line breaks: the record names both players on one
// line, the history file stays valid, and the club row is the own one.
TEST_F(Lifecycle, FinishedDuelRecordsBothNamesAsANetworkMatch) {
    WriteClubs();
    Settings s;
    s.MultiplayerMode = true;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(StartToMenu(form));
    // Port 0 lets the system pick a free port, which ListeningPort then gives to the guest.
    ASSERT_TRUE(form.Duel().Host(QHostAddress::LocalHost, 0));
    QTcpSocket guest;
    guest.connectToHost(QHostAddress::LocalHost, form.Duel().ListeningPort());
    ASSERT_TRUE(guest.waitForConnected(5000));
    std::string hello = "vel6025connect1Ev\r\ne";
    // The guest's greeting is padded with blanks to 35 bytes, as in PeerLeavesDuringQuestion.
    hello.resize(35, ' ');
    guest.write(hello.data(), static_cast<qint64>(hello.size()));
    // Pairing is asynchronous, so the event loop runs until the session reports kPaired or ten
    // seconds pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.Duel().CurrentPhase() == DuelSession::Phase::kPaired; }, 10000));

    ChosenPlayer bob;
    bob.name = "Bob" + std::string(17, ' ');
    bob.password = "pw   ";
    form.SetCurrentPlayer(bob);
    MatchSummary summary;
    summary.Mode = MatchMode::kDuelHost;
    summary.MatchScore = {0, -20, 20};
    form.FinishMatch(summary);
    // In multiplayer mode the result goes to the network club file, with the host's own player as
    // member 1.
    const auto club = ReadClubFile(folder_ + kNetClubFileName);
    ASSERT_TRUE(club && LoadMember(*club, 1));
    EXPECT_EQ(LoadMember(*club, 1)->name, bob.name);
    const HistoryCheck history = ReadHistoryFile(HistoryFilePath(folder_, 'I', 1));
    ASSERT_TRUE(history.valid);
    ASSERT_EQ(history.records, 1);
    const HistoryRow row = ParseHistoryRecord(history.lines[0]);
    // The guest name's line-break characters appear as blanks, so the record stays on one line.
    EXPECT_EQ(QString::fromStdString(row.player).trimmed(), QStringLiteral("Bob/Ev  e"));
    EXPECT_EQ(row.type, "Net");
}

// Switching the station list's source in the options reads the other list at once.
TEST_F(Lifecycle, RadioListSourceTakesEffectAtOnce) {
    WriteClubs();
    // An address nothing listens on, so the list from the server stays empty.
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:1"));
    const fs::path list = fs::path(ParentFolder()) / "VelRadio.rad";
    // One station line in '#'-separated fields next to the program folder, with the key in the
    // second field.
    ASSERT_TRUE(WriteFileReplacing(list, "RUS#DISK001#Disk#Russian Federation#"
                                         "http://127.0.0.1:1/a.mp3#RRADIO_LOGO_A\r\n"));
    Settings s;
    s.RadioListFromServer = true;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(StartToMenu(form));
    ASSERT_NE(form.Radio(), nullptr);
    EXPECT_TRUE(form.Radio()->Stations().empty()) << "the server cannot be reached";
    s.RadioListFromServer = false;
    // Applying the option rereads the list at once from the local file, without a restart.
    form.ApplyOption(OptionEffect::RadioList);
    ASSERT_EQ(form.Radio()->Stations().size(), 1u);
    EXPECT_EQ(form.Radio()->Stations()[0].key, "DISK001");
    fs::remove(list);
    // The server address and the list file are shared by the whole run, so both are reset.
    SetClubServer("");
}

// The pop-up menu's "Chat" opens the club chat once the menu is there, at a table as well.
TEST_F(Lifecycle, PopupChatItemOpensTheChat) {
    WriteClubs();
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:1"));
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    // The chat item stays disabled until StartUp has reached the menu.
    EXPECT_FALSE(form.Table().MChat->isEnabled()) << "not before the menu";
    ASSERT_TRUE(StartToMenu(form));
    EXPECT_EQ(form.Table().MChat->text(), QStringLiteral("Chat"));
    ASSERT_TRUE(form.Table().MChat->isEnabled());
    // No chat window exists until the pop-up item is triggered.
    EXPECT_EQ(form.OpenChat(), nullptr);
    form.Table().MChat->trigger();
    ASSERT_NE(form.OpenChat(), nullptr);
    form.OpenChat()->close();
    SetClubServer("");
}

// A rated start the club cannot take logs the account out: the fifth row is no longer the
// account's, and choosing it then does what an empty club row does.
TEST_F(Lifecycle, FailedRatedStartGivesTheFifthRowBack) {
    WriteClubs();
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:1"));
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(StartToMenu(form));
    AccountSession& account = Account();
    // The account session is global, so it is reset before and after the test.
    account = AccountSession{};
    account.user.Nick = "Anna";
    account.user.Pw = "secret1";
    account.state = AccountState::LoggedIn;
    // ReloadClub rebuilds the rows, and the logged-in account then appears in the fifth menu row.
    form.ReloadClub();
    form.Table().ShowMenu();
    ASSERT_TRUE(form.Menu->Button[4]->text().contains(QStringLiteral("Anna")));
    int windows = 0;
    // The callback records each account window and marks the session as playing for rating when
    // the fifth row opened it.
    form.OnAccountWindow = [&](bool fifth) {
        ++windows;
        if (fifth) account.state = AccountState::PlayingRating;
    };
    QStringList errors;
    form.OnError = [&errors](const QString& e) { errors << e; };
    // The test expects one account window and one error, a logged-out session, the fifth row no
    // longer showing the account, and no match on the table.
    form.MemberClick(5);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(account.LoggedIn());
    EXPECT_FALSE(form.Menu->Button[4]->text().contains(QStringLiteral("Anna")))
        << "the row still shows the account";
    EXPECT_FALSE(form.Table().Controller().InMatch());
    account = AccountSession{};
    SetClubServer("");
}

// A finished tournament match is a "Tourney" record naming both nicks; the club is left alone.
TEST_F(Lifecycle, FinishedTournamentMatchIsATourneyRecord) {
    WriteClubs();
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(StartToMenu(form));
    // The club file is read byte for byte before the match, so the comparison at the end shows it
    // untouched.
    const auto clubBefore = ReadWholeFile(folder_ + kClubFileName);
    form.Table().SetOwnName(QStringLiteral("Anna"));
    form.Table().SetOpponentName(QStringLiteral("Boris"));
    MatchSummary summary;
    // Seat 2 of an online match: the names come from the table, the own one first, and the type is
    // Tourney.
    summary.Mode = MatchMode::kOnlineSeat2;
    summary.MatchScore = {0, -7, 7};
    form.FinishMatch(summary);
    const HistoryCheck history = ReadHistoryFile(HistoryFilePath(folder_, 'I', 1));
    ASSERT_TRUE(history.valid);
    ASSERT_EQ(history.records, 1);
    const HistoryRow row = ParseHistoryRecord(history.lines[0]);
    EXPECT_EQ(QString::fromStdString(row.player).trimmed(), QStringLiteral("Anna/Boris"));
    EXPECT_EQ(QString::fromStdString(row.result).trimmed(), QStringLiteral("7"));
    EXPECT_EQ(row.type, "Tourney");
    EXPECT_EQ(ReadWholeFile(folder_ + kClubFileName), clubBefore);
}

// Alice, a member of the network club, hosts a duel against a raw guest; the guest's connection
// closes while she is asked whether to leave.
class PeerLeavesDuringQuestion : public Lifecycle {
  protected:
    // Each case calls Start on a cleared folder: Alice is put into the network club, the guest is
    // paired and her match is started.
    void Start() {
        errors_.clear();
        WriteClubs();
        ASSERT_TRUE(InsertMember(fs::path(folder_ + kNetClubFileName),
                                 MemberRow("Alice", 1.0, 1, 10, "pw")));
        settings_.MultiplayerMode = true;
        settings_.FlyCardsOn = false;
        form_ = std::make_unique<Shell>(settings_, nullptr, ProgramOptions{});
        form_->OnError = [this](const QString& e) { errors_ << e; };
        ASSERT_TRUE(form_->StartUp());
        form_->EndIntro();
        form_->Table().show();
        ASSERT_TRUE(form_->Duel().Host(QHostAddress::LocalHost, 0));
        guest_ = std::make_unique<QTcpSocket>();
        guest_->connectToHost(QHostAddress::LocalHost, form_->Duel().ListeningPort());
        ASSERT_TRUE(guest_->waitForConnected(5000));
        // The guest greets with kHelloHead and the name Bob, padded with blanks to 35 bytes.
        std::string hello = std::string(kHelloHead) + "Bob";
        hello.resize(35, ' ');
        guest_->write(hello.data(), static_cast<qint64>(hello.size()));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return form_->Duel().CurrentPhase() == DuelSession::Phase::kPaired; }, 10000));
        ChosenPlayer alice;
        alice.position = 1;
        alice.name = "Alice" + std::string(15, ' ');
        form_->StartMatchFor(alice);
        ASSERT_TRUE(form_->Table().Controller().InMatch());
    }
    // The question's answer, given once the loss of the guest has arrived.
    void AnswerAfterTheGuestLeft(bool leave) {
        lossArrived_ = false;
        // The existing OnPeerLost handler is captured by copy and still called, so Shell's own
        // handling of the loss runs after the flag is set.
        form_->Duel().OnPeerLost = [this, told = form_->Duel().OnPeerLost] {
            lossArrived_ = true;
            told();
        };
        form_->Table().OnQuestion = [this, leave](const QString&) {
            // The guest drops while the question is open. qWaitFor runs the event loop until the
            // loss has arrived, and the error count at that moment is kept.
            guest_->abort();
            lossSeenWhileAsking_ = QTest::qWaitFor([this] { return lossArrived_; }, 10000);
            errorsWhileAsking_ = errors_.size();
            return leave;
        };
    }
    bool AliceInClub() const {
        const auto club = ReadClubFile(folder_ + kNetClubFileName);
        return club && LoadMember(*club, 1) && LoadMember(*club, 1)->name.rfind("Alice", 0) == 0;
    }

    Settings settings_;
    std::unique_ptr<Shell> form_;
    std::unique_ptr<QTcpSocket> guest_;
    QStringList errors_;
    bool lossArrived_ = false, lossSeenWhileAsking_ = false;
    qsizetype errorsWhileAsking_ = -1;
};

TEST_F(PeerLeavesDuringQuestion, TheAnswerComesFirstAndTheLossIsToldOnceAfterANo) {
    const QString interrupted =
        QStringLiteral("Client has interrupted game!\nPress OK for exit to the main menu...");
    struct Case {
        const char* name;
        bool byClose; // the window's close button rather than the pop-up's "Exit to menu"
        bool leave;
        QStringList errors;
        bool aliceStays;
    };
    // Leaving through the menu takes Alice out of the club, while a confirmed close keeps her. A
    // "No" keeps her and brings the interrupted message afterwards.
    const Case cases[] = {
        {"menu_yes", false, true, {}, false},
        {"menu_no", false, false, {interrupted}, true},
        {"close_yes", true, true, {}, true},
        {"close_no", true, false, {interrupted}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        AnswerAfterTheGuestLeft(c.leave);
        if (c.byClose) {
            // close() returns the answer: a "No" keeps the window open.
            EXPECT_EQ(form_->Table().close(), c.leave);
        } else {
            form_->Table().Controller().QuitMenu();
        }
        EXPECT_TRUE(lossSeenWhileAsking_);
        EXPECT_EQ(errorsWhileAsking_, 0) << "no box over the question";
        // After a "No" the loss is told from a queued call: every call queued so far is run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(errors_, c.errors);
        // Only a confirmed close hides the window. In every other case the menu is showing.
        const bool closed = c.byClose && c.leave;
        EXPECT_EQ(form_->Table().isVisible(), !closed);
        if (!closed) {
            EXPECT_TRUE(form_->Menu->isVisible());
        }
        EXPECT_EQ(AliceInClub(), c.aliceStays);
        EXPECT_FALSE(fs::exists(folder_ + "History") && !fs::is_empty(folder_ + "History"))
            << "a broken duel is not recorded";
        // The form is destroyed first, then SetUp clears the folder so the next case starts from
        // nothing.
        form_.reset();
        SetUp();
    }
}

TEST_F(Lifecycle, CursorOptionTakesEffectInTheOpenWindow) {
    WriteClubs();
    Settings s;
    s.OwnCursor = false;
    Shell form(s, nullptr, ProgramOptions{});
    ASSERT_TRUE(form.StartUp());
    form.EndIntro();
    // With OwnCursor off the table uses the plain arrow.
    EXPECT_EQ(form.Table().cursor().shape(), Qt::ArrowCursor);
    s.OwnCursor = true;
    // ApplyOption switches the cursor of the window already open, in both directions.
    form.ApplyOption(OptionEffect::Cursors);
    EXPECT_EQ(form.Table().cursor().shape(), Qt::BitmapCursor);
    s.OwnCursor = false;
    form.ApplyOption(OptionEffect::Cursors);
    EXPECT_EQ(form.Table().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Lifecycle, BackOptionTakesEffectInTheOpenWindow) {
    WriteClubs();
    const QColor mark(0xFF, 0x00, 0xFF); // no built-in back has it
    QTemporaryDir packs;
    // The only pack folder is the temporary one, so the backs read there are the magenta ones
    // written below.
    SetPackFolders({packs.path()});
    std::vector<testing::PackFile> files;
    for (const QString& back : testing::BackNames(QStringLiteral("Car"), QString(), 7))
        files.push_back({back + QStringLiteral(".png"), testing::PngOf(QSize(69, 94), mark)});
    testing::WriteFolderPack(packs.filePath(QStringLiteral("VelCards06B.dll")), files);
    Settings s;
    Shell form(s, nullptr, ProgramOptions{});
    const auto backFromPack = [&] {
        // Samples one pixel of the card back, which matches the pack's colour only when the back
        // was read from the pack.
        return CardBack(form.Table().Pictures(), false).pixelColor(10, 10) == mark;
    };
    ASSERT_TRUE(form.StartUp());
    form.EndIntro();
    // The default back does not come from the pack.
    EXPECT_FALSE(backFromPack());
    s.DeckBack = 3;
    // Back 3 with ApplyOption takes the pack's back into the open window.
    form.ApplyOption(OptionEffect::Cards);
    EXPECT_TRUE(backFromPack());
    // The pack folders are global, so they are emptied for later tests.
    SetPackFolders({});
}

} // namespace
} // namespace zorvan
