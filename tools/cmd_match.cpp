// zorvan-tool match: a whole match of the computer against the computer through the real match
// controller. The upper seat is the computer player; a second computer, seeing the deal from
// the lower seat, clicks the human's cards and answers the ordering dialog.
#include "computer/controller_adapter.h"
#include "game/bot_turn.h"
#include "game/match_controller.h"
#include "game/match_recorder.h"
#include "game/ordering_dialog.h"
#include "game/scoring.h"
#include "tools/command.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace zorvan::tool {
namespace {

int Usage(const char* why) {
    std::fprintf(
        stderr, "match: %s\nusage: zorvan-tool match --seed N [--ordered] [--long] [--all]\n", why);
    return 2;
}

// The controller needs a handler for the match's end; this one ignores both the finished and the
// abandoned summary, so the tool prints only its own lines.
class SilentEnd final : public MatchEndHandler {
  public:
    void FinishMatch(const MatchSummary&) override {}
    void AbandonMatch(const MatchSummary&) override {}
};

// Joins the non-empty words of the game's title with single spaces, so an empty word leaves no
// leading or doubled space.
std::string Title(GameKind game) {
    std::string title;
    for (std::string_view word : GameTitle(game)) {
        if (word.empty()) continue;
        if (!title.empty()) title += ' ';
        title += word;
    }
    return title;
}

int RunMatch(const CommandArgs& args) {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    MatchRules rules;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // from_chars must consume the whole value, so "12x", an empty value or a number above
            // the 64-bit range is refused.
            if (ec != std::errc{} || end != v.data() + v.size()) return Usage("bad seed");
            seedGiven = true;
        } else if (a == "--ordered") {
            rules.OrderMode = true;
        } else if (a == "--long") {
            rules.LongMatch = true;
        } else if (a == "--all") {
            rules.AllGames = true;
        } else {
            return Usage(("unknown argument " + a).c_str());
        }
    }
    if (!seedGiven) return Usage("--seed is required");

    // Both computers take their seeds from the one match seed but differ from each other, e.g.
    // seed 5 gives 11 for the upper and 12 for the lower.
    ComputerOpponent upper(seed * 2 + 1), lowerComputer(seed * 2 + 2);
    MirroredOpponent lower(lowerComputer);
    SeatPairOpponent both(upper, lower);
    RecordingView view;
    view.Record = false;
    SilentEnd end;
    MatchController c(view, end, &both, seed);
    // The view is pointed at the controller's state only after the controller exists, since that
    // state belongs to it.
    view.Source = &c.State();
    view.OnOrder = [&](OrderingDialog& dialog) {
        const int option = lower.ChooseGame(c.State(), {});
        // "Take tricks" sits on two buttons; the first one still open takes the order.
        if (!dialog.Press(option) && option == 7) dialog.Press(8);
        // Fallback: if the chosen option was not taken, each button is pressed in turn until the
        // dialog is answered, so an order never stays open.
        for (int k = 1; k <= OrderingDialog::kButtons && !dialog.Answered(); ++k)
            dialog.Press(k);
    };

    const MatchState& s = c.State();
    c.StartMatch(MatchMode::kComputer, rules, {.MatchNo = 1});
    std::printf("match seed=%llu ordered=%d long=%d all=%d deals=%d\n",
                static_cast<unsigned long long>(seed), rules.OrderMode, rules.LongMatch,
                rules.AllGames, MatchLength(rules));
    bool thrownIn = false;
    // Kept apart from the live state so that the deal line reports the leader of the deal just
    // finished; it is refreshed only when a button press leaves ButtonMode at 1.
    int leader = s.Deal.Leader;
    // The step cap stops a controller that never reaches MatchOver; that case is reported below
    // with exit 1.
    for (long step = 0; step < 1000000 && !s.MatchOver; ++step) {
        if (s.State == kDealOver) {
            // Cards still in either hand when the deal is over mean it ended before every card was
            // played.
            const bool early = s.Deal.HandCount[1] + s.Deal.HandCount[2] > 0;
            std::printf(
                "deal %2d game %2d %-22s leader=%d thrownin=%d early=%d score1=%d score2=%d\n",
                s.DealNo, s.Game, Title(s.Game).c_str(), leader, thrownIn, early, s.DealScore[1],
                s.DealScore[2]);
        }
        // The loop plays like a user: a wanted card becomes a left click at its slot's x position,
        // otherwise the enabled button 7 is pressed, otherwise time is advanced one tick.
        if (HandWaitsForCard(s)) {
            const int slot = lower.ChooseCard(s, {}).Slot;
            c.CardClick(RecordingView::XOfSlot(slot), MouseButton::kLeft);
        } else if (c.Button7Enabled()) {
            // The throw-in flag belongs to one deal: it is cleared when a scored deal is
            // acknowledged and set when a press leads to the thrown-in state without ending the
            // match.
            if (s.State == kDealScored) {
                thrownIn = false;
            }
            c.Button7Click();
            if (s.State == kThrownInOrMatchOver && !s.MatchOver) thrownIn = true;
            if (s.ButtonMode == 1) leader = s.Deal.Leader;
        } else {
            c.TimerTick();
        }
    }
    if (!s.MatchOver) {
        std::fprintf(stderr, "match: the match did not end\n");
        return 1;
    }
    std::printf("match score1=%d score2=%d\n", s.MatchScore[1], s.MatchScore[2]);
    return 0;
}

const CommandRegistrar kRegistrar{"match", "a whole match, computer against computer", RunMatch};

} // namespace
} // namespace zorvan::tool
