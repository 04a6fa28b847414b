#pragma once
// The program as a whole: the shell that owns the table window and, in it, the intro and the menu;
// the start-up (settings, intro, club checks, language), the menu between matches, the players of
// the club and their matches, and the orderly shut-down.
#include "app/command_line.h"
#include "app/form_password.h"
#include "duel/duel_session.h"
#include "game/score_sheet.h"
#include "storage/club.h"
#include "storage/computer_level.h"
#include "table/form1.h"

#include <QObject>
#include <QPointer>

#include <QUrl>
#include <memory>
#include <optional>
#include <string>

namespace zorvan {

struct EndOfGameInputs;
class TIntroScreen;
class TMenuScreen;
class TFormOptions;
class RadioController;
class TMusicButtons;
class TFormChat;
class ChatNewsWatch;
class Tournament;
enum class OptionEffect;

class Shell : public QObject, public TableHost {
  public:
    Shell(Settings& settings, MatchOpponent* opponent, const ProgramOptions& options);
    ~Shell() override;

    // The program's one window.
    TForm1& Table() { return table_; }
    const TForm1& Table() const { return table_; }

    // The start-up steps after the settings are loaded: the intro, the Russian mark, both club
    // checks (a failed one shows its message and ends the program: false), the language, the
    // radio and the music.
    bool StartUp();
    // The end of the intro: the chosen window size and the menu, the window centred on the
    // screen unless `centre` is false (scripts that know where the window stands).
    void EndIntro(bool centre = true);

    // A member slot of the menu (1..5 saved, 6 new player) chosen.
    void MemberClick(int slot);
    // Starts a match for a player the Welcome dialog let in: a duel once the pair is made,
    // otherwise against the computer.
    void StartMatchFor(const ChosenPlayer& player);
    // The duel's connection: set up by the Welcome dialog in network mode.
    DuelSession& Duel() { return duel_; }
    // The scripted duel start: as if a new player `name` had confirmed the Welcome dialog as the
    // host on `port` of 127.0.0.1 (0: a free one) or as the guest of `address`:`port`. False
    // when the host cannot listen.
    bool ScriptedDuel(bool host, const QHostAddress& address, quint16 port,
                      const std::string& name);
    // The player whose match is on the table; the end of the match updates his club row.
    void SetCurrentPlayer(const ChosenPlayer& player) { player_ = player; }
    // The options dialog and the effects of its changes.
    void ShowOptions();
    void ApplyOption(OptionEffect effect);
    // Hands the computer, through OnComputerLevel, and the hint the level saved in the program
    // folder.
    void ApplyComputerLevel();
    std::function<void(ComputerLevel)> OnComputerLevel;
    void ShowTopTen();
    // The account window; `fromFifthSlot` when it was opened to choose the fifth player.
    void ShowAccount(bool fromFifthSlot = false);
    // The world lists and the world statistics of the menu's side pictures.
    // The world lists, opened on `list` (1..7).
    void ShowWorldTopTen(int list = 1);
    void ShowWorldStats();
    // The club chat (unless the club paused it for this run) and the news page.
    void ShowChat();
    void ShowNews();
    // The chat window while it is open.
    TFormChat* OpenChat() const;

    std::string ClubPath() const;
    std::filesystem::path LevelPath() const; // the file that keeps the computer's level
    const ClubLines& Club() const { return club_; }
    void ReloadClub();

    TIntroScreen* Intro;
    TMenuScreen* Menu;
    RadioController* Radio() const { return radio_.get(); }

    // TableHost: the real menu, the club and the tournament around the table.
    void MenuShown() override;
    void DealPanelDrawn() override;
    void FinishMatch(const MatchSummary& summary) override;
    void AbandonMatch(const MatchSummary& summary) override;
    void MoveClockTo(int player) override;
    void DealEnded() override;
    void ReportFailure(const QString& text) override { ErrorBox(text); }
    void ShowScoreSheet(const ScoreSheetInfo& info) override;
    void LeaveAnswered(bool leave) override;
    bool WritesOnClose() const override { return !broken_; }
    void Closed() override;
    Tournament& Tour() { return *tournament_; }

    // Tests: replaces the modal message boxes.
    std::function<void(const QString&)> OnError;
    // Tests: replaces the modal account window (`fromFifthSlot` as for ShowAccount).
    std::function<void(bool fromFifthSlot)> OnAccountWindow;
    // The end of a cycle of 20 matches: the end-of-game dialog, then, after a cycle against the
    // computer, the entry into the world list. Also for the end of a cycle played for the
    // global rating (with its place and coins; no world-list entry).
    void EndOfCycle(const EndOfGameInputs& inputs, bool offerWorldList);
    // Tests: replaces both dialogs of the end of a cycle.
    std::function<void(const EndOfGameInputs&, bool offerWorldList)> OnEndOfCycle;
    // The score sheet's record and look as the sheet would show them now.
    ScoreSheetInputs ScoreSheetNow(const ScoreSheetInfo& info) const;
    // Opens a page or a file with the desktop; tests replace it.
    std::function<bool(const QUrl&)> OpenLink;
    // The manual in the desktop's browser; false when it could not be opened.
    bool ShowHelp();

  private:
    void ErrorBox(const QString& text);
    void LoadRadio();
    void LoadPlaylist();
    void ConnectSideWindows();
    void PeerLost();
    void WaitForPair(ChosenPlayer player);
    // "--trace-duel": the duel's events on standard output, one line each.
    void Trace(const std::string& line);
    void DrawMenu();
    void CentreWindow();
    // The world statistics of a finished match.
    void ReportMatch(const MatchSummary& summary, bool completedCycle);
    // The 1-second tick of the club's checks: the chat and the news indicators.
    void ClubTick();
    void ShowIndicators();
    // "--trace-chat": the chat's and the news' events on standard output, one line each.
    void TraceChat(const std::string& line);
    // The fifth member slot stands for the logged-in account in local play.
    bool AccountOnFifthSlot() const;
    // The account window from the fifth slot; closed playing for the rating, a rated match.
    void StartAccountMatch();
    void FinishAccountMatch(const MatchSummary& summary);
    void AbandonAccountMatch();

    Settings& settings_;
    TForm1 table_;
    ClubLines club_{};
    std::optional<ChosenPlayer> player_;
    bool rated_ = false; // the match on the table is the account's rated match
    bool introShown_ = true;
    bool broken_ = false;    // a club file failed its check: nothing is written
    bool traceMenu_ = false; // and read the member captions from standard output
    int optionsPage_ = 0;    // the options dialog opens where it was left
    std::unique_ptr<RadioController> radio_;
    TMusicButtons* music_ = nullptr; // the internet music player, with its playlist
    bool traceDuel_ = false;
    bool peerLostWhileAsking_ = false;
    int tracedDeal_ = 0;
    DuelSession duel_;
    std::unique_ptr<ChatNewsWatch> watch_;
    QTimer* clubTimer_ = nullptr;
    QPointer<TFormChat> chat_;
    bool traceChat_ = false;
    Tournament* tournament_ = nullptr;
};

} // namespace zorvan
