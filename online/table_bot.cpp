/*
 * Runs one windowless table player: the constructor wires the computer player into the match
 * controller, the controller into the table's play and its connection, and turns each table event
 * into a line for OnLine. Start logs in or registers, then TakeSeat reads the own rating and takes
 * the seat, connecting to the table. From then on the 1 ms act_ timer calls Act, which plays the
 * computer's card once the thinking time has passed. Every end passes through Done, which stops
 * all three timers once and reports a code: 0 played out, 3 ended otherwise, 4 a retaken seat
 * failed.
 */
#include "online/table_bot.h"

#include "game/bot_turn.h"
#include "game/ordering_dialog.h"
#include "online/table_requests.h"
#include "storage/cp1251.h"

#include <QThread>

namespace zorvan {
namespace {

constexpr int kSeatRetryMs = 500;
// How often a seat lost before its match began is taken again.
constexpr int kReseats = 20;

// Seat 1's total comes first either way: for seat 2 with score {x, 40, 55}, own is 55 and other
// 40, so the line reads "40 55".
std::string Seats(int seat, const std::array<int, 3>& score) {
    // The local player is player 2 on either seat.
    const int own = score[2], other = score[1];
    return seat == 1 ? std::to_string(own) + " " + std::to_string(other)
                     : std::to_string(other) + " " + std::to_string(own);
}

} // namespace

TableBot::TableBot(TableBotOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), computer_(options_.Seed), lower_(computer_),
      controller_(*this, *this, &lower_, options_.Seed), table_(controller_, connection_) {
    Record = false;
    AnimationOn = false;
    Source = &controller_.State();
    OnOrder = [this](OrderingDialog& dialog) {
        // The computer's chosen order is pressed first; if that button is closed, the loop below
        // presses buttons 1 to kButtons in turn until one is accepted, so the dialog is always
        // answered.
        const int option = lower_.ChooseGame(controller_.State(), {});
        // "Take tricks" sits on two buttons; the first one still open takes the order.
        if (!dialog.Press(option) && option == 7) dialog.Press(8);
        for (int k = 1; k <= OrderingDialog::kButtons && !dialog.Answered(); ++k)
            dialog.Press(k);
    };
    // Polled almost without pause; the delay before each decision comes from Thought, not from
    // this interval.
    act_.setInterval(1);
    connect(&act_, &QTimer::timeout, this, [this] { Act(); });
    connect(&timer_, &QTimer::timeout, this, [this] { controller_.TimerTick(); });
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] { table_.Tick(); });

    table_.OnChat = [this](std::string_view text, int seat) {
        Line("chat " + std::to_string(seat) + " " + std::string(text));
    };
    table_.OnEnd = [this](TableEnd what) {
        // The TableEnd value is its frame letter, so this reads "end e", "end a" or "end T"; only
        // a match the table ended normally is left to FinishMatch.
        Line(std::string("end ") + static_cast<char>(what));
        if (what != TableEnd::kMatchEnded) Done(3);
    };
    table_.OnOwnTimeUp = [this] {
        Line("end own-time");
        Done(3);
    };
    table_.OnCut = [this] { Line("cut"); };
    table_.OnBack = [this] { Line("back"); };
    table_.OnOpponentAway = [this](int seconds) { Line("away " + std::to_string(seconds)); };
    table_.OnOpponentBack = [this] { Line("returned"); };
    table_.OnLost = [this](bool running) {
        // Before the match began nothing is lost: the bot sits down again, as a person would (the
        // table's server may have gone, and another hosts the table now).
        if (!running && reseats_ < kReseats) {
            ++reseats_;
            Line("reseat");
            // The seat is taken again after 500 ms; each loss counts, and after kReseats tries, or
            // once the match runs, the loss ends the bot with 3.
            QTimer::singleShot(kSeatRetryMs, this, [this] {
                if (!TakeSeat()) Done(4);
            });
            return;
        }
        Line("end lost");
        Done(3);
    };
}

bool TableBot::Start() {
    account_.user.Nick = options_.Nick;
    account_.user.Pw = options_.Password;
    const std::string accounts = options_.Origin + "/accounts.php";
    if (options_.Register) {
        account_.user.City = "Moscow";
        account_.user.EMail = options_.Nick + "@mail.ru";
        // Registration must report Created; any other result, an existing nick included, stops the
        // start.
        if (CreateAccount(account_, web_, accounts, "01.01.2026") != RegisterResult::Created) {
            Line("failed register");
            return false;
        }
    } else if (!Login(account_, web_, accounts)) {
        Line("failed login");
        return false;
    }
    if (!TakeSeat()) return false;
    act_.start();
    return true;
}

