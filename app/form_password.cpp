/*
 * Implements the Welcome dialog, which picks who plays and, in network mode, sets up the duel. The
 * constructor builds the rows in order: player rows, then network rows (built always, shown only
 * in network mode), then the foot. Fill then sets the starting texts, and ConnectNetwork adds the
 * input filters. lastAddress_ and lastPort_ hold the last accepted address and port; the filters
 * fall back to them and the role switch restores them. Confirm runs the player checks and fills
 * player_. It then accepts at once, or hands over to StartDuel, which accepts only when the wait
 * dialog reports a made pair.
 */
#include "app/form_password.h"

#include "duel/duel_session.h"
#include "duel/form_wait.h"
#include "duel/own_addresses.h"
#include "duel/peer_address.h"
#include "duel/router_help.h"
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/club.h"
#include "storage/cp1251.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace zorvan {
bool PeerAddressOk(const QString& address) {
    if (address.count(u'.') != 3 || address.endsWith(u'.')) return false;
    for (const QString& part : address.split(u'.'))
        if (part.isEmpty() || part.size() > 3) return false;
    return true;
}

// network_ is read from the settings once, here, and decides the layout, the name length and
// whether Confirm goes on to StartDuel.
TFormPassword::TFormPassword(Settings& settings, int position, const std::string& memberRow,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), position_(position), row_(memberRow),
      network_(settings.MultiplayerMode) {
    setWindowTitle(WordText(W::Welcome));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(16, 12, 16, 12);
    // Each Build step returns the next free grid row, so the network rows and the foot stack below
    // the player rows.
    int row = BuildPlayerRows(grid);
    row = BuildNetworkRows(grid, row);
    BuildFoot(grid, row);
    // The fixed size is 380 x 455 with the network rows and 320 x 295 without them.
    setFixedSize(network_ ? 380 : 320, network_ ? 455 : 295);
    // Fill runs before ConnectNetwork, so its starting role and port texts are set before any
    // handler is connected.
    Fill();
    ConnectNetwork();
}

int TFormPassword::BuildPlayerRows(QGridLayout* grid) {
    LabelName = new QLabel(WordText(W::EnterYourName), this);
    LabelPassword = new QLabel(WordText(W::EnterYourPassword), this);
    LabelRepeat = new QLabel(WordText(W::PasswordAgain), this);
    EditName = new QLineEdit(this);
    EditPassword = new QLineEdit(this);
    EditRepeat = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditRepeat->setObjectName(QStringLiteral("EditRepeat"));
    // The name length is 9 in network mode and 20 otherwise. Fill relies on this limit to decide
    // whether the last saved name can be reused.
    EditName->setMaxLength(network_ ? 9 : 20);
    for (QLineEdit* e : {EditPassword, EditRepeat}) {
        // Five characters matches the padding of the password to 5 in Confirm.
        e->setMaxLength(5);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // '#'
    }
    int row = 0;
    // Three label-and-edit pairs, each taking two full-width rows, so the function returns 6.
    // Enter in any of the three edits runs Confirm.
    for (auto [label, edit] :
         {std::pair{LabelName, EditName}, std::pair{LabelPassword, EditPassword},
          std::pair{LabelRepeat, EditRepeat}}) {
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(edit, row++, 0, 1, 2);
        connect(edit, &QLineEdit::returnPressed, this, &TFormPassword::Confirm);
    }
    return row;
}

