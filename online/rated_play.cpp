/*
 * Keeps the club's game record in step with a rated match and reports the player's results. The
 * start saves a record that already counts the match, with its rating from StartRating and KonL
 * and Score zeroed, while the session keeps the values from before. The end rebuilds the finished
 * record from those local values and saves it, and a completed cycle is then submitted to the
 * records service. The rest checks passport fields, builds record entries and statistics, and
 * reports program starts and likes, tracking each in a Settings flag.
 */
#include "online/rated_play.h"

#include "protocol/rating.h"
#include "protocol/wire_format.h"

namespace zorvan {

bool StartRatedMatch(AccountSession& s, WebClient& client, const std::string& accountsAddress,
                     const RetryHooks& hooks) {
    TVelGame read = s.game;
    bool saved = false;
    if (ReadGameRecord(client, accountsAddress, s.user, read) == ReadResult::Read) {
        TVelGame pessimistic = read;
        pessimistic.Kon = read.Kon + 1;
        pessimistic.Rating = rating::StartRating(read.Kon, read.Rating);
        pessimistic.KonL = 0;
        pessimistic.Score = 0;
        // There are at most three saves: the second after a 2-second wait, the third after 3
        // seconds; hooks.wait and hooks.failed are each optional.
        static constexpr std::chrono::milliseconds kPauses[] = {std::chrono::milliseconds(2000),
                                                                std::chrono::milliseconds(3000)};
        for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
            if (attempt > 0 && hooks.wait) hooks.wait(kPauses[attempt - 1]);
            saved =
                SaveGameRecord(client, accountsAddress, s.user, pessimistic) == SaveResult::Saved;
            if (!saved && hooks.failed) hooks.failed();
        }
        // The local record keeps the values of before: the end of the match works from them.
        s.game = read;
        s.gameRead = true;
    }
    // An unread record or three failed saves leave the account logged out instead of playing.
    s.state = saved ? AccountState::PlayingRating : AccountState::NotLoggedIn;
    return saved;
}

bool RatedMatchEnd::Attempt(WebClient& client, const std::string& accountsAddress) {
    // finished_ is built only on the first successful read, and later attempts save the same
    // record again, so a retry cannot count the match twice.
    if (!finished_) {
        TVelGame read = s_.game;
        // A failed read or save returns false and leaves the session unchanged, so the caller may
        // call Attempt again.
        if (ReadGameRecord(client, accountsAddress, s_.user, read) != ReadResult::Read)
            return false;
        // The club holds the started match with the penalty; the cycle counts from the local
        // record of before the start.
        const auto step = rating::AddMatchToCycle(
            {read.Best, read.Sessions, s_.game.KonL, s_.game.Score}, total_);
        TVelGame finished = read;
        finished.Rating = rating::FinishRating(read.Kon, read.Rating, total_);
        finished.Best = step.after.best;
        finished.Sessions = step.after.sessions;
        finished.KonL = step.after.konl;
        finished.Score = step.after.score;
        finished_ = finished;
        completed_ = step.completed;
        cycleScore_ = step.cycleScore;
    }
    if (SaveGameRecord(client, accountsAddress, s_.user, *finished_) != SaveResult::Saved)
        return false;
    // The stored place survives the save and is replaced only when the place read succeeds.
    const long long place = s_.game.Place;
    s_.game = *finished_;
    s_.game.Place = place;
    if (const auto p = ReadOwnAccountPlace(client, accountsAddress, s_.game.Rating))
        s_.game.Place = *p;
    s_.state = AccountState::LoggedIn;
    return true;
}

std::optional<long long> SubmitAccountCycle(AccountSession& s, WebClient& client,
                                            const std::string& recordsAddress,
                                            const std::string& accountsAddress,
                                            long long cycleScore) {
    RecordEntry e;
    e.nick = s.user.Nick;
    e.city = s.user.City;
    e.country = s.user.Country1;
    e.score = cycleScore;
    e.r7 = std::string(1, s.user.Sex);
    const auto place = SubmitRecord(client, recordsAddress, kGidAccount, e, &s.user);
    if (!place) return std::nullopt;
    long long balance = 0;
    // A failed balance read keeps R04 as it was; the place is returned either way.
    if (ReadPoints(client, accountsAddress, s.user, balance) == ReadResult::Read)
        s.user.R04 = balance;
    return place;
}

