#include "online/table_play.h"

#include "game/table_frames.h"

namespace zorvan {

TablePlay::TablePlay(MatchController& controller, TableConnection& connection)
    : controller_(controller), connection_(connection) {
    connection_.OnDeal = [this](std::string_view frame) { Deal(frame); };
    connection_.OnStep = [this](std::string_view frame) { controller_.ReceiveStep(frame); };
    connection_.OnChat = [this](std::string_view text, int seat) {
        if (OnChat) OnChat(text, seat);
    };
    connection_.OnEnd = [this](TableEnd what) { End(what); };
    connection_.OnLost = [this] { Lost(); };
    connection_.OnCut = [this] {
        // Once the match is played out here the table closes the connection: that is its end.
        if (started_ && controller_.InMatch() && controller_.State().MatchOver) {
            connection_.Finish();
            End(TableEnd::kMatchEnded);
            return;
        }
        if (OnCut) OnCut();
    };
    connection_.OnBack = [this](int clockSeconds) {
        clock_.Limit(clockSeconds);
        if (OnBack) OnBack();
    };
    connection_.OnReplay = [this](bool replaying) { controller_.SetReplaying(replaying); };
    connection_.OnOwnStep = [this](std::string_view step) { controller_.ReplayOwnStep(step); };
    connection_.OnAway = [this](int, int seconds) {
        if (OnOpponentAway) OnOpponentAway(seconds);
    };
    connection_.OnReturn = [this](int) {
        if (OnOpponentBack) OnOpponentBack();
    };
}

void TablePlay::Seated(int table, int seat, const MatchPlayer& player) {
    table_ = table;
    seat_ = seat;
    player_ = player;
    started_ = false;
    clock_.Restart(0);
}

void TablePlay::Deal(std::string_view frame) {
    const bool first = !started_;
    if (first) {
        controller_.StartMatch(seat_ == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2,
                               TableRules(table_), player_);
        started_ = true;
    }
    // The server is ours; a deal that does not read means the two sides no longer agree.
    if (!controller_.ReceiveDeal(frame)) {
        connection_.Close();
        Lost();
        return;
    }
    if (OnDeal) OnDeal(first);
}

void TablePlay::End(TableEnd what) {
    clock_.Restart(0);
    if (what == TableEnd::kMatchEnded) {
        // The last deal may still wait for its scoring on this side: it counts before the end.
        controller_.PeerLost();
        controller_.BreakOff(false);
    } else {
        connection_.Finish();
        controller_.BreakOff(true);
    }
    if (OnEnd) OnEnd(what);
}

void TablePlay::Lost() {
    // The table records a match at its last trick, before that trick is relayed: a match played
    // out here is in the club whatever became of the connection.
    if (started_ && controller_.InMatch() && controller_.State().MatchOver) {
        End(TableEnd::kMatchEnded);
        return;
    }
    clock_.Restart(0);
    const bool running = started_ && controller_.InMatch() && !controller_.State().MatchOver;
    if (running) controller_.BreakOff(true);
    if (OnLost) OnLost(running);
}

void TablePlay::MoveClockTo(int player) {
    clock_.Restart(player);
    if (OnClock) OnClock({});
}

void TablePlay::DealEnded() {
    clock_.Restart(0);
    if (OnClock) OnClock({});
}

void TablePlay::MatchLeft() {
    clock_.Restart(0);
    connection_.Finish();
}

void TablePlay::Tick() {
    const MoveClock::Tick tick = clock_.OnTick();
    if (OnClock) OnClock(tick.Sound);
    if (!tick.OwnTimeUp) return;
    connection_.TimeOut();
    controller_.BreakOff(true);
    if (OnOwnTimeUp) OnOwnTimeUp();
}

} // namespace zorvan
