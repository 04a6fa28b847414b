/*
 * Builds the account window from six page objects that receive this window's controls and the
 * account session, and routes each button to requests against the accounts address deciphered from
 * the settings. A request updates the session or the window's read flags, and UpdateView then
 * redraws the pages from them. The profile window TFAcc2 edits the profile fields and a chosen
 * picture, and changes the session only after the server accepts a save. User interaction goes
 * through AccountPrompts, and every member is checked before it is called, so tests can leave some
 * of them empty.
 */
#include "online/form_acc.h"

#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/notice.h"
#include "kit/word_text.h"
#include "online/account_requests.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/country_flags.h"
#include "protocol/countries.h"
#include "protocol/wire_format.h"
#include "storage/cipher.h"
#include "storage/cp1251.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

namespace zorvan {
namespace {

// Labels are in the order of TInfo14::Texts(), so a field's index picks its label; the array
// length is tied to profile::kFieldCount.
constexpr std::array<W, profile::kFieldCount> kProfileLabels = {
    W::YourFirstName, W::YourLastName, W::AboutYou,      W::YourPhone,  W::YourEmail,
    W::YourWebSite,   W::YourSkype,    W::YourOk,        W::YourVk,     W::YourTelegram,
    W::YourFacebook,  W::YourTwitter,  W::YourInstagram, W::YourYouTube};

} // namespace

// Leading and trailing spaces are dropped before the UTF-8 text is converted to CP1251.
std::string TypedText(const QString& text) {
    return Utf8ToCp1251(text.trimmed().toStdString());
}

QIcon CountryFlagIcon(int continent, int entry) {
    const std::string file = FlagFile(continent, entry);
    // A transparent 16 x 11 pixmap keeps every icon the same size when the entry has no flag file
    // or the file fails to load.
    QPixmap flag(16, 11);
    flag.fill(Qt::transparent);
    if (!file.empty()) {
        const QPixmap read(QString::fromStdString(file));
        if (!read.isNull()) flag = read;
    }
    return QIcon(flag);
}

W ProfileLabel(std::size_t field) {
    // There is no bounds check, so field must be below profile::kFieldCount.
    return kProfileLabels[field];
}

QString ProfileText(const TInfo14& info) {
    const auto fields = info.Texts();
    QString text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Empty fields are left out, so a blank profile gives an empty text; trimmed removes the
        // final newline.
        if (fields[i]->empty()) continue;
        text += WordText(kProfileLabels[i]) + QStringLiteral(": ") + Cp1251Text(*fields[i]) +
                QLatin1Char('\n');
    }
    return text.trimmed();
}

AccountPrompts DefaultAccountPrompts(QWidget* parent) {
    AccountPrompts p;
    p.message = [](const QString& text, const QString& title) { ShowNotice(text, title); };
    p.question = [parent](const QString& q) {
        // Only an explicit Yes counts; closing the box answers no.
        return QMessageBox::question(parent, WordText(W::VelGamesClub), q) == QMessageBox::Yes;
    };
    p.openUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    p.choosePicture = [parent] {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("JPEG (*.jpg *.jpeg)"));
    };
    return p;
}

QImage AccountPicture(const std::string* jpeg, char sex) {
    if (jpeg) {
        QImage image;
        if (image.loadFromData(reinterpret_cast<const uchar*>(jpeg->data()),
                               static_cast<int>(jpeg->size()), "JPEG"))
            return image;
    }
    // A JPEG that fails to decode falls back exactly as a missing one does; 'W' picks one built-in
    // picture and any other value picks the other.
    return BuiltinPicture(sex == 'W' ? QStringLiteral("GAcNoF") : QStringLiteral("GAcNoM"));
}

