// The small windows beside the game, opened from the pop-up menu and the menu's side pictures:
// the speed, the about box, "Our games", the manual and the radio.
#include "app/app_lifecycle.h"
#include "app/help_manual.h"
#include "app/menu_screen.h"
#include "extras/form_about.h"
#include "extras/form_adv.h"
#include "extras/form_speed.h"
#include "extras/radio.h"
#include "kit/sound_player.h"
#include "online/club_addresses.h"
#include "online/web_client.h"
#include "storage/folders.h"
#include "storage/settings.h"

#include <QDesktopServices>

namespace zorvan {

void Shell::ConnectSideWindows() {
    OpenLink = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    table_.OnSpeed = [this] { ShowSpeedDialog(settings_, &table_); };
    table_.OnAbout = [this] {
        const std::string site = RouteAddress(AddressOrigin(BuiltInAddress(kBuiltInTablesPath)));
        const AboutLinks links{
            {QString::fromStdString(site + "/"), QString::fromStdString(site + "/news.php")},
            QStringLiteral("zorvan-duo@example.org")};
        ShowAbout(settings_, links, &table_);
    };
    table_.OnHelp = [this] { ShowHelp(); };
    table_.OnChat = [this] { ShowChat(); };
    table_.OnRadio = [this] {
        if (Menu->OnRadioDialog && radio_ && radio_->State().CanUse)
            Menu->OnRadioDialog();
        else if (Menu->OnRadioUnavailable)
            Menu->OnRadioUnavailable();
    };
    Menu->OnAbout = table_.OnAbout;
    Menu->OnHelp = table_.OnHelp;
    Menu->OnOurGames = [this] {
        // The tiles' pictures usually lie on the club server too.
        const WebFetch fetch = [](const std::string& address) -> std::optional<std::string> {
            const WebReply reply = SharedWebClient().Get(RouteAddress(address));
            if (!reply.ok()) return std::nullopt;
            return reply.body;
        };
        ShowOurGames(settings_, BuiltInAddress(kBuiltInAdvertising), fetch, &table_);
    };
}

bool Shell::ShowHelp() {
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    return OpenHelpManual(settings_.Language, QString::fromStdString(ProgramFolder()), OpenLink);
}

} // namespace zorvan
