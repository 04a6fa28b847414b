// The account's rated match in the main window: started from the fifth member slot through the
// account window, ended with the club's finished record and, every twentieth match, the
// cycle's entry in the account list.
#include "app/app_lifecycle.h"
#include "app/form_end_game.h"
#include "app/menu_screen.h"
#include "game/match_end.h"
#include "kit/word_text.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/rated_play.h"
#include "online/web_client.h"
#include "storage/cp1251.h"
#include "storage/folders.h"
#include "table/window_support.h"

#include <cmath>

namespace zorvan {

bool Shell::AccountOnFifthSlot() const {
    return Account().LoggedIn() && !settings_.MultiplayerMode;
}

void Shell::StartAccountMatch() {
    ShowAccount(true);
    AccountSession& account = Account();
    if (account.state != AccountState::PlayingRating) return;
    const RetryHooks hooks{
        [this](std::chrono::milliseconds ms) { table_.Pause(static_cast<int>(ms.count())); },
        [this] { table_.PlaySound("WWrongs"); }};
    const bool started = StartRatedMatch(account, SharedWebClient(),
                                         BuiltInAddress(settings_.AccountsPath.c_str()), hooks);
    if (!started) {
        // Logged out by the failure: the fifth row is the club's own again.
        DrawMenu();
        ErrorBox(WordText(W::CouldNotConnect));
        return;
    }
    Menu->SetAccountState(account.state);
    player_.reset();
    rated_ = true;
    settings_.PlayerName = account.user.Nick;
    ChosenPlayer p;
    p.games = static_cast<int>(account.game.KonL);
    p.score = static_cast<int>(account.game.Score);
    p.rating = account.game.Rating;
    StartMatchFor(p);
}

void Shell::FinishAccountMatch(const MatchSummary& summary) {
    rated_ = false;
    const int result = summary.MatchScore[2];
    AccountSession& account = Account();
    const auto repeat = [this](const QString& failure) {
        return [this, failure] {
            return table_.AskYesNo(failure + QStringLiteral("\n\r") + WordText(W::RepeatQuestion));
        };
    };
    const RatedMatchOutcome out = FinishRatedMatch(
        account, SharedWebClient(), BuiltInAddress(settings_.AccountsPath.c_str()),
        settings_.WorldTopTenUrl, result,
        {repeat(WordText(W::CouldNotConnect)), repeat(WordText(W::CantWriteResult))});
    Menu->SetAccountState(account.state);
    ReportMatch(summary, out.cycleCompleted);
    MatchEnd end;
    end.result = result;
    end.kind = HistoryKind::kAccount;
    end.playerName = account.user.Nick;
    end.rating = account.game.Rating;
    end.programFolder = ProgramFolder();
    end.dealRecord = table_.DealRecordFile();
    if (!ProcessMatchEnd(end, LocalNow()).history.message.empty())
        ErrorBox(WordText(W::CantSaveHistory));
    Sfx(MatchEndSound(result, out.cycleCompleted), false);
    if (!out.cycleCompleted) return;
    // The place the club gave the cycle, possibly beyond the ten, and the coins it earned; an
    // unsent cycle has no place.
    EndOfCycle({.place = static_cast<int>(out.place.value_or(0)),
                .cycleScore = static_cast<int>(out.cycleScore),
                .coins = out.coins,
                .accountState = AccountState::PlayingRating},
               false);
}

void Shell::AbandonAccountMatch() {
    // The club keeps the record of the start, which counts the match as lost by the penalty.
    rated_ = false;
    Account().state = AccountState::LoggedIn;
    Menu->SetAccountState(Account().state);
}

} // namespace zorvan