TFAcc1::TFAcc1(Settings& settings, AccountSession& session, WebClient& client, bool fromFifthSlot,
               QWidget* parent)
    : QDialog(parent), AccountControls(), prompts(DefaultAccountPrompts(this)), settings_(settings),
      session_(session), client_(client), fromFifthSlot_(fromFifthSlot) {
    setWindowTitle(WordText(W::VelGamesClub));
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    // Every tab title stays in sight: the window widens rather than scrolling the tabs.
    PageControl1->setUsesScrollButtons(false);
    top->addWidget(PageControl1);
    // Must come before UpdateView, which calls every page through the pointers BuildPages sets.
    BuildPages();
    // Created here, before Connect, which wires it to accept.
    ButtonClose = DialogButton(settings_, WordText(W::AccountClose), this);
    top->addWidget(ButtonClose, 0, Qt::AlignRight);
    Connect();
    UpdateView();
}

void TFAcc1::BuildPages() {
    const auto add = [this](auto* page) {
        PageControl1->addTab(page, page->Title());
        return page;
    };
    // The order of these calls fixes the tab indexes that Connect tests: 2 is the rating list and
    // 3 is the Vels.
    member_ = add(new AccountMemberPage(settings_, session_, *this));
    results_ = add(new AccountResultsPage(settings_, *this));
    top_ = add(new AccountTopPage(settings_, *this));
    vels_ = add(new AccountVelsPage(settings_, *this));
    own_ = add(new AccountProfilePage(settings_, *this, true));
    president_ = add(new AccountProfilePage(settings_, *this, false));
    // The account page reports its own changes here, so the other tabs and the buttons follow
    // them.
    member_->OnChanged = [this] { UpdateView(); };
}

