/*
 * Shell ties the main window, the menu screen, the intro, the tournament tables, the duel session,
 * the chat and news watch, the radio and the music buttons into one program run. The constructor
 * builds the menu and routes its clicks back into Shell, then shows the intro; StartUp checks the
 * club files, settles the settings and starts a one-second tick, and EndIntro hands over to the
 * menu. A member click or the account row leads to StartMatchFor, and the match comes back through
 * FinishMatch or AbandonMatch, which send online tables to the tournament, rated matches to the
 * account code and all others to the club files and history. The state these share is player_,
 * rated_, broken_, introShown_ and peerLostWhileAsking_.
 */
#include "app/app_lifecycle.h"

#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_options.h"
#include "app/form_top_ten.h"
#include "app/form_world.h"
#include "app/intro_screen.h"
#include "app/menu_indicators.h"
#include "app/menu_screen.h"
#include "app/tournament.h"
#include "duel/form_wait.h"
#include "extras/form_radio.h"
#include "extras/music_buttons.h"
#include "extras/music_player.h"
#include "extras/radio.h"
#include "game/match_end.h"
#include "game/settings_rules.h"
#include "kit/dialog_button.h"
#include "kit/notice.h"
#include "kit/resource_pack.h"
#include "kit/sound_player.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "online/account_session.h"
#include "online/chat.h"
#include "online/chat_watch.h"
#include "online/club_addresses.h"
#include "online/form_acc.h"
#include "online/form_chat.h"
#include "online/rated_play.h"
#include "online/web_client.h"
#include "protocol/rating.h"
#include "protocol/services.h"
#include "storage/cipher.h"
#include "storage/cp1251.h"
#include "storage/file_io.h"
#include "storage/folders.h"
#include "storage/gif_file.h"
#include "storage/history.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <tuple>
#include <utility>

