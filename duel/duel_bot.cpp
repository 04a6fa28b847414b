/*
 * Runs one side of a networked duel with no human at the keys: it hosts or joins a session, starts
 * the match once paired, hands received steps and deals to the controller, and plays each of its
 * turns with the lowest legal slot. It passes itself twice to the controller and reports progress
 * as text lines such as "status", "paired", "deal", "chat" and "match". Done stops both timers,
 * closes the session and reports an exit code: 0 after a finished match, 3 after an abandoned or
 * interrupted one.
 */
#include "duel/duel_bot.h"

#include "game/bot_turn.h"
#include "storage/cp1251.h"
#include "storage/words.h"

#include <QEventLoop>

namespace zorvan {
namespace {

std::string StatusText(DuelSession::Status s) {
    switch (s) {
    case DuelSession::Status::kExpectingPlayers:
        return std::string(Word(W::ExpectingPlayers, kEnglish));
    case DuelSession::Status::kExpectingGame:
        return std::string(Word(W::ExpectingGame, kEnglish));
    case DuelSession::Status::kNoGames:
        return std::string(Word(W::NoAccessibleGames, kEnglish));
    case DuelSession::Status::kNone:
        break;
    }
    return {};
}

} // namespace

DuelBot::DuelBot(DuelBotOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)),
      controller_(*this, *this, nullptr, options_.Seed) {
    Record = false;
    AnimationOn = options_.Pauses;
    Source = &controller_.State();
    session_.SetOwnName(Utf8ToCp1251(options_.Name));
    connect(&timer_, &QTimer::timeout, this, [this] { controller_.TimerTick(); });
    // With a 1 ms interval, Act runs on almost every pass of the event loop once this timer is
    // started, which happens only after the match has started.
    act_.setInterval(1);
    connect(&act_, &QTimer::timeout, this, [this] { Act(); });

    session_.OnStatus = [this] {
        const auto s = session_.CurrentStatus();
        // A status that repeats the one last shown prints nothing; kNone is never printed and
        // leaves shownStatus_ unchanged.
        if (s == shownStatus_ || s == DuelSession::Status::kNone) return;
        shownStatus_ = s;
        Line("status " + StatusText(s));
    };
    session_.OnPaired = [this] {
        Line("paired " + PeerTextForDisplay(session_.OpponentName(), true));
        if (!options_.Host) {
            // The guest's match starts at once and waits for the first deal.
            controller_.StartMatch(MatchMode::kDuelGuest, {}, {});
            session_.MatchStarted();
            act_.start();
            return;
        }
        // The host waits OkAfterMs and then reports the start to the session before starting the
        // controller, the reverse of the guest's order.
        QTimer::singleShot(options_.OkAfterMs, this, [this] {
            if (session_.CurrentPhase() != DuelSession::Phase::kPaired) return; // the guest left
            session_.MatchStarted();
            controller_.StartMatch(MatchMode::kDuelHost, options_.Rules, {});
            act_.start();
        });
    };
    session_.OnStep = [this](std::string_view m) { controller_.ReceiveStep(m); };
    session_.OnDeal = [this](std::string_view m) { controller_.ReceiveDeal(m); };
    session_.OnChat = [this](std::string_view text) {
        Line("chat " + PeerTextForDisplay(text, false));
    };
    session_.OnPeerLost = [this] { PeerLost(); };
}

bool DuelBot::Start() {
    if (options_.Host) return session_.Host(options_.Address, options_.Port);
    session_.Join(options_.Address, options_.Port);
    return true;
}

void DuelBot::Act() {
    // Once Done has run, or outside a match, ticks of the act timer do nothing.
    if (done_ || !controller_.InMatch()) return;
    PressNext(controller_, {}, [](const MatchState& s) { return LowestLegalSlot(s, 2); });
}

void DuelBot::PeerLost() {
    if (!controller_.PeerLost()) return; // the match ended: it is recorded as usual
    const std::string who(Word(options_.Host ? W::Client : W::Server, kEnglish));
    Line("message " + who + " " + std::string(Word(W::HasInterruptedGame, kEnglish)) + " " +
         std::string(Word(W::PressOkForMenu, kEnglish)));
    controller_.LeaveInterrupted();
    Done(3);
}

void DuelBot::Done(int code) {
    // This guard makes Done run once, so OnDone fires a single time even when a finished match and
    // a lost peer both arrive.
    if (done_) return;
    done_ = true;
    act_.stop();
    timer_.stop();
    session_.Close();
    if (OnDone) OnDone(code);
}

void DuelBot::DrawDealPanel() {
    const int deal = controller_.State().DealNo;
    // The deal line and the optional chat go out once per deal number; the chat is converted to
    // cp1251, cut to kChatMaxText bytes and prefixed with "s".
    if (deal == shownDeal_) return;
    shownDeal_ = deal;
    Line("deal " + std::to_string(deal));
    if (!options_.Say.empty())
        session_.Send("s" + Utf8ToCp1251(options_.Say).substr(0, kChatMaxText));
}

void DuelBot::Pause(int ms) {
    // A nested event loop waits out the pause, so timers and session signals are still handled
    // meanwhile.
    if (!options_.Pauses) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void DuelBot::SetTimer(int intervalMs, bool running) {
    timer_.setInterval(intervalMs);
    if (running)
        timer_.start();
    else
        timer_.stop();
}

void DuelBot::SendToPeer(std::string_view cp1251) {
    session_.Send(cp1251);
}

void DuelBot::FinishMatch(const MatchSummary& summary) {
    Line("match score1=" + std::to_string(summary.MatchScore[1]) +
         " score2=" + std::to_string(summary.MatchScore[2]));
    // Leaving closes the connection; the controller goes back to the menu after this returns.
    QTimer::singleShot(0, this, [this] { Done(0); });
}

void DuelBot::AbandonMatch(const MatchSummary&) {
    // Deferred like FinishMatch, so Done runs after the controller has returned.
    QTimer::singleShot(0, this, [this] { Done(3); });
}

} // namespace zorvan