bool TableBot::TakeSeat() {
    const std::string tables = options_.Origin + "/tables.php";
    const auto figures = ReadOwnRating(web_, tables, options_.Nick);
    if (!figures) {
        Line("failed rating");
        return false;
    }
    TVelClient own;
    own.Nick = options_.Nick;
    own.Score = figures->Score;
    own.Kon = figures->Kon;
    own.Rating = figures->Rating;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const auto info = ReadTables(web_, tables);
        const bool seat1Taken = info && !info->Tables[options_.Table].Seat1.Empty();
        if (info && (options_.Seat == 1 || seat1Taken)) {
            const SeatReply reply = SetSeat(web_, tables, account_.user, options_.Table,
                                            options_.Seat, SeatAction::kTake, own);
            if (reply.Result == SeatReply::kDone) {
                // The table learns the next match number from the record: with Kon 4 the match
                // played is number 5.
                table_.Seated(options_.Table, options_.Seat,
                              {.MatchNo = static_cast<int>(figures->Kon) + 1,
                               .RunningScore = static_cast<int>(figures->Score),
                               .Rating = static_cast<int>(figures->Rating)});
                // Kept for the connection's rejoin tries, so a table moved to another club server
                // is found through the table service.
                connection_.Locate = [this, tables](std::string& host, int& port) {
                    return LocateTable(web_, tables, options_.Table, host, port);
                };
                const TVelTable& table = info->Tables[options_.Table];
                connection_.Connect(table.IP, static_cast<int>(table.Port), options_.Seat,
                                    reply.Token);
                Line("seated " + std::to_string(options_.Table) + " " +
                     std::to_string(options_.Seat));
                return true;
            }
            if (options_.Seat == 1) {
                Line(reply.Result == SeatReply::kTaken ? "failed taken" : "failed refused");
                return false;
            }
        }
        // Covers seat 2 waiting for seat 1 and any seat whose table read kept failing; the thread
        // sleeps between reads.
        if (waited.elapsed() > options_.SeatWaitMs) {
            Line("failed no-seat");
            return false;
        }
        QThread::msleep(kSeatRetryMs);
    }
}

// A person takes a moment; the computer may be told to as well.
bool TableBot::Thought() {
    // The wait starts at the first call of each turn; with ThinkMs 0 the first call already
    // passes. Invalidating makes the next decision wait afresh.
    if (!sinceTurn_.isValid()) sinceTurn_.start();
    if (sinceTurn_.elapsed() < options_.ThinkMs) return false;
    sinceTurn_.invalidate();
    return true;
}

void TableBot::Act() {
    // While the table replays own steps of a restarted program, nothing of the own side may act.
    if (done_ || !controller_.InMatch() || connection_.Replaying()) return;
    const auto card = PressNext(
        controller_, [this] { return Thought(); },
        [this](const MatchState& s) { return lower_.ChooseCard(s, {}).Slot; });
    if (card) Line("card " + Cp1251ToUtf8(card->Code()));
}

void TableBot::Done(int code) {
    // Several hooks can end the match; only the first call stops the timers and reports its code.
    if (done_) return;
    done_ = true;
    act_.stop();
    clock_.stop();
    timer_.stop();
    if (OnDone) OnDone(code);
}

void TableBot::DrawDealPanel() {
    const int deal = controller_.State().DealNo;
    // Called again within a deal; only a new deal number logs a line and starts the table's
    // one-second clock.
    if (deal == shownDeal_) return;
    shownDeal_ = deal;
    clock_.start();
    Line("deal " + std::to_string(deal));
}

void TableBot::SetTimer(int intervalMs, bool running) {
    timer_.setInterval(intervalMs);
    if (running)
        timer_.start();
    else
        timer_.stop();
}

void TableBot::SendToPeer(std::string_view cp1251) {
    connection_.Send(cp1251);
}

void TableBot::MoveClockTo(int player) {
    table_.MoveClockTo(player);
}

void TableBot::DealEnded() {
    table_.DealEnded();
}

void TableBot::FinishMatch(const MatchSummary& summary) {
    Line("totals " + Seats(options_.Seat, summary.MatchScore));
    table_.MatchLeft();
    // Done runs on a later turn of the event loop, after the controller has returned from this
    // call.
    QTimer::singleShot(0, this, [this] { Done(0); });
}

void TableBot::AbandonMatch(const MatchSummary&) {
    QTimer::singleShot(0, this, [this] { Done(3); });
}

} // namespace zorvan