namespace zorvan {

// Every menu callback set here calls back into Shell, so the menu holds no logic of its own; the
// intro is created and shown last, above the table window.
Shell::Shell(Settings& settings, MatchOpponent* opponent, const ProgramOptions& options)
    : settings_(settings), table_(settings, opponent, options.Window),
      traceMenu_(options.TraceMenu), traceDuel_(options.TraceDuel), traceChat_(options.TraceChat) {
    table_.SetHost(this);
    // The intro is always shown in the base size at the screen's corner.
    table_.setWindowState(table_.windowState() & ~Qt::WindowMaximized);
    table_.setFixedSize(kBaseWidth, kBaseHeight);
    table_.move(0, 0);
    table_.MenuPlay->hide();
    table_.MenuExit->hide();
    Menu = new TMenuScreen(settings_, table_.Pictures(), &table_);
    Menu->hide();
    Menu->OnMember = [this](int slot) { MemberClick(slot); };
    Menu->OnOptions = [this] { ShowOptions(); };
    Menu->OnTopTen = [this] { ShowTopTen(); };
    Menu->OnHistory = [this] { ShowHistory(settings_, &table_, traceMenu_); };
    Menu->OnWorldTopTen = [this] { ShowWorldTopTen(); };
    Menu->OnWorldStats = [this] { ShowWorldStats(); };
    Menu->OnMode = [this] {
        // The club table mode toggles between 2 and 1; any other stored value, such as 0, becomes
        // 2 on the first click.
        settings_.ClubTableMode = settings_.ClubTableMode == 2 ? 1 : 2;
        DrawMenu();
    };
    Menu->OnExit = [this] { table_.close(); };
    Menu->OnAccount = [this] { ShowAccount(); };
    Menu->Indicators->OnNews = [this] { ShowNews(); };
    Menu->Indicators->OnChat = [this] { ShowChat(); };
    Menu->BoardSource = [this](int page) {
        return ReadBoardPage(page, settings_, SharedWebClient(), Account());
    };
    ConnectSideWindows();
    tournament_ = new Tournament(table_, settings_);
    // Without an OnError hook the notice is an information box with the title as its caption; with
    // one, the title goes first and the text on the next line.
    tournament_->Notice = [this](const QString& text, const QString& title) {
        if (OnError)
            OnError(title + u'\n' + text);
        else
            QMessageBox::information(&table_, title, text);
    };
    // Each trace line is flushed at once, so a script reading the pipe sees it while the program
    // waits for input.
    if (options.TraceTable)
        tournament_->Trace = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    // A tournament match hides the menu and stops the music from restarting, as StartMatchFor
    // does, but sets no current player.
    tournament_->MatchStarts = [this] {
        MusicPlayer::Instance().SetRestartAllowed(false);
        Menu->SetRunning(false);
        Menu->hide();
    };
    Menu->OnTournament = [this] {
        PlaySoundEffect(QStringLiteral("WOpenFo"), false);
        tournament_->Open();
    };
    // The duel's messages go straight to the match; the session hands each on from a queued
    // call, so the controller may pause or open its dialog while more arrive.
    table_.OnSendToPeer = [this](std::string_view m) {
        // The match mode chooses the channel: online table modes send through the tournament,
        // every other mode through the duel session.
        if (IsOnline(table_.S().Mode))
            tournament_->Send(m);
        else
            duel_.Send(m);
    };
    duel_.OnStep = [this](std::string_view m) { table_.Controller().ReceiveStep(m); };
    duel_.OnDeal = [this](std::string_view m) { table_.Controller().ReceiveDeal(m); };
    // The same display form of the peer's text is both traced and shown in the table's chat.
    duel_.OnChat = [this](std::string_view text) {
        Trace("chat " + PeerTextForDisplay(text, false));
        table_.ShowPeerChat(Utf8Text(PeerTextForDisplay(text, false)));
    };
    duel_.OnPeerLost = [this] { PeerLost(); };
    Intro = new TIntroScreen(&table_);
    Intro->OnEnd = [this] { EndIntro(); };
    Intro->show();
    Intro->raise();
}

// Multiplayer mode switches to the net club file; both files lie in the program folder.
std::string Shell::ClubPath() const {
    return ProgramFolder() + (settings_.MultiplayerMode ? kNetClubFileName : kClubFileName);
}

std::filesystem::path Shell::LevelPath() const {
    return std::filesystem::path(ProgramFolder()) / kComputerLevelFileName;
}

// A club file that cannot be read leaves club_ as it was, so the menu keeps the last rows it
// loaded.
void Shell::ReloadClub() {
    if (const std::optional<ClubLines> lines = ReadClubFile(ClubPath())) club_ = *lines;
}

// When OnError is set no box is shown, so the call does not block on a modal dialog.
void Shell::ErrorBox(const QString& text) {
    if (OnError)
        OnError(text);
    else
        QMessageBox::critical(&table_, table_.windowTitle(), text);
}

// Returns false when a club file check fails; the window then closes from the event loop. The
// language is settled before the checks so their messages come in the chosen language.
bool Shell::StartUp() {
    Intro->BuildIntro();
    const std::string folder = ProgramFolder();
    // Writers killed half-way leave their temporary files behind; nothing else removes them.
    for (const std::filesystem::path& f :
         {std::filesystem::path(folder), std::filesystem::path(folder) / "History",
          GifFolder(folder)})
        RemoveStaleTempFiles(f);
    // The Russian mark of the local club file switches the language.
    const ClubCheckResult local = CheckClubFile(folder + kClubFileName);
    // A malformed file's mark is ignored, so only a readable local file can switch to Russian.
    if (local.status != ClubStatus::Malformed && local.russianMark) settings_.Language = 1;
    SetLanguage(settings_.Language);
    table_.ApplyLanguage();
    // A missing or broken club file ends the program; a warning about one still lets it run.
    const auto word = [](const std::string& english) { return Tr(english).toStdString(); };
    // Any status other than Ok is fatal: broken_ is set, which later stops settings saves and disk
    // write errors, and the close is posted with a zero timer so it runs after StartUp has
    // returned.
    const auto passes = [&](const std::string& path, const ClubCheckResult& r) {
        const std::string message = ClubCheckMessage(r, path, word);
        if (r.status != ClubStatus::Ok) {
            broken_ = true;
            ErrorBox(QString::fromStdString(message));
            QTimer::singleShot(0, this, [this] { table_.close(); });
            return false;
        }
        if (!message.empty()) ErrorBox(QString::fromStdString(message));
        return true;
    };
    const std::string net = folder + kNetClubFileName;
    // The net file is checked only when the local one passes, so at most one fatal box appears.
    if (!passes(folder + kClubFileName, local) || !passes(net, CheckClubFile(net))) return false;
    ReloadClub();
    LoadRadio();
    LoadPlaylist();
    // A first start has no world paths of its own yet: without the built-in ones the world lists,
    // the chat and the statistics would stay out of reach for the whole run.
    if (settings_.WorldTopTenPath.empty()) {
        settings_.WorldTopTenPath = kBuiltInWorldTopTenPath;
        settings_.WorldTopTenUrl = DecipherText(kBuiltInWorldTopTenPath, kServiceKey);
    }
    if (settings_.StatsPath.empty()) {
        settings_.StatsPath = kBuiltInStatsPath;
        settings_.StatsUrl = DecipherText(kBuiltInStatsPath, kServiceKey);
    }
    ReportProgramStart(settings_, local.label, SharedWebClient());
    // Saving here stores the built-in paths filled in just above; a failure is reported but
    // startup goes on.
    const std::string error =
        SaveSettings(settings_, std::filesystem::path(folder) / kSettingsFileName);
    if (!error.empty()) ErrorBox(Tr(error));
    // The login is restored against the deciphered accounts address, before the chat watch and the
    // tick start.
    RestoreRememberedLogin(Account(), SharedWebClient(),
                           DecipherText(settings_.AccountsPath, kServiceKey),
                           ParentFolder() + kRememberedLoginFileName);
    MusicPlayer::Instance().SetMusicOn(settings_.MusicOn);
    // The chat switch of the remote configuration holds for the whole run.
    watch_ = std::make_unique<ChatNewsWatch>(
        SharedWebClient(),
        ChatNewsPlaces{settings_.WorldTopTenUrl, BuiltInAddress(kBuiltInNewsPage),
                       ParentFolder() + kChatStateFileName, ParentFolder() + kNewsStateFileName},
        settings_.CtGamesOpen);
    // The tick is started only after watch_ exists, because ClubTick uses watch_ without checking
    // it.
    clubTimer_ = new QTimer(this);
    clubTimer_->setInterval(1000);
    connect(clubTimer_, &QTimer::timeout, this, [this] { ClubTick(); });
    clubTimer_->start();
    return true;
}

// Once a second the watch is asked for new chat and news; inMenu is true only after the intro,
// while the menu shows.
void Shell::ClubTick() {
    const bool inMenu = !introShown_ && Menu->isVisible();
    const ChatNewsWatch::Found found = watch_->Tick(inMenu);
    if (found.chatAsked) TraceChat("chat-asked " + std::to_string(watch_->NewestChat()));
    if (found.chat) {
        TraceChat("chat-unread " + std::to_string(watch_->NewestChat()));
        TraceChat("sound WToMenK");
        PlaySoundEffect(QStringLiteral("WToMenK"), false);
        const bool matchOn = !inMenu && !introShown_;
        // The chat opens by itself only during a match, when no chat window is open and the chat
        // state file asks for it.
        if (matchOn && !chat_ && ReadChatState(watch_->Places().chatState).openByItself) ShowChat();
    }
    if (found.news) TraceChat("news-fresh");
    if (found.chat || found.news) ShowIndicators();
}

// Before StartUp creates the watch there is nothing to light, so the call returns at once.
void Shell::ShowIndicators() {
    if (!watch_) return;
    Menu->Indicators->SetLit(watch_->NewsFresh(), watch_->ChatUnread());
    // Scripts click the places they read here: only once the menu stands.
    if (!traceChat_ || !Menu->isVisible()) return;
    // Converts an indicator area's centre to screen coordinates in the "x y" form the script
    // reads.
    const auto centre = [this](const QRect& area) {
        const QPoint at = Menu->mapToGlobal(area.center());
        return std::to_string(at.x()) + " " + std::to_string(at.y());
    };
    TraceChat(std::string("indicators news=") + (watch_->NewsFresh() ? "1" : "0") +
              " chat=" + (watch_->ChatUnread() ? "1" : "0") + " at " +
              centre(Menu->Indicators->NewsArea()) + " " + centre(Menu->Indicators->ChatArea()));
}

// Only one chat window exists at a time: a second request brings the open one to the front. The
// window deletes itself on close, and its finished signal tells the watch and redraws the lamps.
void Shell::ShowChat() {
    if (!settings_.CtGamesOpen) {
        TraceChat("chat-unavailable");
        ShowNotice(Tr(W::ChatUnavailable));
        return;
    }
    if (chat_) {
        chat_->raise();
        chat_->activateWindow();
        return;
    }
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    // Opening writes the state file, so a deleted one is back with its defaults at once.
    const std::string stateFile = ParentFolder() + kChatStateFileName;
    // Writing back what was just read restores a missing file with the defaults that ReadChatState
    // returns.
    WriteChatState(stateFile, ReadChatState(stateFile));
    ShowIndicators();
    chat_ = new TFormChat(settings_, SharedWebClient(), stateFile, &table_);
    chat_->setAttribute(Qt::WA_DeleteOnClose);
    // The passport dialog is modal over the chat window, not over the table.
    chat_->OnPassport = [this] {
        TFormServerInfo passport(settings_, chat_);
        passport.exec();
    };
    connect(chat_, &QDialog::finished, this, [this] {
        if (watch_) watch_->ChatClosed();
        ShowIndicators();
    });
    chat_->show();
    // The centre of the chat's edit field is traced so a script can click into it.
    if (traceChat_) {
        const QPoint edit = chat_->Edit1->mapToGlobal(chat_->Edit1->rect().center());
        TraceChat("chat-window " + std::to_string(edit.x()) + " " + std::to_string(edit.y()));
    }
}

TFormChat* Shell::OpenChat() const {
    return chat_;
}

// The news is marked opened before the browser starts, so the lamp goes out even if the page never
// loads.
void Shell::ShowNews() {
    if (!watch_) return;
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    watch_->NewsOpened();
    ShowIndicators();
    TraceChat("news-opened");
    QDesktopServices::openUrl(
        QUrl(QString::fromStdString(RouteAddress(BuiltInAddress(kBuiltInNewsPage)))));
}

void Shell::TraceChat(const std::string& line) {
    if (!traceChat_) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

Shell::~Shell() = default;

// The station list lies on the club server, beside the downloads of the optional libraries.
std::string StationListAddress() {
    return DownloadAddress(kStationListFile);
}

// The radio controller is created once and reused when the station list option changes; the
// station list download returns nothing on a failed reply.
void Shell::LoadRadio() {
    if (!radio_) radio_ = std::make_unique<RadioController>(ParentFolder());
    const bool logos = static_cast<bool>(OpenPack(QString::fromLatin1(kRadioLogoPack)));
    radio_->LoadRadio(logos, settings_.RadioListFromServer, []() -> std::optional<std::string> {
        const WebReply reply = SharedWebClient().Get(StationListAddress());
        if (!reply.ok()) return std::nullopt;
        return reply.body;
    });
    Menu->SetRadio(radio_.get());
    Menu->OnRadioDialog = [this] {
        // The logo pack is opened again for each dialog; without it every logo lookup returns an
        // empty image.
        std::shared_ptr<ResourcePack> logos = OpenPack(QString::fromLatin1(kRadioLogoPack));
        TFormRadio dialog(
            settings_, *radio_,
            [logos](const QString& name) { return logos ? logos->Picture(name) : QImage(); },
            &table_);
        dialog.exec();
    };
    // The notice names both the station list file and the logo pack, with ".dll" added to the
    // pack's name.
    Menu->OnRadioUnavailable = [] {
        ShowNotice(WordText(W::CantFind) + QString::fromLatin1(kStationListFile) +
                   QStringLiteral(" + ") + QString::fromLatin1(kRadioLogoPack) +
                   QStringLiteral(".dll"));
    };
}

// The music folder is built from the origin of the built-in tables address; the playlist page is
// fetched from it, and the previous buttons are deleted before new ones are made with a fresh
// random seed.
void Shell::LoadPlaylist() {
    const std::string folder = RouteAddress(AddressOrigin(BuiltInAddress(kBuiltInTablesPath)) +
                                            std::string(services::kMusicFolder));
    const WebReply reply = SharedWebClient().Get(folder + std::string(services::kPlaylistPage));
    // Not reachable: no songs, and the buttons never show.
    std::vector<Song> songs = reply.ok() ? ParsePlaylist(reply.body, folder) : std::vector<Song>{};
    delete music_;
    music_ = new TMusicButtons(std::move(songs), &table_, std::random_device{}());
}

// No screen, or window mode 2, leaves the window where it is. For example, on a 1920-pixel-wide
// screen with a 1000-pixel window, the left edge moves to the screen's left plus 460.
void Shell::CentreWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || settings_.WindowMode == 2) return;
    const QRect s = screen->geometry();
    table_.move(s.left() + static_cast<int>(std::lround((s.width() - table_.width()) / 2.0)),
                s.top() + static_cast<int>(std::lround((s.height() - table_.height()) / 2.0)));
}