void TFAcc1::Connect() {
    connect(ButtonCreate, &QPushButton::clicked, this, [this] { CreateClick(); });
    connect(ButtonLogin, &QPushButton::clicked, this, [this] { LoginClick(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(ButtonResults, &QPushButton::clicked, this, [this] { RefreshResults(); });
    connect(ButtonTop, &QPushButton::clicked, this, [this] { RefreshTop(); });
    connect(ButtonVels, &QPushButton::clicked, this, [this] { RefreshVels(); });
    connect(ButtonRefill, &QPushButton::clicked, this, [this] { RefillClick(); });
    connect(ButtonTransfer, &QPushButton::clicked, this, [this] { TransferClick(); });
    connect(ButtonEditInfo, &QPushButton::clicked, this, [this] { EditInfoClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        // The lists are read when first shown.
        if (tab == 2 && !topRead_) RefreshTop();
        // Without a login the Vels tab opens without a read; a later visit after logging in reads
        // the balance.
        if (tab == 3 && !balanceRead_ && session_.LoggedIn()) RefreshVels();
    });
}

// Off unless a driving script sets it before the window shows.
bool TFAcc1::TraceControls = false;

void TFAcc1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A signed-out window puts the cursor in the nick field.
    if (!session_.LoggedIn()) EditNick->setFocus();
    // Delayed so the layout has placed the widgets before their screen positions are read.
    if (TraceControls) QTimer::singleShot(300, this, [this] { TraceControlPlaces(); });
}

void TFAcc1::TraceControlPlaces() {
    const std::pair<const char*, QWidget*> controls[] = {
        {"EditNick", EditNick},      {"EditPassword", EditPassword}, {"EditEmail", EditEmail},
        {"EditCity", EditCity},      {"ButtonCreate", ButtonCreate}, {"ButtonLogin", ButtonLogin},
        {"ButtonSave", ButtonSave},  {"ButtonDelete", ButtonDelete}, {"ButtonClose", ButtonClose},
        {"CheckRating", CheckRating}};
    for (const auto& [name, widget] : controls) {
        // A check box takes clicks on its box and text only, not on the rest of its row.
        const QPoint c = widget == CheckRating
                             ? widget->mapToGlobal(QPoint(8, widget->height() / 2))
                             : widget->mapToGlobal(widget->rect().center());
        // Global screen coordinates, one line per control, flushed below so a reading script
        // receives them at once.
        std::printf("account-control %s %d %d\n", name, c.x(), c.y());
    }
    std::fflush(stdout);
}

std::string TFAcc1::Address() const {
    // Deciphered from the settings on every call, so a configuration change reaches the next
    // request.
    return DecipherText(settings_.AccountsPath, kServiceKey);
}

std::string TFAcc1::RememberedFile() const {
    return ParentFolder() + kRememberedLoginFileName;
}

void TFAcc1::Message(const QString& text, const QString& title) {
    if (prompts.message) prompts.message(text, title);
}

void TFAcc1::UpdateView() {
    const bool in = session_.LoggedIn();
    // The remembered-login file is checked on every redraw, so the effect of SaveClick and
    // DeleteClick shows at once.
    member_->Show(fromFifthSlot_, std::filesystem::exists(RememberedFile()));
    results_->Show(session_);
    vels_->Show(session_, balanceRead_);
    own_->Show(session_.user.Info, session_.picture ? &*session_.picture : nullptr,
               session_.user.Sex, in);
    ButtonEditInfo->setEnabled(in);
    president_->Show(session_.president,
                     session_.presidentPicture ? &*session_.presidentPicture : nullptr, 'M',
                     session_.presidentRead);
}

void TFAcc1::CreateClick() {
    // The creation date is sent as dd.MM.yyyy, taken from the local clock.
    const std::string today =
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const RegisterResult r = CreateAccount(session_, client_, Address(), today);
    // A newly created account counts as having its balance known, so the Vels tab does not read
    // it; any other result clears the flag.
    balanceRead_ = r == RegisterResult::Created;
    UpdateView();
    // Called after UpdateView, once the login button has turned into "Sign out".
    if (balanceRead_) LeaveSignOut();
    Message(WordText(r == RegisterResult::Created     ? W::AccountCreated
                     : r == RegisterResult::NickTaken ? W::NickTaken
                                                      : W::CouldNotCreateAccount));
}

void TFAcc1::LoginClick() {
    if (session_.LoggedIn()) {
        // Signing out forgets the balance, so the Vels tab reads it again after the next login.
        SignOut(session_);
        balanceRead_ = false;
        UpdateView();
        return;
    }
    if (!Login(session_, client_, Address())) {
        UpdateView();
        Message(WordText(W::LoginFailed));
        return;
    }
    balanceRead_ = true; // the account record carries the balance
    member_->ShowAccount();
    UpdateView();
    LeaveSignOut();
}

void TFAcc1::LeaveSignOut() {
    // The login button has just become "Sign out": an Enter meant for the login must not press
    // it, nor one that lands there from a button that was disabled.
    ButtonClose->setFocus();
}

void TFAcc1::SaveClick() {
    WriteRememberedLogin(RememberedFile(), session_.user.Nick, session_.user.Pw);
    UpdateView();
}

void TFAcc1::DeleteClick() {
    DeleteRememberedLogin(RememberedFile());
    UpdateView();
}

void TFAcc1::RefreshResults() {
    if (!session_.LoggedIn()) return;
    // A failed record read leaves gameRead false. The place is requested only after a successful
    // read, using the rating that read returned.
    session_.gameRead =
        ReadGameRecord(client_, Address(), session_.user, session_.game) == ReadResult::Read;
    if (session_.gameRead) {
        if (const auto place = ReadOwnAccountPlace(client_, Address(), session_.game.Rating))
            session_.game.Place = *place;
    }
    UpdateView();
}

void TFAcc1::RefreshTop() {
    const auto list = ReadAccountTopList(client_, Address());
    // A failed read leaves topRead_ false, so the next switch to the tab tries again; the page is
    // given the empty optional to show.
    topRead_ = list.has_value();
    top_->Show(list);
}

void TFAcc1::RefreshVels() {
    if (!session_.LoggedIn()) return;
    long long balance = 0;
    balanceRead_ = ReadPoints(client_, Address(), session_.user, balance) == ReadResult::Read;
    // The balance is kept in user.R04, which TransferClick compares amounts against.
    if (balanceRead_) session_.user.R04 = balance;
    UpdateView();
}

void TFAcc1::RefillClick() {
    // The clipboard receives the nick followed by "#Refill" before the message and the payment
    // page are shown.
    if (QClipboard* clip = QApplication::clipboard())
        clip->setText(Cp1251Text(session_.user.Nick) + QStringLiteral("#Refill"));
    Message(WordText(W::PayComment), WordText(W::PaymentCredited));
    if (prompts.openUrl)
        prompts.openUrl(
            QString::fromStdString(RouteAddress(BuiltInAddress(kBuiltInPayPage) + "100")));
}

void TFAcc1::TransferClick() {
    const long long amount = SpinAmount->value();
    const std::string to = TypedText(EditRecipient->text());
    // Refused before any request is made.
    if (amount > session_.user.R04) return Message(WordText(W::NotEnoughVels));
    // A zero amount is refused here, without a question or a request.
    if (amount == 0) return Message(WordText(W::EmptyTransfer));
    const QString question = WordText(W::TransferQuestion) + QStringLiteral(" \"") +
                             Cp1251Text(to) + QStringLiteral("\" ") + QString::number(amount) +
                             QLatin1Char(' ') + WordText(W::Vels) + QLatin1Char('?');
    // A missing question prompt counts as no, so no request is made.
    if (!prompts.question || !prompts.question(question)) return;
    switch (TransferVels(client_, Address(), session_.user, to, amount)) {
    case TransferResult::Done:
        // The balance is read again from the server, so the tab shows the server's figure after
        // the transfer or the refusal.
        RefreshVels();
        return Message(WordText(W::TransferDone));
    case TransferResult::NoRecipient:
        return Message(WordText(W::NoSuchMember));
    case TransferResult::TooLow:
        RefreshVels();
        return Message(WordText(W::NotEnoughVels));
    case TransferResult::Refused:
    case TransferResult::Failed:
        return Message(WordText(W::NoConnectExclamation));
    }
}

void TFAcc1::EditInfoClick() {
    // The window is modal and writes into the same session, so the view is redrawn after it
    // closes.
    TFAcc2 profile(settings_, session_, client_, prompts, this);
    profile.exec();
    UpdateView();
}

// ---- TFAcc2 ------------------------------------------------------------------------------------

TFAcc2::TFAcc2(Settings& settings, AccountSession& session, WebClient& client,
               const AccountPrompts& prompts, QWidget* parent)
    : QDialog(parent), settings_(settings), session_(session), client_(client), prompts_(prompts) {
    setWindowTitle(WordText(W::AboutMe));
    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    // A copy of the profile; Texts() yields pointers into this copy, and the boxes are filled from
    // them.
    TInfo14 info = session_.user.Info;
    const auto fields = info.Texts();
    // 14 rows, matching the size of Edit and the number of profile labels; each box is limited to
    // its field's longest length.
    for (int i = 0; i < 14; ++i) {
        grid->addWidget(new QLabel(WordText(ProfileLabel(static_cast<std::size_t>(i))), this), i,
                        0);
        Edit[i] = new QLineEdit(Cp1251Text(*fields[static_cast<std::size_t>(i)]), this);
        Edit[i]->setMaxLength(profile::kFields[static_cast<std::size_t>(i)].longest);
        Edit[i]->setMinimumWidth(260);
        grid->addWidget(Edit[i], i, 1);
    }
    auto* note = new QLabel(WordText(W::InfoVisibleToMembers), this);
    note->setWordWrap(true);
    // Row 14, below the fields, spanning both columns.
    grid->addWidget(note, 14, 0, 1, 2);
    layout->addLayout(grid, 1);

    auto* right = new QVBoxLayout;
    ImagePhoto = new QLabel(this);
    ImagePhoto->setFixedSize(200, 250);
    ImagePhoto->setFrameShape(QFrame::Box);
    ImagePhoto->setCursor(Qt::PointingHandCursor);
    // The filter below turns a click on the picture into the file chooser.
    ImagePhoto->installEventFilter(this);
    ImagePhoto->setPixmap(QPixmap::fromImage(
        AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
    right->addWidget(ImagePhoto);
    ButtonPhoto = DialogButton(settings_, WordText(W::RefreshPhoto), this);
    // Stays disabled until ChoosePicture has accepted a file.
    ButtonPhoto->setEnabled(false);
    ButtonInfo = DialogButton(settings_, WordText(W::UpdateInfo), this);
    ButtonClose = DialogButton(settings_, WordText(W::AccountClose), this);
    right->addWidget(ButtonPhoto);
    right->addWidget(ButtonInfo);
    right->addStretch(1);
    right->addWidget(ButtonClose);
    layout->addLayout(right);

    connect(ButtonPhoto, &QPushButton::clicked, this, [this] { PhotoClick(); });
    connect(ButtonInfo, &QPushButton::clicked, this, [this] { InfoClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

std::string TFAcc2::Address() const {
    return DecipherText(settings_.AccountsPath, kServiceKey);
}

bool TFAcc2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImagePhoto && event->type() == QEvent::MouseButtonRelease) {
        if (prompts_.choosePicture) {
            const QString file = prompts_.choosePicture();
            if (!file.isEmpty()) ChoosePicture(file);
        }
        // The release is consumed even when no chooser prompt is set.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFAcc2::ChoosePicture(const QString& file) {
    QImageReader reader(file);
    // Only a JPEG of exactly 200 x 250 pixels is accepted; an unreadable or missing file fails
    // here or at the open.
    const bool jpeg = reader.format() == "jpeg" && reader.size() == QSize(200, 250);
    QFile f(file);
    if (!jpeg || !f.open(QIODevice::ReadOnly)) {
        if (prompts_.message) prompts_.message(WordText(W::PhotoFormat), {});
        return false;
    }
    const QByteArray bytes = f.readAll();
    // The file's bytes are kept unchanged, not re-encoded, and PhotoClick uploads them.
    chosen_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ImagePhoto->setPixmap(QPixmap::fromImage(AccountPicture(&chosen_, session_.user.Sex)));
    ButtonPhoto->setEnabled(true);
    return true;
}

void TFAcc2::PhotoClick() {
    if (chosen_.empty()) return;
    if (SavePicture(client_, Address(), session_.user, chosen_) != SaveResult::Saved) {
        if (prompts_.message) prompts_.message(WordText(W::PhotoUploadFailed), {});
        // After a failure the shown picture returns to the session's picture while chosen_ and the
        // enabled button remain, so another click retries the upload.
        ImagePhoto->setPixmap(QPixmap::fromImage(
            AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
        return;
    }
    // The picture is read back from the server instead of using chosen_, so the session holds what
    // the server stores; a failed read leaves no picture and pictureRead false.
    session_.picture = ReadPicture(client_, session_.user.Nick);
    session_.pictureRead = session_.picture.has_value();
    ImagePhoto->setPixmap(QPixmap::fromImage(
        AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
    ButtonPhoto->setEnabled(false);
    chosen_.clear();
}

void TFAcc2::InfoClick() {
    // A fresh record filled from all 14 boxes, so a box that was cleared clears its field.
    TInfo14 info;
    const auto fields = info.Texts();
    for (int i = 0; i < 14; ++i)
        *fields[static_cast<std::size_t>(i)] = TypedText(Edit[i]->text());
    if (SaveProfile(client_, Address(), session_.user, info) == SaveResult::Saved) {
        // On a failed save the session keeps its old profile while the boxes keep the typed text.
        session_.user.Info = info;
    } else if (prompts_.message) {
        prompts_.message(WordText(W::NoConnectExclamation), {});
    }
}

} // namespace zorvan
