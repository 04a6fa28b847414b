#pragma once
// What leaves the program when matches are played: the account's rated matches (a pessimistic
// record at the start, the finished one at the end), the cycle results for the world lists, the
// world statistics of every match and of every start, and the passport that names the player in
// the world lists. Pure C++: the windows ask the questions and play the sounds through hooks.
#include "online/account_session.h"
#include "online/world_requests.h"
#include "storage/settings.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zorvan {

// ---- Rated matches -----------------------------------------------------------------------------

// Waits between the attempts of the start's save and plays the failure sound; a test passes
// hooks that neither sleep nor sound.
struct RetryHooks {
    std::function<void(std::chrono::milliseconds)> wait;
    std::function<void()> failed; // "WWrongs"
};

// Reads the game record and saves it as if the coming match were already lost by the penalty,
// so that quitting in the middle costs what losing would. The local record keeps the values of
// before. True: the account plays for the rating (state 3). False: the record could not be read
// or the save failed three times; the account's state becomes 1 and no match starts.
bool StartRatedMatch(AccountSession& s, WebClient& client, const std::string& accountsAddress,
                     const RetryHooks& hooks);

// The end of a rated match. The finished record is computed once, from one read, and every
// "Repeat?" saves that same record: a save whose "ok" was lost must not apply the result twice.
class RatedMatchEnd {
  public:
    RatedMatchEnd(AccountSession& s, long long matchTotal) : s_(s), total_(matchTotal) {}

    // One attempt; true when the club holds the finished record (the account is then back in
    // state 2 with it). On false the local record is as before and the caller may ask to repeat.
    bool Attempt(WebClient& client, const std::string& accountsAddress);

    bool CycleCompleted() const { return completed_; }
    long long CycleScore() const { return cycleScore_; }

  private:
    AccountSession& s_;
    long long total_;
    std::optional<TVelGame> finished_;
    bool completed_ = false;
    long long cycleScore_ = 0;
};

// The questions of a rated match's end; each answers whether to try again.
struct RatedEndHooks {
    std::function<bool()> repeatSave;       // the finished record did not reach the club
    std::function<bool()> repeatSubmission; // the completed cycle did not reach the account list
};

struct RatedMatchOutcome {
    bool saved = false; // the club holds the finished record
    bool cycleCompleted = false;
    long long cycleScore = 0;
    std::optional<long long> place; // the cycle's place in the account list, once submitted
    int coins = 0;                  // what the club credited for that place
};

// The whole end of a rated match: the finished record (repeated while asked to), and at the
// end of a cycle its submission to the account list (likewise). The account leaves state 3
// whatever happens; a record that never arrived leaves the club's pessimistic one.
RatedMatchOutcome FinishRatedMatch(AccountSession& s, WebClient& client,
                                   const std::string& accountsAddress,
                                   const std::string& recordsAddress, long long matchTotal,
                                   const RatedEndHooks& hooks);

// A completed account cycle for the account list; the club credits the coins of the place in the
// same step, and the balance is read again. The place, or nothing when the submission failed.
std::optional<long long> SubmitAccountCycle(AccountSession& s, WebClient& client,
                                            const std::string& recordsAddress,
                                            const std::string& accountsAddress,
                                            long long cycleScore);

// ---- Passport ----------------------------------------------------------------------------------

inline constexpr const char* kNoNick = "Incognito";
inline constexpr std::size_t kPassportNickLength = 12;
inline constexpr std::size_t kPassportCityLength = 15;

// The nick names somebody: not the default and passing the nick check.
bool PassportNickUsable(const std::string& nick);
// Nick and city are fit to be sent to a world list.
bool PassportComplete(const Settings& s);
// A cycle of local matches against the computer, as the passport names it.
RecordEntry PassportEntry(const Settings& s, long long cycleScore);

// ---- World statistics --------------------------------------------------------------------------

enum class MatchSide {
    Computer, // local play against the computer, rated or not
    DuelHost,
    DuelGuest,  // the host reports the duel
    TableSeat1, // seat 1 reports an online table's match
    TableSeat2,
};

MatchStatistics StatisticsOfMatch(MatchSide side, long long matchTotal, bool completedCycle,
                                  int duelMatchCount);

// The report of one program start, unless the installation is labelled "idd". True when the
// settings changed (the first start is registered) and need saving.
bool ReportProgramStart(Settings& s, const std::string& installationLabel, WebClient& client);

// "I like this game!" from the passport nick; on success the like is remembered in the settings.
bool SendLike(Settings& s, WebClient& client);

} // namespace zorvan
