/*
 * Runs the online tournament on top of TablePlay and TableConnection. The constructor wires
 * TablePlay's callbacks to the handlers here, which drive the window's names, move timers, chat
 * and table notice. Open shows the modal tournament window and keeps `tour_` pointing at it only
 * while it runs, so the first deal can accept it and a break before the match can reach it. Each
 * deal starts the one-second clock and a seat read on the thread pool; the answer comes back
 * through the shared Mailbox and is dropped when its match number is no longer `match_`. Ended,
 * OwnTimeUp and Lost each stop the clock and end the chat before their notice.
 */
#include "app/tournament.h"

#include "app/form_tour_top10.h"
#include "duel/duel_reader.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "online/account_requests.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/form_acc.h"
#include "online/form_tour.h"
#include "online/table_requests.h"
#include "online/web_client.h"
#include "storage/cp1251.h"
#include "storage/folders.h"
#include "table/form1.h"

#include <QImage>
#include <QThreadPool>

#include <filesystem>
#include <mutex>

namespace zorvan {

// Where seat reads send their answers: to the tournament while it lives. The lock keeps the
// tournament from going between the look and the post; a post to a gone object is dropped.
struct Tournament::Mailbox {
    // Taken both by the destructor and by a finished seat read before it posts, so the two never
    // overlap.
    std::mutex lock;
    // Set to the tournament in its constructor and cleared in its destructor; a finished read
    // posts only while it is set.
    Tournament* owner = nullptr;
};

Tournament::Tournament(TForm1& window, Settings& settings)
    : QObject(&window), window_(window), settings_(settings),
      address_(BuiltInAddress(kBuiltInTablesPath)), play_(window.Controller(), connection_),
      mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->owner = this;
    // Each second TablePlay ticks; its clock callback then reaches Tick, which redraws the timers.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] { play_.Tick(); });
    play_.OnDeal = [this](bool first) { DealArrived(first); };
    play_.OnChat = [this](std::string_view text, int seat) {
        const QString shown = QString::fromStdString(PeerTextForDisplay(text, false));
        if (Trace) Trace("chat " + std::to_string(seat) + " " + shown.toStdString());
        // The colour is the sender's seat as the server names it, not ours.
        window_.ShowPeerChat(shown, seat);
    };
    play_.OnEnd = [this](TableEnd what) { Ended(what); };
    play_.OnOwnTimeUp = [this] { OwnTimeUp(); };
    play_.OnLost = [this](bool running) { Lost(running); };
    play_.OnClock = [this](std::string_view sound) { Tick(sound); };
    // ShowAway counts the table's hold down from this moment, e.g. 30 seconds becomes a 30000 ms
    // budget.
    play_.OnOpponentAway = [this](int seconds) {
        opponentAway_.start();
        opponentHoldMs_ = seconds * 1000;
        ShowAway();
    };
    play_.OnOpponentBack = [this] {
        opponentAway_.invalidate();
        ShowAway();
    };
    play_.OnCut = [this] { ShowAway(); };
    play_.OnBack = [this] { ShowAway(); };
    // A default that does nothing, so the handlers can call Notice without a check; the owner
    // replaces it.
    Notice = [](const QString&, const QString&) {};
    // Plate 1 is the opponent and any other plate the own player; the picture comes from the file
    // SeatPicturePath gives for the name in the History folder, or is null when no file is given.
    window_.PlayerPicture = [this](int plate) {
        const QString nick = plate == 1 ? window_.OpponentName() : window_.OwnName();
        // The name is converted to the club's code page, as SavePicture names its files by the
        // club's nicks.
        const auto file = SeatPicturePath(HistoryFolder(), Utf8ToCp1251(nick.toStdString()));
        return file ? QImage(QString::fromStdString(file->string())) : QImage();
    };
}

std::filesystem::path Tournament::HistoryFolder() {
    return std::filesystem::path(ProgramFolder()) / "History";
}

bool Tournament::AtTable() const {
    return play_.MatchStarted() && window_.Controller().InMatch();
}