RatedMatchOutcome FinishRatedMatch(AccountSession& s, WebClient& client,
                                   const std::string& accountsAddress,
                                   const std::string& recordsAddress, long long matchTotal,
                                   const RatedEndHooks& hooks) {
    RatedMatchOutcome out;
    RatedMatchEnd end(s, matchTotal);
    // Attempt repeats while repeatSave says so; without the hook there is one try.
    do {
        out.saved = end.Attempt(client, accountsAddress);
    } while (!out.saved && hooks.repeatSave && hooks.repeatSave());
    // The account leaves rated play even when no save succeeded.
    if (s.state == AccountState::PlayingRating) s.state = AccountState::LoggedIn;
    if (!out.saved) return out;
    out.cycleCompleted = end.CycleCompleted();
    out.cycleScore = end.CycleScore();
    // The cycle is submitted only when this match completed it, and coins come only with a place.
    if (!out.cycleCompleted) return out;
    do {
        out.place = SubmitAccountCycle(s, client, recordsAddress, accountsAddress, out.cycleScore);
    } while (!out.place && hooks.repeatSubmission && hooks.repeatSubmission());
    if (out.place) out.coins = CoinsForPlace(*out.place);
    return out;
}

bool PassportNickUsable(const std::string& nick) {
    return nick != kNoNick && nick.size() <= kPassportNickLength &&
           wire::CheckAccountField(wire::AccountField::kNick, nick) == wire::Lamp::kGreen;
}

bool PassportComplete(const Settings& s) {
    // The city passes unless its check lamp is red, while the nick must be green.
    return PassportNickUsable(s.WorldNick) && s.City.size() <= kPassportCityLength &&
           wire::CheckAccountField(wire::AccountField::kCity, s.City) != wire::Lamp::kRed;
}

RecordEntry PassportEntry(const Settings& s, long long cycleScore) {
    RecordEntry e;
    e.nick = s.WorldNick;
    e.city = s.City;
    e.country = s.CountryCode;
    e.score = cycleScore;
    // r7 takes the first letter of Sex, or "M" when Sex is empty.
    e.r7 = s.Sex.empty() ? "M" : s.Sex.substr(0, 1);
    return e;
}

MatchStatistics StatisticsOfMatch(MatchSide side, long long matchTotal, bool completedCycle,
                                  int duelMatchCount) {
    MatchStatistics m;
    switch (side) {
    case MatchSide::Computer:
        m.againstComputer = true;
        m.completedCycle = completedCycle;
        // Only a match against the computer carries a result: a total of -7 gives won 0 and lost
        // 7.
        m.won = matchTotal > 0 ? matchTotal : 0;
        m.lost = matchTotal < 0 ? -matchTotal : 0;
        break;
    case MatchSide::DuelHost:
        m.duelMatches = duelMatchCount;
        break;
    case MatchSide::TableSeat1:
        m.tournamentSeat1 = true;
        break;
    case MatchSide::DuelGuest:
    case MatchSide::TableSeat2:
        break; // the other side reports the match
    }
    return m;
}

bool ReportProgramStart(Settings& s, const std::string& installationLabel, WebClient& client) {
    // True comes back only for the first successful report. A failed first report leaves
    // StatsRegistered unset, so a later start tries again, and later starts still report but
    // return false.
    if (installationLabel == "idd") return false;
    const bool first = !s.StatsRegistered;
    if (!AddStartStatistics(client, s.StatsUrl, first) || !first) return false;
    s.StatsRegistered = true;
    return true;
}

bool SendLike(Settings& s, WebClient& client) {
    // A like is sent once: LikeSent is set only after AddLike succeeds.
    if (s.LikeSent || !PassportNickUsable(s.WorldNick)) return false;
    if (!AddLike(client, s.StatsUrl, s.WorldNick)) return false;
    s.LikeSent = true;
    return true;
}

} // namespace zorvan
