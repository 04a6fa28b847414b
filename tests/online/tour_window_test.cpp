// The tournament window: the seat buttons' faces, and taking and leaving a seat at the real club
// server with its table server.
#include "game/match_controller.h"
#include "game/match_recorder.h"
#include "kit/word_text.h"
#include "online/account_requests.h"
#include "online/account_session.h"
#include "online/form_tour.h"
#include "online/table_play.h"
#include "storage/settings.h"

#include "../duel/event_wait.h"
#include "temp_folder.h"
#ifdef ZORVAN_CLUB_SERVER
#include "club_server_process.h"
#endif

#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// The face depends only on the table, the seat, where the player already sits and whether the
// server is on; table 4 is fixed for every row.
TEST(TourWindow, SeatButtonFaces) {
    TVelTable empty, firstTaken, both;
    firstTaken.Seat1.Nick = both.Seat1.Nick = "Anna";
    firstTaken.Seat1.Score = both.Seat1.Score = 12;
    both.Seat2.Nick = "Boris";
    both.Seat2.Score = -3;
    struct Row {
        const char* name;
        const TVelTable& table;
        int seat, ownTable, ownSeat;
        bool serverOn;
        QString caption;
        bool enabled;
    };
    // If the server is off, every seat shows ServerOff and is disabled. Seat 2 stays Free until
    // seat 1 is taken. A seat held elsewhere disables the empty seats. A taken seat shows "nick :
    // score", and only your own seat 1 offers LogOff.
    const Row rows[] = {
        {"server off", both, 1, 0, 0, false, Tr(W::ServerOff), false},
        {"empty seat 1", empty, 1, 0, 0, true, Tr(W::TakeThePlace), true},
        {"empty seat 1 while seated elsewhere", empty, 1, 2, 1, true, Tr(W::TakeThePlace), false},
        {"seat 2 before seat 1", empty, 2, 0, 0, true, Tr(W::Free), false},
        {"seat 2 after seat 1", firstTaken, 2, 0, 0, true, Tr(W::TakeThePlace), true},
        {"own seat 1 leaves", firstTaken, 1, 4, 1, true, Tr(W::LogOff), true},
        {"another player's seat", firstTaken, 1, 0, 0, true, QStringLiteral("Anna : 12"), false},
        {"own seat 2 cannot leave", both, 2, 4, 2, true, QStringLiteral("Boris : -3"), false},
    };
    for (const Row& r : rows) {
        const SeatButtonFace face = SeatFace(r.table, 4, r.seat, r.ownTable, r.ownSeat, r.serverOn);
        EXPECT_EQ(face.caption, r.caption) << r.name;
        EXPECT_EQ(face.enabled, r.enabled) << r.name;
    }
}

#ifdef ZORVAN_CLUB_SERVER
// Ignores both end calls, so a controller can be built without a window behind it.
class SilentEnd final : public MatchEndHandler {
  public:
    void FinishMatch(const MatchSummary&) override {}
    void AbandonMatch(const MatchSummary&) override {}
};

TEST(TourWindow, TakesAndLeavesASeatAtTheClubServer) {
    testing_support::TempFolder temp;
    testing_support::ClubServerProcess server(temp.path());
    ASSERT_TRUE(server.Running());
    WebClient client;
    AccountSession session;
    session.user.Nick = "Anna";
    session.user.Pw = "secret1";
    session.user.City = "Omsk";
    session.user.EMail = "anna@mail.ru";
    ASSERT_EQ(CreateAccount(session, client, server.Origin() + "/accounts.php", "01.01.2026"),
              RegisterResult::Created);

    // Recording is switched off, so the view only serves as the controller's display.
    RecordingView view;
    view.Record = false;
    SilentEnd end;
    MatchController controller(view, end, nullptr, 1);
    TableConnection connection;
    TablePlay play(controller, connection);
    const Settings settings;
    // The window shares the connection and play with the controller, so taking a seat drives the
    // same TableConnection that the test polls.
    TFTour tour(settings, session, client, server.Origin() + "/tables.php", connection, play);
    QStringList messages;
    // Any text the window would show to the player is collected here; an empty list at the end
    // means the take and the leave raised no message.
    tour.message = [&](const QString& text) { messages << text; };
    tour.show();

    EXPECT_FALSE(tour.SeatButtons[4][2]->isEnabled()) << "seat 2 waits for seat 1";
    // Clicking takes seat 1 of table 4 at the server. The button then turns into LogOff, every
    // other seat is disabled, and the window cannot be closed.
    tour.SeatButtons[4][1]->click();
    EXPECT_EQ(tour.OwnTable(), 4);
    EXPECT_EQ(tour.SeatButtons[4][1]->text(), Tr(W::LogOff));
    EXPECT_FALSE(tour.SeatButtons[5][1]->isEnabled()) << "one seat at a time";
    EXPECT_FALSE(tour.CloseButton->isEnabled());
    // Rejecting the dialog would normally hide it; while a seat is held it must stay visible.
    tour.reject();
    EXPECT_TRUE(tour.isVisible()) << "the window stays while a seat is held";
    EXPECT_TRUE(test::WaitFor(
        [&] { return connection.CurrentPhase() == TableConnection::Phase::kConnected; }));

    // A second click on the own seat leaves it. The connection drops straight back to kIdle, and
    // the window can be closed again.
    tour.SeatButtons[4][1]->click();
    EXPECT_EQ(tour.OwnTable(), 0);
    EXPECT_EQ(connection.CurrentPhase(), TableConnection::Phase::kIdle);
    EXPECT_EQ(tour.SeatButtons[4][1]->text(), Tr(W::TakeThePlace));
    EXPECT_TRUE(tour.CloseButton->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
}
#endif

} // namespace
} // namespace zorvan