void Tournament::Open() {
    if (!Account().LoggedIn()) {
        Notice(Tr(W::LogInToAccount), Tr(W::WorldOnlineTournament));
        return;
    }
    // The window and its callbacks live on the stack only for the call, which returns when the
    // window closes.
    TFTour tour(settings_, Account(), SharedWebClient(), address_, connection_, play_, &window_);
    tour.message = [this](const QString& text) { Notice(text, Tr(W::WorldOnlineTournament)); };
    tour.sound = [this](const char* sound) { window_.PlaySound(sound); };
    tour.traced = Trace;
    // `tour` is captured by reference, so this callback is valid only while `exec` below runs.
    tour.topTen = [this, &tour](const TVelClient& own) {
        window_.PlaySound("WOpenFo");
        TFormTourTop10 top(settings_, SharedWebClient(), address_, own, &tour);
        top.exec();
    };
    // `tour_` is set just for the modal run; DealArrived and Lost test it for null.
    tour_ = &tour;
    tour.exec();
    tour_ = nullptr;
}

Tournament::~Tournament() {
    const std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->owner = nullptr;
}

void Tournament::DealArrived(bool first) {
    if (first) {
        // A new match number makes any seat read of the previous match stale; accepting closes the
        // tournament window so the table can show.
        ++match_;
        if (tour_) tour_->accept();
        if (MatchStarts) MatchStarts();
        window_.SetChatEnabled(true);
    }
    // Restarted every deal, so the one-second tick begins again with each deal.
    clock_.start();
    ReadSeats(first);
}

// Off the window's thread: with a slow club the deal and its move clock would otherwise wait for
// the names (two reads a deal, four on the first).
void Tournament::ReadSeats(bool first) {
    // The match, deal and first flag are copied now, as the reply can arrive after either has
    // moved on.
    SeatsRead asked;
    asked.match = match_;
    asked.deal = window_.Controller().State().DealNo;
    asked.first = first;
    // The task captures copies only; the shared mailbox stays alive after the tournament is gone.
    QThreadPool::globalInstance()->start(
        [asked, box = mailbox_, address = address_, table = play_.Table()]() mutable {
            // A client of its own: the window's requests do not queue behind these.
            WebClient web;
            // Seats 1 and 2 go into entries 0 and 1; a failed read leaves its entry empty.
            for (int seat = 1; seat <= 2; ++seat)
                asked.seats[seat - 1] = ReadSeat(web, address, table, seat);
            // Pictures are fetched on the first deal only, and only for seats SeatPicturePath
            // gives a file for.
            if (asked.first)
                for (int i = 0; i < 2; ++i)
                    if (asked.seats[i] && SeatPicturePath(HistoryFolder(), asked.seats[i]->Nick))
                        asked.jpegs[i] = ReadPicture(web, asked.seats[i]->Nick);
            const std::lock_guard<std::mutex> hold(box->lock);
            if (Tournament* owner = box->owner)
                QMetaObject::invokeMethod(
                    owner, [owner, asked] { owner->ShowSeats(asked); }, Qt::QueuedConnection);
        });
}

void Tournament::ShowSeats(const SeatsRead& read) {
    if (read.match != match_) return; // that match is over
    // Our own seat decides which entry is the opponent: at seat 1 the opponent is entry 1,
    // otherwise entry 0.
    const auto& other = play_.Seat() == 1 ? read.seats[1] : read.seats[0];
    const auto& own = play_.Seat() == 1 ? read.seats[0] : read.seats[1];
    // A failed read keeps the opponent name already known; a missing own entry falls back to the
    // account's nick.
    if (other) opponent_ = Cp1251Text(other->Nick);
    window_.SetOpponentName(opponent_);
    const QString ownName = own ? Cp1251Text(own->Nick) : Cp1251Text(Account().user.Nick);
    window_.SetOwnName(ownName);
    window_.DrawNames();
    // The pictures are written on the window's thread, and only from the first deal's read.
    if (read.first)
        for (int i = 0; i < 2; ++i)
            if (read.seats[i]) SavePicture(*read.seats[i], read.jpegs[i]);
    if (Trace)
        Trace("table deal " + std::to_string(read.deal) + " " + ownName.toStdString() + " " +
              opponent_.toStdString());
}

void Tournament::SavePicture(const TVelClient& seat, const std::optional<std::string>& jpeg) {
    const std::filesystem::path folder = HistoryFolder();
    const auto file = SeatPicturePath(folder, seat.Nick);
    if (!file) return;
    // A player without a picture of his own is shown by sex, as in the account window.
    const QImage picture = AccountPicture(jpeg ? &*jpeg : nullptr, seat.Sex == "W" ? 'W' : 'M');
    if (picture.isNull()) return;
    std::error_code ec;
    // A folder that cannot be made is not reported; the save then fails without notice.
    std::filesystem::create_directories(folder, ec);
    picture.save(QString::fromStdString(file->string()), "BMP");
}

