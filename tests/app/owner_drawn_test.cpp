// Every button of every window is the owner-drawn button, in the look the player chose: a plain
// platform button slipping into a window shows up here.
#include "app/form_options.h"
#include "app/form_password.h"
#include "app/form_tour_top10.h"
#include "app/form_world.h"
#include "duel/duel_session.h"
#include "duel/form_wait.h"
#include "extras/form_radio.h"
#include "extras/radio.h"
#include "kit/notice.h"
#include "kit/vel_cards_button.h"
#include "online/account_session.h"
#include "online/form_acc.h"
#include "online/form_chat.h"
#include "online/form_tour.h"
#include "online/table_play.h"
#include "online/web_client.h"
#include "storage/club.h"
#include "storage/settings.h"
#include "table/form1.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorvan {
namespace {

// Each button of `window` is owner-drawn and, when `nata`, in the alternative look.
void ExpectOwnerDrawn(QWidget& window, bool nata, const char* name) {
    const auto buttons = window.findChildren<QPushButton*>();
    EXPECT_FALSE(buttons.empty()) << name;
    for (QPushButton* b : buttons) {
        const auto* own = qobject_cast<TVelCardsButton*>(b);
        ASSERT_NE(own, nullptr) << name << ": \"" << b->text().toStdString() << "\" is plain";
        EXPECT_EQ(own->Nata(), nata) << name << ": \"" << b->text().toStdString() << '"';
    }
}

TEST(OwnerDrawn, EveryWindowsButtonsFollowTheNewButtonsSetting) {
    QTemporaryDir folder;
    WebClient offline; // no service addresses: every request fails at once
    const std::string nobody = "http://127.0.0.1:9/tables.php";
    for (const bool nata : {false, true}) {
        Settings s;
        s.NewButtons = nata;
        s.SaluteButtons = false;
        s.OwnCursor = false;
        AccountSession session;
        TForm1 table(s, nullptr, WindowOptions{});
        TableConnection connection;
        TablePlay play(table.Controller(), connection);
        DuelSession duel;
        RadioController radio(folder.path().toStdString());

        const std::pair<std::unique_ptr<QWidget>, const char*> windows[] = {
            {std::make_unique<TFormOptions>(s, nullptr, QSize(1600, 1200)), "options"},
            {std::make_unique<TFormPassword>(s, 6, ""), "Welcome"},
            {std::make_unique<TFormWait>(s, duel), "wait"},
            {std::make_unique<TFormRadio>(s, radio, [](const QString&) { return QImage(); }),
             "radio"},
            {std::make_unique<TFormChat>(
                 s, offline, folder.filePath(QStringLiteral("VelChatVel.ini")).toStdString()),
             "chat"},
            {std::make_unique<TFAcc1>(s, session, offline, false), "account"},
            {std::make_unique<TFTour>(s, session, offline, nobody, connection, play), "tournament"},
            {std::make_unique<TFormTourTop10>(s, offline, nobody, TVelClient{}),
             "tournament top ten"},
            {std::make_unique<TFormServerRead>(s, offline, NewClubFile(), NewClubFile(), 6),
             "world top ten"},
            {std::make_unique<TFStat>(s, offline), "statistics"},
            {std::make_unique<TFormServerInfo>(s), "passport"},
            {std::make_unique<TFormServerWrite>(s, offline, 120), "cycle result"},
        };
        for (const auto& [window, name] : windows)
            ExpectOwnerDrawn(*window, nata, name);
    }
    // A notice can open before the settings are read: owner-drawn, in the plain look.
    TFormLink notice;
    ExpectOwnerDrawn(notice, false, "notice");
}

} // namespace
} // namespace zorvan