// introShown_ makes a second call do nothing; the radio and chat menu items are enabled only once
// the intro has ended.
void Shell::EndIntro(bool centre) {
    if (!introShown_) return;
    introShown_ = false;
    Intro->StopIntro();
    Intro->hide();
    table_.ApplyWindowMode();
    if (centre) CentreWindow();
    table_.MRadio->setEnabled(true);
    table_.MChat->setEnabled(true);
    DrawMenu();
}

// The OnAccountWindow hook replaces the account dialog when set; either way the menu is redrawn
// afterwards, since the login state may have changed.
void Shell::ShowAccount(bool fromFifthSlot) {
    if (OnAccountWindow) {
        OnAccountWindow(fromFifthSlot);
    } else {
        TFAcc1 account(settings_, Account(), SharedWebClient(), fromFifthSlot, &table_);
        account.exec();
    }
    DrawMenu(); // the lamp, and the fifth row when it stands for the account
}

// Nothing is drawn while the intro shows. The club file is reread on every draw, and the account's
// row replaces the last row only in the shown copy, so club_ keeps the club's own row.
void Shell::DrawMenu() {
    if (introShown_) return;
    ReloadClub();
    MusicPlayer::Instance().SetRestartAllowed(true);
    Menu->SetAccountState(Account().state);
    ClubLines shown = club_;
    if (AccountOnFifthSlot()) {
        const TVelGame& g = Account().game;
        shown[kMemberRows - 1] = MemberRow(Account().user.Nick, g.Rating, static_cast<int>(g.Kon),
                                           static_cast<int>(g.Score), std::string(5, ' '));
    }
    Menu->DrawMenuScreen(table_.Scale(), shown);
    ShowIndicators();
    if (music_) music_->Place(table_.size(), table_.Scale().CardScaleAtLeast(15), introShown_);
    Menu->SetRunning(true);
    // Traces each member button's text in brackets, one line per menu draw.
    if (traceMenu_) {
        QString line = QStringLiteral("menu:");
        for (int i = 0; i < kMemberRows; ++i)
            line += QStringLiteral(" [") + Menu->Button[i]->text() + u']';
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
    Menu->setFocus();
}

void Shell::MenuShown() {
    // Leaving a match, however it ended, closes the duel's connection: the peer sees it go.
    duel_.Close();
    // The duel is closed before the redraw, whatever way the match ended.
    DrawMenu();
}

// The last slot starts the rated match only while the account owns it. Slots 1 to kMemberRows read
// their row first, so slot 3 uses club_[2]; any other slot number opens the dialog with an empty
// row.
void Shell::MemberClick(int slot) {
    if (slot == kMemberRows && AccountOnFifthSlot()) {
        PlaySoundEffect(QStringLiteral("WOpenFo"), false);
        StartAccountMatch();
        return;
    }
    std::string row;
    if (slot >= 1 && slot <= kMemberRows) {
        row = club_[static_cast<std::size_t>(slot - 1)];
        if (!LoadMember(club_, slot)) return; // an empty slot does nothing
    }
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    TFormPassword dialog(settings_, slot, row, &table_);
    dialog.Duel = &duel_;
    dialog.HelpFolder = QString::fromStdString(ProgramFolder());
    // The external address as the club's address service sees this machine; empty on failure.
    const std::string addressService = RouteAddress(BuiltInAddress(kBuiltInAddressService));
    dialog.ExternalAddressSite = QString::fromStdString(AddressOrigin(addressService));
    dialog.ExternalAddress = [addressService] {
        const WebReply reply = SharedWebClient().Get(addressService);
        return reply.ok() ? QString::fromUtf8(reply.body).trimmed() : QString();
    };
    dialog.exec();
    if (dialog.StartFlag()) StartMatchFor(dialog.Player());
}

// MatchNo counts the match being started, so a player with 19 games plays match 20; the rating is
// rounded, so 1523.6 becomes 1524. Without a paired duel the opponent is the computer.
void Shell::StartMatchFor(const ChosenPlayer& player) {
    SetCurrentPlayer(player);
    MusicPlayer::Instance().SetRestartAllowed(false); // the song ends on its own during play
    Menu->SetRunning(false);
    Menu->hide();
    SetLanguage(settings_.Language);
    MatchPlayer mp;
    mp.MatchNo = player.games + 1;
    mp.RunningScore = player.score;
    mp.Rating = static_cast<int>(std::lround(player.rating));
    tracedDeal_ = 0;
    if (duel_.CurrentPhase() != DuelSession::Phase::kPaired) {
        table_.SetOpponentName(QStringLiteral("PC"));
        table_.Controller().StartMatch(MatchMode::kComputer, MatchRulesOf(settings_), mp);
        return;
    }
    table_.SetOpponentName(Utf8Text(PeerTextForDisplay(duel_.OpponentName(), true)));
    Trace("paired " + PeerTextForDisplay(duel_.OpponentName(), true));
    // The guest starts its controller before telling the session the match has started; the host
    // does the same two calls in the other order.
    if (duel_.Role() == DuelRole::kGuest) {
        // The guest's match waits for the host's first deal, which carries the rules.
        table_.Controller().StartMatch(MatchMode::kDuelGuest, MatchRulesOf(settings_), mp);
        duel_.MatchStarted();
    } else {
        duel_.MatchStarted();
        table_.Controller().StartMatch(MatchMode::kDuelHost, MatchRulesOf(settings_), mp);
    }
}

// The name is converted to cp1251, cut to 20 characters and padded with spaces, so "Ann" becomes
// "Ann" followed by 17 spaces. Only hosting can fail here; joining reports no failure. The wait
// for the pair is posted to the event loop, so this call returns first.
bool Shell::ScriptedDuel(bool host, const QHostAddress& address, quint16 port,
                             const std::string& name) {
    ChosenPlayer p;
    p.name = Utf8ToCp1251(name).substr(0, 20);
    p.name.resize(20, ' ');
    p.password = "     ";
    settings_.PlayerName = Utf8ToCp1251(name);
    duel_.SetOwnName(p.name);
    if (host) {
        if (!duel_.Host(address, port)) return false;
        Trace("listening " + std::to_string(duel_.ListeningPort()));
    } else {
        duel_.Join(address, port);
        Trace("connecting " + address.toString().toStdString() + ":" + std::to_string(port));
    }
    QTimer::singleShot(0, this, [this, p] { WaitForPair(p); });
    return true;
}

void Shell::WaitForPair(ChosenPlayer player) {
    TFormWait wait(settings_, duel_, &table_);
    wait.OnStatusShown = [this](QString text) {
        // A multi-line status is flattened so that each status takes one trace line.
        Trace("status " + text.replace(u'\n', u' ').toStdString()); // one line a status
    };
    Trace("status " + wait.LabelStatus->text().toStdString());
    wait.exec();
    if (wait.StartFlag()) StartMatchFor(player);
}

void Shell::DealPanelDrawn() {
    // The panel may be drawn many times in one deal; the deal number is traced only once, when it
    // changes.
    if (table_.S().DealNo == tracedDeal_) return;
    tracedDeal_ = table_.S().DealNo;
    // Scripts wait for a deal before they click into it.
    if (traceMenu_ || (traceDuel_ && IsDuel(table_.S().Mode))) {
        std::printf("deal %d\n", tracedDeal_);
        std::fflush(stdout);
    }
}

void Shell::Trace(const std::string& line) {
    if (!traceDuel_) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The peer's connection is gone, after everything it sent has been played.
void Shell::PeerLost() {
    Trace("peer lost");
    table_.ConnectionLost();
    // The player's answer to the question whether to leave comes first: a "Yes" leaves anyway,
    // a "No" learns of the loss after it, never with a second box over the question.
    if (table_.AskingToLeave()) {
        // LeaveAnswered picks this up once the player has answered the leave question.
        peerLostWhileAsking_ = true;
        return;
    }
    if (!table_.Controller().PeerLost()) return; // the match had ended: it is recorded as usual
    table_.PlaySound("WWrongs");
    const QString who = WordText(duel_.Role() == DuelRole::kHost ? W::Client : W::Server);
    const QString text =
        who + u' ' + WordText(W::HasInterruptedGame) + u'\n' + WordText(W::PressOkForMenu);
    Trace("message " + QString(text).replace(u'\n', u' ').toStdString());
    ErrorBox(text);
    // Back to the menu with nothing recorded; the member keeps his club row.
    player_.reset();
    table_.Controller().LeaveInterrupted();
}

// std::exchange clears the flag in every case. Only a "No" to a question asked after the loss
// re-runs PeerLost, posted so that it runs after the question has closed.
void Shell::LeaveAnswered(bool leave) {
    if (!std::exchange(peerLostWhileAsking_, false) || leave) return;
    QTimer::singleShot(0, this, [this] { PeerLost(); });
}

void Shell::MoveClockTo(int player) {
    tournament_->MoveClockTo(player);
}

void Shell::DealEnded() {
    if (IsOnline(table_.S().Mode)) tournament_->DealEnded();
}

// Online tables, rated account matches and club or duel matches end along three separate routes;
// only the last writes the club file.
void Shell::FinishMatch(const MatchSummary& summary) {
    const int result = summary.MatchScore[2];
    if (IsOnline(summary.Mode)) {
        // The table server records the match; the club files never see it, the history does.
        PlaySoundEffect(result >= 0 ? QStringLiteral("WKoGood") : QStringLiteral("WKoBads"), false);
        ReportMatch(summary, false);
        MatchEnd end;
        end.result = result;
        end.kind = HistoryKind::kTourney;
        end.playerName = Utf8ToCp1251(table_.OwnName().toStdString());
        end.opponentName = Utf8ToCp1251(table_.OpponentName().toStdString());
        end.rating = Account().game.Rating;
        end.programFolder = ProgramFolder();
        if (!ProcessMatchEnd(end, LocalNow()).history.message.empty())
            ErrorBox(WordText(W::CantSaveHistory));
        tournament_->MatchFinished();
        return;
    }
    if (IsDuel(summary.Mode))
        Trace("match score1=" + std::to_string(summary.MatchScore[1]) +
              " score2=" + std::to_string(result));
    if (rated_) {
        FinishAccountMatch(summary);
        return;
    }
    // games + 1 is this match's number, as in StartMatchFor, so the statistics learn whether it
    // closes a cycle.
    ReportMatch(summary, player_ && (player_->games + 1) % rating::kCycleMatches == 0);
    // Without a chosen player only the end sound plays; nothing is written to the club or the
    // history.
    if (!player_) {
        Sfx(MatchEndSound(result, false), false);
        return;
    }
    const ChosenPlayer p = *player_;
    // player_ is cleared before the files are written, so ScoreSheetNow and AbandonMatch see no
    // player after this point.
    player_.reset();
    MatchEnd end;
    end.result = result;
    end.playerName = p.name;
    if (IsDuel(summary.Mode)) {
        end.kind = HistoryKind::kDuel;
        end.opponentName = duel_.OpponentName();
    }
    end.member = ClubMember{p.name, p.password, p.games, p.score, p.rating};
    end.position = p.position;
    end.clubFile = ClubPath();
    end.programFolder = ProgramFolder();
    end.dealRecord = table_.DealRecordFile();
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalNow());
    Sfx(out.sound, false);
    // A club file already reported broken at startup gets no second write error.
    if (out.clubWriteFailed && !broken_) ErrorBox(WordText(W::DiskWriteError));
    if (!out.history.message.empty()) ErrorBox(WordText(W::CantSaveHistory));
    // The world list entry is offered only after a cycle finished against the computer.
    if (out.club && out.club->cycleComplete)
        EndOfCycle({.place = out.club->place,
                    .cycleScore = out.club->cycleScore,
                    .accountState = Account().state,
                    .multiplayer = settings_.MultiplayerMode},
                   summary.Mode == MatchMode::kComputer);
}

// An OnEndOfCycle hook replaces both dialogs; without it the world list entry follows the
// end-of-game form only when offered.
void Shell::EndOfCycle(const EndOfGameInputs& inputs, bool offerWorldList) {
    if (OnEndOfCycle) {
        OnEndOfCycle(inputs, offerWorldList);
        return;
    }
    ShowEndOfGame(settings_, inputs, &table_);
    if (!offerWorldList) return;
    TFormServerWrite entry(settings_, SharedWebClient(), inputs.cycleScore, &table_);
    entry.exec();
}

// Without a current player the "before" fields keep their defaults; the account fields are filled
// in every case.
ScoreSheetInputs Shell::ScoreSheetNow(const ScoreSheetInfo& info) const {
    ScoreSheetInputs in;
    in.matchNo = info.MatchNo;
    in.points = table_.S().MatchScore[2];
    if (player_) {
        in.cycleScoreBefore = player_->score;
        in.ratingBefore = player_->rating;
        in.gamesBefore = player_->games;
    }
    const AccountSession& account = Account();
    in.playingRating = account.state == AccountState::PlayingRating;
    in.accountCycleMatches = account.game.KonL;
    in.accountRating = account.game.Rating;
    in.tournamentTable = info.OnlineTable;
    return in;
}

void Shell::ShowScoreSheet(const ScoreSheetInfo& info) {
    const ScoreSheetInputs in = ScoreSheetNow(info);
    const QString name = player_ ? Cp1251Text(player_->name).trimmed() : QString();
    TFormCount sheet(settings_, FillCount(in), name,
                     {Account().state, settings_.MultiplayerMode, in.tournamentTable}, &table_);
    sheet.exec();
}

// Match modes map one to one onto the statistics sides; Computer is the starting value.
void Shell::ReportMatch(const MatchSummary& summary, bool completedCycle) {
    MatchSide side = MatchSide::Computer;
    switch (summary.Mode) {
    case MatchMode::kComputer:
        break;
    case MatchMode::kDuelHost:
        side = MatchSide::DuelHost;
        break;
    case MatchMode::kDuelGuest:
        side = MatchSide::DuelGuest;
        break;
    case MatchMode::kOnlineSeat1:
        side = MatchSide::TableSeat1;
        break;
    case MatchMode::kOnlineSeat2:
        side = MatchSide::TableSeat2;
        break;
    }
    // The duel plays one match per connection: the match count setting is 1.
    AddMatchStatistics(SharedWebClient(), settings_.StatsUrl,
                       StatisticsOfMatch(side, summary.MatchScore[2], completedCycle, 1));
}

// Lists 6 and 7 are always open; lower numbers need WtGamesOpen. A missing club file is passed on
// as empty lines.
void Shell::ShowWorldTopTen(int list) {
    // The club's own lists (6 and 7) need no service.
    if (list < 6 && !settings_.WtGamesOpen) {
        ShowNotice(Tr(W::WorldTopTenUnavailable));
        return;
    }
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    const std::string folder = ProgramFolder();
    const auto local = ReadClubFile(folder + kClubFileName);
    const auto net = ReadClubFile(folder + kNetClubFileName);
    TFormServerRead dialog(settings_, SharedWebClient(), local.value_or(ClubLines{}),
                           net.value_or(ClubLines{}), list, &table_);
    // The passport may change in the dialog; it is kept with the settings.
    const auto passport = [this] {
        return std::make_tuple(settings_.WorldNick, settings_.City, settings_.Sex,
                               settings_.CountryCode);
    };
    const auto before = passport();
    dialog.exec();
    // Settings are saved only when a passport field has changed and the club files passed their
    // checks.
    if (passport() != before && !broken_)
        SaveSettings(settings_, std::filesystem::path(ProgramFolder()) / kSettingsFileName);
}

// The settings are saved only when the like flag changed in the dialog.
void Shell::ShowWorldStats() {
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    const bool liked = settings_.LikeSent;
    TFStat dialog(settings_, SharedWebClient(), &table_);
    dialog.exec();
    if (settings_.LikeSent != liked && !broken_)
        SaveSettings(settings_, std::filesystem::path(ProgramFolder()) / kSettingsFileName);
}

// Online tables go to the tournament and rated matches to the account code; a club member is
// removed by his position, and a write failure is reported unless broken_ is set.
void Shell::AbandonMatch(const MatchSummary& summary) {
    // Leaving a table closes its connection: the table server counts it as leaving the match.
    if (IsOnline(summary.Mode)) {
        tournament_->MatchAbandoned();
        return;
    }
    if (rated_) {
        AbandonAccountMatch();
        return;
    }
    // A member who leaves a match disappears from the club.
    if (!player_) return;
    const int position = player_->position;
    player_.reset();
    // Positions outside 1 to kMemberRows remove nothing.
    if (position >= 1 && position <= kMemberRows &&
        !RemoveMember(std::filesystem::path(ClubPath()), position) && !broken_)
        ErrorBox(WordText(W::DiskWriteError));
}

// The page last shown is reopened the next time the dialog opens; the level file is offered only
// when the club files passed their checks.
void Shell::ShowOptions() {
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    TFormOptions dialog(settings_, &table_);
    if (!broken_) dialog.LevelFile = LevelPath();
    dialog.OnEffect = [this](OptionEffect e) { ApplyOption(e); };
    dialog.SetPage(optionsPage_);
    dialog.exec();
    optionsPage_ = dialog.Page();
}

// Each option effect redoes only the parts of the window it touches; cursor and computer changes
// need no menu redraw.
void Shell::ApplyOption(OptionEffect effect) {
    switch (effect) {
    case OptionEffect::Language:
        SetLanguage(settings_.Language);
        table_.ApplyLanguage();
        DrawMenu();
        break;
    case OptionEffect::WindowSize:
    case OptionEffect::Background:
        table_.ApplyWindowMode();
        CentreWindow();
        DrawMenu();
        break;
    case OptionEffect::Multiplayer:
    case OptionEffect::Buttons:
    case OptionEffect::Fonts:
    case OptionEffect::Animation:
        // The music switch is applied again after these effects, then the menu is redrawn.
        MusicPlayer::Instance().SetMusicOn(settings_.MusicOn);
        DrawMenu();
        break;
    case OptionEffect::Cursors:
        table_.ApplyCursors();
        break;
    case OptionEffect::Cards:
        // The window's picture store reloads the deck and the backs for the next match.
        table_.ApplyWindowMode();
        DrawMenu();
        break;
    case OptionEffect::Computer:
        ApplyComputerLevel();
        break;
    case OptionEffect::RadioList:
        // The station chosen so far stays when the other list has it.
        if (radio_) radio_->Save();
        LoadRadio();
        DrawMenu();
        break;
    }
}

// The level is read again from its file and given to the table's hints, then to the
// OnComputerLevel hook when one is set.
void Shell::ApplyComputerLevel() {
    const ComputerLevel level = ReadComputerLevel(LevelPath());
    table_.SetHintLevel(level);
    if (OnComputerLevel) OnComputerLevel(level);
}

void Shell::ShowTopTen() {
    // The purple design shows the club's list among the world lists instead.
    if (settings_.AuxWindowCustom) {
        // The multiplayer club's list is world list 7, the local club's is 6.
        ShowWorldTopTen(settings_.MultiplayerMode ? 7 : 6);
        return;
    }
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    // The club file is reread so that the list shows the rows as they are on disk now.
    ReloadClub();
    TFormTopTen dialog(settings_, club_, &table_);
    dialog.exec();
}

// The music and the radio stream are stopped and the radio's choice is saved when the window
// closes.
void Shell::Closed() {
    MusicPlayer::Instance().Shutdown();
    if (radio_) {
        radio_->Stream().Stop();
        radio_->Save(); // a file that cannot be written is skipped silently
    }
}

} // namespace zorvan
