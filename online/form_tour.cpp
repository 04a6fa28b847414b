/*
 * Runs the tournament window: two seat buttons per table, the player's own figures, the server
 * lamp and the welcome text. The constructor fills own_ from the account, the address service and
 * the rating read, then calls Refresh, which a 10-second timer repeats and which sets every button
 * from SeatFace. Seat clicks go to Take or Leave, which call SetSeat and refresh. A broken
 * connection only sets a flag, and a 1-second timer handles it in ConnectionError.
 */
#include "online/form_tour.h"

#include "game/table_frames.h"
#include "kit/dialog_button.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/table_connection.h"
#include "online/table_play.h"
#include "protocol/wire_format.h"
#include "storage/cp1251.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvan {
namespace {

constexpr int kRefreshMs = 10000;
constexpr int kErrorCheckMs = 1000;
constexpr int kSeatButtonWidth = 190;

} // namespace

// Seat 1 can be taken only by a player holding no seat, and only its holder can leave it, through
// Log Off. Seat 2 shows Free, disabled, until seat 1 is taken, and once held it stays disabled
// even for its holder: holding table 3 seat 2, that button shows the nick and score and cannot be
// pressed.
SeatButtonFace SeatFace(const TVelTable& t, int tableNo, int seat, int ownTable, int ownSeat,
                        bool serverOn) {
    if (!serverOn) return {Tr(W::ServerOff), false};
    const TVelClient& c = seat == 1 ? t.Seat1 : t.Seat2;
    const bool holding = ownTable != 0;
    const QString held = Cp1251Text(c.Nick) + QStringLiteral(" : ") + QString::number(c.Score);
    if (seat == 1) {
        if (c.Empty()) return {Tr(W::TakeThePlace), !holding};
        if (ownTable == tableNo && ownSeat == 1) return {Tr(W::LogOff), true};
        return {held, false};
    }
    if (t.Seat1.Empty()) return {Tr(W::Free), false};
    if (c.Empty()) return {Tr(W::TakeThePlace), !holding};
    return {held, false}; // seat 2 cannot leave through its button
}

QString TableRulesHint(int table) {
    const MatchRules r = TableRules(table);
    QString rules = Tr(W::Rules) + QStringLiteral(":\n");
    // Ordered mode wins over AllGames when both are set.
    if (r.OrderMode) return rules + Tr(W::OrderedZorvan);
    return rules + (r.AllGames ? Tr(W::Eralash) : Tr(W::Zorvan));
}