// The network controls, shown in network mode only.
int TFormPassword::BuildNetworkRows(QGridLayout* grid, int row) {
    // The widgets are created even outside network mode, so every pointer Fill and Confirm touch
    // is valid. They are then hidden at the end by network_.
    RoleChoice = new QComboBox(this);
    RoleChoice->addItem(WordText(W::ServerCreatesGame));
    RoleChoice->addItem(WordText(W::ClientEntersGame));
    auto* roleLabel = new QLabel(WordText(W::ServerOrClient), this);
    addressLabel_ = new QLabel(WordText(W::EnterServerIp), this);
    auto* portLabel = new QLabel(WordText(W::EnterServerPort), this);
    auto* gamesLabel = new QLabel(WordText(W::NumberGames), this);
    EditAddress = new QLineEdit(this);
    EditAddress->setMaxLength(20);
    EditPort = new QLineEdit(this);
    for (QLineEdit* e : {EditAddress, EditPort})
        connect(e, &QLineEdit::returnPressed, this, &TFormPassword::Confirm);
    EditPort->setMaxLength(5);
    GamesCounter = new QSpinBox(this);
    GamesCounter->setRange(1, 30);
    GamesCounter->setEnabled(false);
    ButtonAddresses = DialogButton(settings_, WordText(W::ReceiveIpAddresses), this);
    ButtonHelp = DialogButton(settings_, QStringLiteral("?"), this);
    const std::vector<QWidget*> net = {roleLabel,       RoleChoice, addressLabel_, EditAddress,
                                       portLabel,       EditPort,   gamesLabel,    GamesCounter,
                                       ButtonAddresses, ButtonHelp};
    // Six rows follow: the role label, the role list, the address and port labels, their edits,
    // the games counter and the two buttons. From row 6 this ends at row 12.
    grid->addWidget(roleLabel, row++, 0, 1, 2);
    grid->addWidget(RoleChoice, row++, 0, 1, 2);
    grid->addWidget(addressLabel_, row, 0);
    grid->addWidget(portLabel, row++, 1);
    grid->addWidget(EditAddress, row, 0);
    grid->addWidget(EditPort, row++, 1);
    grid->addWidget(gamesLabel, row, 0);
    grid->addWidget(GamesCounter, row++, 1);
    grid->addWidget(ButtonAddresses, row, 0);
    grid->addWidget(ButtonHelp, row++, 1);
    // Two columns of three, filled down the first column, then the second.
    for (int i = 0; i < kAddressBoxes; ++i) {
        EditOwnAddress[i] = new QLineEdit(this);
        EditOwnAddress[i]->setReadOnly(true);
        EditOwnAddress[i]->hide();
        grid->addWidget(EditOwnAddress[i], row + i % 3, i / 3);
    }
    connect(ButtonAddresses, &QPushButton::clicked, this, [this] { ShowOwnAddresses(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] {
        // Without a help folder the "?" button does nothing.
        if (!HelpFolder.isEmpty()) OpenRouterHelp(HelpFolder);
    });
    for (QWidget* w : net)
        w->setVisible(network_);
    // Skips the three rows of address boxes: starting at 6, this returns 15.
    return row + 3;
}

// The logo above "Ok" and "Cancel" at the foot.
void TFormPassword::BuildFoot(QGridLayout* grid, int row) {
    // ButtonAddresses and ButtonHelp come from BuildNetworkRows, so that function must run before
    // this one.
    ButtonOk = DialogButton(settings_, WordText(W::Ok), this);
    ButtonCancel = DialogButton(settings_, WordText(W::Cancel), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    // Enter in the three boxes confirms through their own signal; a default button (the dialog
    // makes the first auto-default one so) would confirm a second time, and a second wait would
    // then hold the port after the first one's Cancel.
    for (QPushButton* b : {ButtonOk, ButtonCancel, ButtonAddresses, ButtonHelp}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    auto* logo = new QLabel(this);
    logo->setPixmap(
        QPixmap::fromImage(BuiltinPicture(QStringLiteral("Logo"), devicePixelRatioF())));
    logo->setAlignment(Qt::AlignCenter);
    grid->addWidget(logo, row, 0, 1, 2);
    // The stretch goes on the logo row, so extra height grows the logo's row and keeps the buttons
    // at the bottom edge.
    grid->setRowStretch(row++, 1); // the buttons stand at the foot
    grid->addWidget(ButtonOk, row, 0);
    grid->addWidget(ButtonCancel, row, 1);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormPassword::Confirm);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A saved member only types his password; a new player starts from the last name typed.
void TFormPassword::Fill() {
    // The saved peer address and port are the fallbacks the filters in ConnectNetwork restore.
    lastAddress_ = Cp1251Text(settings_.PeerAddress);
    lastPort_ = Cp1251Text(settings_.PeerPort);
    // Positions 1 to kMemberRows are saved club slots: the name comes from the member row and only
    // the password can be typed.
    if (position_ >= 1 && position_ <= kMemberRows) {
        EditName->setText(Cp1251Text(ListMember(row_).name).trimmed());
        for (QWidget* w : {static_cast<QWidget*>(EditName), static_cast<QWidget*>(EditRepeat),
                           static_cast<QWidget*>(LabelName), static_cast<QWidget*>(LabelRepeat)})
            w->setEnabled(false);
        EditPassword->setFocus();
    } else {
        QString last = Cp1251Text(settings_.PlayerName);
        // A saved name longer than the edit allows is replaced by the Mr X word rather than cut.
        // For example, a 12-character name in network mode, where the limit is 9.
        if (last.size() > EditName->maxLength()) last = WordText(W::MrX);
        EditName->setText(last.trimmed());
        EditName->setFocus();
    }
    // The host role comes first, so the address stays disabled and empty until the guest role is
    // chosen. The port is filled from the last kept value.
    if (network_) {
        RoleChoice->setCurrentIndex(0);
        addressLabel_->setEnabled(false);
        EditAddress->setEnabled(false);
        EditPort->setText(lastPort_);
    }
}

// The address takes digits and dots only, the port digits only; a guest's address is kept for
// the next time the guest's role is chosen.
void TFormPassword::ConnectNetwork() {
    // Choosing the guest role brings back the remembered address; going back to host clears the
    // box without forgetting it.
    connect(RoleChoice, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool guest = i == 1;
        addressLabel_->setEnabled(guest);
        EditAddress->setEnabled(guest);
        EditAddress->setText(guest ? lastAddress_ : QString());
    });
    // textEdited fires only on user edits, so the setText inside does not call this handler again.
    // Any character other than a digit or dot reverts the whole text to the last accepted address.
    connect(EditAddress, &QLineEdit::textEdited, this, [this](const QString& text) {
        static const QRegularExpression kAddress(QStringLiteral("^[0-9.]*$"));
        if (!kAddress.match(text).hasMatch()) {
            EditAddress->setText(lastAddress_);
            return;
        }
        // An empty text is not remembered, so clearing the box keeps the earlier guest address for
        // the next role switch.
        if (RoleChoice->currentIndex() == 1 && !text.isEmpty()) lastAddress_ = text;
    });
    connect(EditPort, &QLineEdit::textEdited, this, [this](const QString& text) {
        static const QRegularExpression kPort(QStringLiteral("^[0-9]*$"));
        // A bad character restores the previous text. lastPort_ then takes whatever the box holds,
        // including an empty text.
        if (!kPort.match(text).hasMatch()) EditPort->setText(lastPort_);
        lastPort_ = EditPort->text();
    });
}

void TFormPassword::Message(const QString& text, QWidget* focus) {
    // Tests set OnMessage to collect messages. Otherwise a modal warning shows. Focus then moves
    // to the field the message is about.
    if (OnMessage)
        OnMessage(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
    if (focus) focus->setFocus();
}

// The checks run in order: name, password, then for a saved member the stored password and the
// member row. The first failure shows its message and leaves the dialog open.
void TFormPassword::Confirm() {
    const QString name = EditName->text();
    if (name.trimmed().isEmpty()) return Message(WordText(W::IncorrectName), EditName);
    // The trimmed name is stored before the password checks, so it is kept even when a later check
    // fails.
    settings_.PlayerName = Utf8ToCp1251(name.trimmed().toStdString());
    const bool saved = position_ >= 1 && position_ <= kMemberRows;
    // The typed password is padded with blanks to 5 bytes, the same form the stored password is
    // compared in.
    const std::string typed = PadRight(Utf8ToCp1251(EditPassword->text().toStdString()), 5);
    // A new player must type the same password twice. Two empty boxes count as equal.
    if (!saved && EditPassword->text() != EditRepeat->text())
        return Message(WordText(W::PasswordsDiffer), EditPassword);
    ChosenPlayer p;
    p.position = saved ? position_ : kNewPlayerPosition;
    if (saved) {
        if (typed != DecodePassword(row_))
            return Message(WordText(W::IncorrectPassword), EditPassword);
        // The member's figures are read by loading the single row as a one-line club. A row that
        // fails to load is reported as a wrong password.
        ClubLines one{};
        one[0] = row_;
        const std::optional<ClubMember> m = LoadMember(one, 1);
        if (!m) return Message(WordText(W::IncorrectPassword), EditPassword);
        p.name = m->name;
        p.password = m->password;
        p.games = m->games;
        p.score = m->score;
        p.rating = m->rating;
    } else {
        // A new player's name is padded to 20 bytes and gets the new-player position.
        p.name = PadRight(Utf8ToCp1251(name.trimmed().toStdString()), 20);
        p.password = typed;
    }
    player_ = p;
    // In network mode StartDuel decides whether the dialog closes; a failed connection or a
    // cancelled wait keeps it open.
    if (network_) {
        StartDuel();
        return;
    }
    start_ = true;
    accept();
}

void TFormPassword::StartDuel() {
    // Only the guest's address is checked; the host listens on every IPv4 address and needs only
    // the port.
    const bool guest = RoleChoice->currentIndex() == 1;
    // The parts are read as decimal numbers: "010" is ten, never eight.
    const auto address = ParsePeerAddress(EditAddress->text().toStdString());
    if (guest && (!PeerAddressOk(EditAddress->text()) || !address)) {
        Message(WordText(W::IncorrectIpAddress), EditAddress);
        return;
    }
    const auto port = ParsePeerPort(EditPort->text().toStdString());
    if (!port) {
        Message(WordText(W::IncorrectPort), EditPort);
        return;
    }
    // Only a port that passed its check is ever kept.
    settings_.PeerPort = Utf8ToCp1251(EditPort->text().toStdString());
    if (guest) settings_.PeerAddress = Utf8ToCp1251(EditAddress->text().toStdString());
    // Without a duel session the dialog closes with no start flag.
    if (!Duel) {
        reject();
        return;
    }
    Duel->SetOwnName(player_.name);
    if (guest) {
        Duel->Join(PeerHostAddress(*address), *port);
    } else if (!Duel->Host(QHostAddress(QHostAddress::AnyIPv4), *port)) {
        // The port is taken or not ours to have.
        Message(WordText(W::IncorrectPort), EditPort);
        return;
    }
    // The wait dialog lives on this stack frame; tests run it through RunWait instead of a modal
    // exec.
    TFormWait wait(settings_, *Duel, this);
    if (RunWait)
        RunWait(wait);
    else
        wait.exec();
    if (!wait.StartFlag()) return; // Cancel: another try from here
    start_ = true;
    accept();
}

void TFormPassword::ShowOwnAddresses() {
    // Without an ExternalAddress source the external address is passed as empty.
    const QString external = ExternalAddress ? ExternalAddress() : QString();
    const std::vector<AddressBox> boxes =
        OwnAddressBoxes(LocalIpv4Addresses(), external, ExternalAddressSite);
    // A box is shown only when there is a matching entry: with two entries, boxes 0 and 1 show and
    // 2 to 5 are hidden. Calling again hides boxes that an earlier call showed.
    for (std::size_t i = 0; i < EditOwnAddress.size(); ++i) {
        QLineEdit* box = EditOwnAddress[i];
        box->setVisible(i < boxes.size());
        if (i >= boxes.size()) continue;
        box->setText(boxes[i].Text);
        box->setToolTip(boxes[i].Hint);
    }
}

} // namespace zorvan