void Tournament::Ended(TableEnd what) {
    StopClock();
    window_.ConnectionLost(); // the chat is over
    // A normal end shows nothing here; any other end than the opponent leaving is taken as the
    // opponent's time running out, a win for us.
    if (what == TableEnd::kMatchEnded) return;
    const bool left = what == TableEnd::kOpponentLeft;
    window_.PlaySound(left ? "WWrongs" : "WKoGutX");
    const QString text = Tr(W::Player) + u' ' + opponent_ + u' ' +
                         (left ? Tr(W::InterruptedTheGame) : Tr(W::TimeIsUp));
    if (Trace) Trace("message " + Tr(W::YouWon).toStdString() + " " + text.toStdString());
    Notice(text, Tr(W::YouWon));
}

void Tournament::OwnTimeUp() {
    StopClock();
    window_.ConnectionLost();
    window_.PlaySound("WWrongs");
    if (Trace)
        Trace("message " + Tr(W::YouLose).toStdString() + " " + Tr(W::YourTimeIsUp).toStdString());
    Notice(Tr(W::YourTimeIsUp), Tr(W::YouLose));
}

void Tournament::Lost(bool matchRunning) {
    StopClock();
    window_.ConnectionLost();
    // Before the match nothing is shown here; only a running match gets the lost-connection
    // notice.
    if (!matchRunning) {
        // Before the match the tournament window deals with it within a second.
        if (tour_) tour_->ConnectionBroke();
        return;
    }
    if (Trace) Trace("message " + Tr(W::LostServerConnection).toStdString());
    Notice(Tr(W::LostServerConnection), Tr(W::WorldOnlineTournament));
}

void Tournament::MoveClockTo(int player) {
    play_.MoveClockTo(player);
}

void Tournament::DealEnded() {
    play_.DealEnded();
}

void Tournament::MatchFinished() {
    // Raising the match number drops seat reads still on their way.
    ++match_;
    StopClock();
    play_.MatchLeft();
    // The tournament window opens again once the menu is back.
    QTimer::singleShot(0, this, [this] { Open(); });
}

void Tournament::MatchAbandoned() {
    // As MatchFinished, but the tournament window does not open again.
    ++match_;
    StopClock();
    play_.MatchLeft();
}

void Tournament::Tick(std::string_view sound) {
    ShowAway();
    const MoveClock& c = play_.Clock();
    // Only the player whose clock runs gets seconds; -1 clears the other timer.
    for (int player = 1; player <= 2; ++player)
        window_.DrawMoveTimer(player, c.Player() == player ? c.Seconds() : -1);
    if (!sound.empty()) window_.PlaySound(sound);
}

// A cut connection, ours or the other seat's, with the seconds the table still holds the seat:
// the match is not over while it lasts.
void Tournament::ShowAway() {
    // Rounds up, so 1500 ms shows "2" and 1 ms shows "1".
    const auto seconds = [](int ms) { return QString::number((ms + 999) / 1000); };
    QString text;
    // Our own rejoining wins over the opponent being away; with neither, the text stays empty and
    // the notice is cleared.
    if (connection_.Rejoining())
        text = Tr(W::CueOwnAway).arg(seconds(connection_.HoldLeftMs()));
    else if (opponentAway_.isValid())
        text = Tr(W::CueAway)
                   .arg(opponent_,
                        seconds(std::max<int>(0, opponentHoldMs_ -
                                                     static_cast<int>(opponentAway_.elapsed()))));
    // Every second calls this, so an unchanged text is neither redrawn nor traced again.
    if (text == window_.TableNotice()) return;
    window_.ShowTableNotice(text);
    if (Trace) Trace("notice " + text.toStdString());
}

void Tournament::StopClock() {
    // Invalidating the away timer keeps later ShowAway calls from naming an opponent of a match
    // that is over.
    opponentAway_.invalidate();
    window_.ShowTableNotice({});
    clock_.stop();
    window_.DrawMoveTimer(1, -1);
    window_.DrawMoveTimer(2, -1);
}

} // namespace zorvan