TFTour::TFTour(const Settings& settings, AccountSession& session, WebClient& client,
               std::string tablesAddress, TableConnection& connection, TablePlay& play,
               QWidget* parent)
    : QDialog(parent), session_(session), client_(client), address_(std::move(tablesAddress)),
      connection_(connection), play_(play) {
    setWindowTitle(Tr(W::WorldOnlineTournament));
    auto* layout = new QVBoxLayout(this);
    Results = new QLabel(this);
    ServerLamp = new QLabel(this);
    Welcome = new QLabel(this);
    Welcome->setAlignment(Qt::AlignCenter);
    Welcome->setFixedWidth(2 * kSeatButtonWidth + 60);
    layout->addWidget(Welcome);
    layout->addWidget(ServerLamp);
    layout->addWidget(Results);
    auto* grid = new QGridLayout;
    for (int t = 1; t <= kTableCount; ++t) {
        grid->addWidget(new QLabel(QString::number(t), this), t, 0);
        for (int s = 1; s <= 2; ++s) {
            auto* b = DialogButton(settings, QString(), this);
            b->setObjectName(QStringLiteral("Seat%1_%2").arg(t).arg(s));
            b->setFixedWidth(kSeatButtonWidth);
            b->setToolTip(TableRulesHint(t));
            connect(b, &QPushButton::clicked, this, [this, t, s] { SeatClick(t, s); });
            SeatButtons[t][s] = b;
            grid->addWidget(b, t, s);
        }
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    UpdateButton = DialogButton(settings, Tr(W::Update), this);
    TopButton = DialogButton(settings, Tr(W::Top10), this);
    CloseButton = DialogButton(settings, Tr(W::Close), this);
    for (QPushButton* b : {UpdateButton, TopButton, CloseButton})
        row->addWidget(b);
    layout->addLayout(row);
    connect(UpdateButton, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(TopButton, &QPushButton::clicked, this, [this] {
        if (topTen) topTen(own_);
    });

    // No-op defaults, so Take and ConnectionError can call message and sound without checking
    // them.
    message = [](const QString&) {};
    sound = [](const char*) {};

    // The own client record: the figures from the table service, the rest from the account.
    const TVelUser& u = session_.user;
    own_.Nick = u.Nick;
    own_.Country = u.Country1;
    own_.City = u.City;
    own_.Sex = std::string(1, u.Sex);
    // The address the club sees: two seats of a remote table from one address are refused.
    if (const WebReply ip = client_.Get(BuiltInAddress(kBuiltInAddressService)); ip.ok()) {
        const std::string text = QString::fromUtf8(ip.body).trimmed().toStdString();
        if (!text.empty() && text.size() <= 45) own_.IP = wire::FieldText(text);
    }
    if (const auto f = ReadOwnRating(client_, address_, u.Nick)) {
        own_.Score = f->Score;
        own_.Kon = f->Kon;
        own_.Rating = f->Rating;
    }

    RefreshTimer = new QTimer(this);
    RefreshTimer->setInterval(kRefreshMs);
    connect(RefreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
    ErrorTimer = new QTimer(this);
    ErrorTimer->setInterval(kErrorCheckMs);
    connect(ErrorTimer, &QTimer::timeout, this, [this] {
        if (connectionBroke_) ConnectionError();
    });
    // Refresh runs once before the timers start, so the window is filled before the first tick.
    Refresh();
    RefreshTimer->start();
    ErrorTimer->start();
}

void TFTour::Refresh() {
    // 1. The own results.
    const auto place = ReadOwnTourPlace(client_, address_, TourList::kScore, own_.Score);
    // A failed place read shows the no-connection text in place of the number; the other figures
    // come from own_.
    const QString placeText = place ? QString::number(*place) : Tr(W::NoConnect);
    Results->setText(Cp1251Text(own_.Nick) + QStringLiteral("   ") + Tr(W::YourScore) +
                     QStringLiteral(": ") + QString::number(own_.Score) + QStringLiteral("   ") +
                     Tr(W::YourPlace) + QStringLiteral(": ") + placeText + QStringLiteral("   ") +
                     Tr(W::TournamentRating) + QStringLiteral(": ") + QString::number(own_.Rating) +
                     QStringLiteral("   ") + Tr(W::Games) + QStringLiteral(": ") +
                     QString::number(own_.Kon) + QStringLiteral("   ") + Tr(W::City) +
                     QStringLiteral(": ") + Cp1251Text(own_.City));
    // 2. The tables and the server.
    tables_ = ReadTables(client_, address_);
    const auto info = ReadServerInfo(client_, address_);
    // The server counts as on only when both reads succeed and its state is 'Y'.
    serverOn_ = tables_ && info && info->State == 'Y';
    // 3. The seat buttons; a seat held on a server that went off is given up.
    if (!serverOn_ && ownTable_ != 0) {
        ClearOwnSeat("X");
        connection_.Close();
    }
    for (int t = 1; t <= kTableCount; ++t)
        for (int s = 1; s <= 2; ++s) {
            // Without a table list an empty table is passed, but serverOn_ is then false and every
            // button shows Server Off, disabled.
            const SeatButtonFace face = SeatFace(tables_ ? tables_->Tables[t] : TVelTable{}, t, s,
                                                 ownTable_, ownSeat_, serverOn_);
            QPushButton* b = SeatButtons[t][s];
            const FittedText fit = SeatCaptionFit(face.caption);
            b->setFont(fit.font);
            b->setText(fit.text);
            b->setEnabled(face.enabled);
        }
    // 4. The lamp and the welcome text.
    ServerLamp->setText(serverOn_ ? Tr(W::ServerOn) : Tr(W::ServerOff));
    FitWelcome(info ? Cp1251Text(info->Welcome) : Tr(W::NoConnect));
    // 5. Nothing leaves the window while a seat waits for its match.
    const bool seated = ownTable_ != 0 && serverOn_;
    for (QPushButton* b : {UpdateButton, CloseButton, TopButton})
        b->setEnabled(!seated);
}

FittedText TFTour::SeatCaptionFit(const QString& caption) const {
    // The first seat button measures them all, since every seat button has the same fixed width;
    // the text is fitted in the dialog's font.
    const QPushButton* b = SeatButtons[1][1];
    return FitText(caption, font(), b->width() - 2 * CaptionInset(b->sizeHint().height()));
}

// The longer the welcome, the smaller its letters; a text longer still is fitted to the label.
void TFTour::FitWelcome(const QString& text) {
    QFont font = Welcome->font();
    // Size by length: over 54 characters gets 20 pixels, 40 to 54 gets 24, and shorter gets 28; a
    // 45-character welcome starts at 24 before FitText narrows it if needed.
    font.setPixelSize(text.size() > 54 ? 20 : text.size() > 39 ? 24 : 28);
    const FittedText fit = FitText(text, font, Welcome->width());
    Welcome->setFont(fit.font);
    Welcome->setText(fit.text);
}

void TFTour::SeatClick(int table, int seat) {
    if (table < 1 || table > kTableCount || seat < 1 || seat > 2) return;
    // Clicking one's own seat 1 leaves it; with no seat held, any click tries to take; every other
    // click, one's own seat 2 included, does nothing.
    if (ownTable_ == table && ownSeat_ == seat && seat == 1)
        Leave();
    else if (ownTable_ == 0)
        Take(table, seat);
}

void TFTour::Take(int table, int seat) {
    if (!tables_) return;
    if (seat == 2 && tables_->Host != "127.0.0.1") {
        const auto first = ReadSeat(client_, address_, table, 1);
        if (first && first->IP == own_.IP && own_.IP != "X") {
            message(Tr(W::TableTakenSameIp));
            return;
        }
    }
    const SeatReply reply =
        SetSeat(client_, address_, session_.user, table, seat, SeatAction::kTake, own_);
    // A refused take keeps no seat and only plays the error sound.
    if (reply.Result != SeatReply::kDone) {
        sound("WWrongs");
        return;
    }
    ownTable_ = table;
    ownSeat_ = seat;
    // The flag is reset so that a break reported before this take is not handled against the new
    // seat.
    connectionBroke_ = false;
    play_.Seated(table, seat,
                 {.MatchNo = static_cast<int>(own_.Kon) + 1,
                  .RunningScore = static_cast<int>(own_.Score),
                  .Rating = static_cast<int>(own_.Rating)});
    // Locate asks the table service for this table's host and port.
    connection_.Locate = [this, table](std::string& host, int& port) {
        return LocateTable(client_, address_, table, host, port);
    };
    connection_.Connect(tables_->Tables[table].IP, static_cast<int>(tables_->Tables[table].Port),
                        seat, reply.Token);
    Refresh();
}

void TFTour::Leave() {
    const SeatReply reply =
        SetSeat(client_, address_, session_.user, ownTable_, ownSeat_, SeatAction::kLeave, own_);
    // When the club refuses, the seat stays held and the error sound plays; the buttons are
    // refreshed either way.
    if (reply.Result == SeatReply::kDone) {
        ownTable_ = ownSeat_ = 0;
        connection_.Leave();
    } else {
        sound("WWrongs");
    }
    Refresh();
}

void TFTour::ClearOwnSeat(const std::string& sex) {
    // The SetSeat replies are not checked: the own seat is dropped locally whatever the club
    // answers.
    SetSeat(client_, address_, session_.user, ownTable_, ownSeat_, SeatAction::kClear, own_, sex);
    // Seat 1's player also frees seat 2: its partner cannot play without him.
    if (ownSeat_ == 1)
        SetSeat(client_, address_, session_.user, ownTable_, 2, SeatAction::kClear, own_, sex);
    ownTable_ = ownSeat_ = 0;
}

void TFTour::ConnectionError() {
    // The flag is cleared first so the next tick does not repeat the handling.
    connectionBroke_ = false;
    connection_.Close();
    message(Tr(W::ServerConnectionError));
    if (ownTable_ != 0) ClearOwnSeat("M");
    Refresh();
}

void TFTour::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Nothing is reported unless traced is set.
    if (!traced) return;
    // After the window manager has placed the window.
    QTimer::singleShot(300, this, [this] {
        for (int t = 1; t <= kTableCount; ++t)
            for (int s = 1; s <= 2; ++s) {
                const QPushButton* b = SeatButtons[t][s];
                const QPoint centre = b->mapToGlobal(b->rect().center());
                // One line per seat button: its object name, the global centre of the button and
                // its current caption.
                traced("tour-control " + b->objectName().toStdString() + " " +
                       std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " " +
                       b->text().toStdString());
            }
    });
}

void TFTour::reject() {
    // This also catches Escape, which QDialog routes through reject.
    if (ownTable_ != 0 && serverOn_) return;
    QDialog::reject();
}

} // namespace zorvan
