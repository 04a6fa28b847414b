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

std::string Typed(const QString& text) {
    return Utf8ToCp1251(text.trimmed().toStdString());
}

QPixmap LampPicture(wire::Lamp lamp) {
    const char* name = lamp == wire::Lamp::kGreen    ? "LampG24"
                       : lamp == wire::Lamp::kYellow ? "LampY24"
                                                     : "LampR24";
    return QPixmap::fromImage(BuiltinPicture(QString::fromLatin1(name)));
}

QIcon FlagIcon(int continent, int entry) {
    const std::string file = FlagFile(continent, entry);
    QPixmap flag(16, 11);
    flag.fill(Qt::transparent);
    if (!file.empty()) {
        const QPixmap read(QString::fromStdString(file));
        if (!read.isNull()) flag = read;
    }
    return QIcon(flag);
}

constexpr std::array<W, profile::kFieldCount> kProfileLabels = {
    W::YourFirstName, W::YourLastName, W::AboutYou,      W::YourPhone,  W::YourEmail,
    W::YourWebSite,   W::YourSkype,    W::YourOk,        W::YourVk,     W::YourTelegram,
    W::YourFacebook,  W::YourTwitter,  W::YourInstagram, W::YourYouTube};

QString ProfileText(const TInfo14& info) {
    const auto fields = info.Texts();
    QString text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->empty()) continue;
        text += WordText(kProfileLabels[i]) + QStringLiteral(": ") + Cp1251Text(*fields[i]) +
                QLatin1Char('\n');
    }
    return text.trimmed();
}

} // namespace

AccountPrompts DefaultAccountPrompts(QWidget* parent) {
    AccountPrompts p;
    p.message = [](const QString& text, const QString& title) { ShowNotice(text, title); };
    p.question = [parent](const QString& q) {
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
    return BuiltinPicture(sex == 'W' ? QStringLiteral("GAcNoF") : QStringLiteral("GAcNoM"));
}

TFAcc1::TFAcc1(Settings& settings, AccountSession& session, WebClient& client, bool fromFifthSlot,
               QWidget* parent)
    : QDialog(parent), prompts(DefaultAccountPrompts(this)), settings_(settings), session_(session),
      client_(client), fromFifthSlot_(fromFifthSlot) {
    setWindowTitle(WordText(W::VelGamesClub));
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    // Every tab title stays in sight: the window widens rather than scrolling the tabs.
    PageControl1->setUsesScrollButtons(false);
    top->addWidget(PageControl1);

    // 1. My account.
    auto* account = new QWidget;
    auto* grid = new QGridLayout(account);
    const auto lamp = [account] {
        auto* l = new QLabel(account);
        l->setFixedSize(24, 24);
        return l;
    };
    const auto edit = [account](int maxLength) {
        auto* e = new QLineEdit(account);
        e->setMaxLength(maxLength);
        return e;
    };
    // Room beyond each limit, so that an over-long entry shows its red lamp.
    EditNick = edit(20);
    EditPassword = edit(20);
    EditEmail = edit(40);
    EditCity = edit(25);
    LampNick = lamp();
    LampPassword = lamp();
    LampEmail = lamp();
    LampCity = lamp();
    CheckHide = new QCheckBox(WordText(W::HidePassword), account);
    ComboContinent = new QComboBox(account);
    ComboCountry = new QComboBox(account);
    ComboSex = new QComboBox(account);
    ComboSex->addItems({WordText(W::Male), WordText(W::Female)});
    EditKey = new QLineEdit(account);
    EditKey->setReadOnly(true);
    EditDate = new QLineEdit(account);
    EditDate->setReadOnly(true);
    CheckRating = new QCheckBox(WordText(W::PlayGlobalRating), account);
    ImageStar = new QLabel(account);
    ImageStar->setFixedSize(16, 16);
    LabelMembers = new QLabel(account);
    ButtonCreate = DialogButton(settings_, WordText(W::CreateAccount), account);
    ButtonLogin = DialogButton(settings_, WordText(W::LoginToAccount), account);
    ButtonSave = DialogButton(settings_, WordText(W::Save), account);
    ButtonDelete = DialogButton(settings_, WordText(W::Delete), account);
    for (int c = 1; c <= wire::kContinentCount; ++c)
        ComboContinent->addItem(QString::fromUtf8(wire::ContinentName(c).data(),
                                                  static_cast<int>(wire::ContinentName(c).size())));

    auto* heading = new QHBoxLayout;
    heading->addWidget(ImageStar);
    heading->addWidget(new QLabel(WordText(W::AccountInformation), account), 1);
    grid->addLayout(heading, 0, 0, 1, 4);
    int row = 1;
    const auto line = [&](W label, QWidget* field, QWidget* lampOrNull) {
        grid->addWidget(new QLabel(WordText(label), account), row, 0);
        grid->addWidget(field, row, 1, 1, lampOrNull ? 1 : 2);
        if (lampOrNull) grid->addWidget(lampOrNull, row, 2);
        ++row;
    };
    line(W::AccountNick, EditNick, LampNick);
    line(W::Password, EditPassword, LampPassword);
    grid->addWidget(CheckHide, row++, 1, 1, 2);
    line(W::EmailLabel, EditEmail, LampEmail);
    line(W::AccountCity, EditCity, LampCity);
    line(W::Continent, ComboContinent, nullptr);
    line(W::AccountCountry, ComboCountry, nullptr);
    grid->addWidget(EditKey, row++, 1, 1, 2);
    line(W::AccountSex, ComboSex, nullptr);
    line(W::Registration, EditDate, nullptr);
    grid->addWidget(CheckRating, row++, 0, 1, 3);
    grid->addWidget(LabelMembers, row++, 0, 1, 3);
    auto* buttons = new QGridLayout;
    buttons->addWidget(ButtonCreate, 0, 0);
    buttons->addWidget(ButtonLogin, 0, 1);
    buttons->addWidget(ButtonSave, 1, 0);
    buttons->addWidget(ButtonDelete, 1, 1);
    grid->addLayout(buttons, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    PageControl1->addTab(account, WordText(W::MyAccount));

    // 2. My results; 3. Top 10: a heading, the content and its refresh button.
    const auto listTab = [this](W heading, QWidget* content, W title) {
        auto* tab = new QWidget;
        auto* layout = new QVBoxLayout(tab);
        layout->addWidget(new QLabel(WordText(heading), tab));
        layout->addWidget(content, 1);
        auto* refresh = DialogButton(settings_, WordText(W::Refresh), tab);
        layout->addWidget(refresh, 0, Qt::AlignRight);
        PageControl1->addTab(tab, WordText(title));
        return refresh;
    };
    LabelResults = new QLabel;
    LabelResults->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ButtonResults = listTab(W::InformationAboutYourGames, LabelResults, W::MyResults);
    GridTop = new QTableWidget(0, 5);
    GridTop->setHorizontalHeaderLabels({WordText(W::Place), WordText(W::AccountPlayer),
                                        WordText(W::AccountCity), WordText(W::AccountCountry),
                                        WordText(W::AccountRating)});
    GridTop->verticalHeader()->hide();
    GridTop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTop->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridTop->horizontalHeader()->setStretchLastSection(true);
    ButtonTop = listTab(W::TopTenRated, GridTop, W::Top10);

    // 4. Vels.
    auto* vels = new QWidget;
    auto* velsLayout = new QGridLayout(vels);
    auto* coin = new QLabel(vels);
    coin->setPixmap(QPixmap::fromImage(BuiltinPicture(QStringLiteral("GVels128"))));
    velsLayout->addWidget(coin, 0, 0, 2, 1);
    LabelBalance = new QLabel(vels);
    QFont big = LabelBalance->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    LabelBalance->setFont(big);
    velsLayout->addWidget(LabelBalance, 0, 1, 1, 2);
    ButtonVels = DialogButton(settings_, WordText(W::Refresh), vels);
    ButtonRefill = DialogButton(settings_, WordText(W::Refill), vels);
    velsLayout->addWidget(ButtonVels, 1, 1);
    velsLayout->addWidget(ButtonRefill, 1, 2);
    velsLayout->addWidget(new QLabel(WordText(W::TransferTo), vels), 2, 0);
    EditRecipient = new QLineEdit(vels);
    EditRecipient->setMaxLength(12);
    velsLayout->addWidget(EditRecipient, 2, 1, 1, 2);
    SpinAmount = new QSpinBox(vels);
    SpinAmount->setRange(0, 1000000000);
    SpinAmount->setSuffix(QLatin1Char(' ') + WordText(W::Vels));
    velsLayout->addWidget(SpinAmount, 3, 1);
    ButtonTransfer = DialogButton(settings_, WordText(W::Transfer), vels);
    velsLayout->addWidget(ButtonTransfer, 3, 2);
    velsLayout->setRowStretch(4, 1);
    velsLayout->setColumnStretch(1, 1);
    PageControl1->addTab(vels, WordText(W::Vels));

    // 5. About me; 6. President.
    const auto profileTab = [this](QLabel*& picture, QLabel*& text) {
        auto* tab = new QWidget;
        auto* layout = new QHBoxLayout(tab);
        picture = new QLabel(tab);
        picture->setFixedSize(200, 250);
        picture->setFrameShape(QFrame::Box);
        layout->addWidget(picture, 0, Qt::AlignTop);
        text = new QLabel(tab);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* right = new QVBoxLayout;
        right->addWidget(text, 1);
        layout->addLayout(right, 1);
        return std::pair{tab, right};
    };
    auto [own, ownRight] = profileTab(ImageOwn, LabelOwnInfo);
    ButtonEditInfo = DialogButton(settings_, WordText(W::UpdateInfo), own);
    ownRight->addWidget(ButtonEditInfo, 0, Qt::AlignRight);
    PageControl1->addTab(own, WordText(W::AboutMe));
    auto [president, presidentRight] = profileTab(ImagePresident, LabelPresidentInfo);
    presidentRight->insertWidget(0, new QLabel(WordText(W::PresidentOfTheOrder), president));
    PageControl1->addTab(president, WordText(W::President));

    ButtonClose = DialogButton(settings_, WordText(W::AccountClose), this);
    top->addWidget(ButtonClose, 0, Qt::AlignRight);

    // The account's fields, then the handlers.
    const TVelUser& u = session_.user;
    EditNick->setText(Cp1251Text(u.Nick));
    EditPassword->setText(Cp1251Text(u.Pw));
    EditEmail->setText(Cp1251Text(u.EMail));
    EditCity->setText(Cp1251Text(u.City));
    ComboSex->setCurrentIndex(u.Sex == 'W' ? 1 : 0);
    const auto code = wire::ParseCountryCode(u.Country2).value_or(std::pair{1, 1});
    ComboContinent->setCurrentIndex(code.first - 1);
    FillCountries(code.first, code.second);
    CheckHide->setChecked(true);
    EditPassword->setEchoMode(QLineEdit::Password);
    // The hidden password shows "#" for each character.
    EditPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));

    for (QLineEdit* e : {EditNick, EditPassword, EditEmail, EditCity})
        connect(e, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
    connect(CheckHide, &QCheckBox::toggled, this, [this](bool on) {
        EditPassword->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    });
    connect(ComboContinent, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_) FillCountries(i + 1, 0);
    });
    connect(ComboCountry, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (filling_ || entry < 0) return;
        const int continent = ComboContinent->currentIndex() + 1;
        session_.user.Country2 = wire::CountryCode(continent, entry);
        session_.user.Country1 =
            std::string(wire::CountryKeyForCode(session_.user.Country2).value_or("Unknown"));
        EditKey->setText(Cp1251Text(session_.user.Country1));
    });
    connect(ComboSex, &QComboBox::currentIndexChanged, this,
            [this](int i) { session_.user.Sex = i == 1 ? 'W' : 'M'; });
    connect(CheckRating, &QCheckBox::toggled, this, [this](bool on) {
        if (!session_.LoggedIn()) return;
        session_.state = on ? AccountState::PlayingRating : AccountState::LoggedIn;
        UpdateView();
    });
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
        if (tab == 3 && !balanceRead_ && session_.LoggedIn()) RefreshVels();
    });
    UpdateView();
}

bool TFAcc1::TraceControls = false;

void TFAcc1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!session_.LoggedIn()) EditNick->setFocus();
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
        std::printf("account-control %s %d %d\n", name, c.x(), c.y());
    }
    std::fflush(stdout);
}

std::string TFAcc1::Address() const {
    return DecipherText(settings_.AccountsPath, kServiceKey);
}

std::string TFAcc1::RememberedFile() const {
    return ParentFolder() + kRememberedLoginFileName;
}

void TFAcc1::Message(const QString& text, const QString& title) {
    if (prompts.message) prompts.message(text, title);
}

void TFAcc1::FillCountries(int continent, int entry) {
    filling_ = true;
    ComboCountry->clear();
    const auto countries = wire::Countries(continent);
    for (std::size_t i = 0; i < countries.size(); ++i)
        ComboCountry->addItem(FlagIcon(continent, static_cast<int>(i)),
                              QString::fromUtf8(countries[i].name.data(),
                                                static_cast<int>(countries[i].name.size())));
    filling_ = false;
    const int shown = entry >= 0 && entry < ComboCountry->count() ? entry : 0;
    ComboCountry->setCurrentIndex(-1);
    ComboCountry->setCurrentIndex(shown);
}

void TFAcc1::FieldChanged() {
    if (!session_.LoggedIn()) {
        session_.user.Nick = Typed(EditNick->text());
        session_.user.Pw = Typed(EditPassword->text());
        session_.user.EMail = Typed(EditEmail->text());
        session_.user.City = Typed(EditCity->text());
    }
    UpdateView();
}

void TFAcc1::UpdateView() {
    using wire::Lamp;
    const bool in = session_.LoggedIn();
    const auto check = [](wire::AccountField f, QLineEdit* e) {
        return wire::CheckAccountField(f, Utf8ToCp1251(e->text().toStdString()));
    };
    const Lamp nick = check(wire::AccountField::kNick, EditNick);
    const Lamp pw = check(wire::AccountField::kPassword, EditPassword);
    const Lamp mail = check(wire::AccountField::kEmail, EditEmail);
    const Lamp city = check(wire::AccountField::kCity, EditCity);
    LampNick->setPixmap(LampPicture(nick));
    LampPassword->setPixmap(LampPicture(pw));
    LampEmail->setPixmap(LampPicture(mail));
    LampCity->setPixmap(LampPicture(city));
    // A red lamp says on pointing what its box may hold; the others need no word.
    LampNick->setToolTip(nick == Lamp::kRed ? WordText(W::NickRule) : QString());
    LampPassword->setToolTip(pw == Lamp::kRed ? WordText(W::PasswordRule) : QString());

    ButtonCreate->setEnabled(!in && nick != Lamp::kRed && city != Lamp::kRed &&
                             pw == Lamp::kGreen && mail == Lamp::kGreen);
    ButtonLogin->setEnabled(in || (nick != Lamp::kRed && pw == Lamp::kGreen));
    ButtonLogin->setText(WordText(in ? W::SignOut : W::LoginToAccount));
    const bool remembered = std::filesystem::exists(RememberedFile());
    ButtonSave->setEnabled(in && !remembered);
    ButtonDelete->setEnabled(remembered);
    for (QWidget* w : std::initializer_list<QWidget*>{EditNick, EditPassword, EditEmail, EditCity,
                                                      ComboContinent, ComboCountry, ComboSex})
        w->setEnabled(!in);
    CheckRating->setEnabled(in && fromFifthSlot_);
    {
        const QSignalBlocker block(CheckRating);
        CheckRating->setChecked(session_.state == AccountState::PlayingRating);
    }
    ImageStar->setPixmap(
        QPixmap::fromImage(BuiltinPicture(QString::fromLatin1(AccountStar(session_.state)))));
    EditDate->setText(Cp1251Text(session_.user.DateR));
    EditKey->setText(Cp1251Text(session_.user.Country1));
    LabelMembers->setText(WordText(W::ClubMembers) + (session_.members
                                                          ? QString::number(*session_.members)
                                                          : WordText(W::NoConnect)));

    // My results.
    if (!in) {
        LabelResults->setText(WordText(W::NotLoggedIn));
    } else if (!session_.gameRead) {
        LabelResults->setText(WordText(W::NoConnect));
    } else {
        const TVelGame& g = session_.game;
        const auto row = [](W label, const QString& value) {
            return WordText(label) + QStringLiteral(": ") + value + QLatin1Char('\n');
        };
        LabelResults->setText(row(W::PlayedGames, QString::number(g.Kon)) +
                              row(W::AccountRating, QString::number(g.Rating, 'f', 2)) +
                              row(W::Place, QString::number(g.Place)) +
                              row(W::MyBestScore, QString::number(g.Best)) +
                              row(W::PlayedCycles, QString::number(g.Sessions)) +
                              row(W::CurrentDeal, QString::number(g.KonL)) +
                              row(W::CurrentScore, QString::number(g.Score)));
    }

    // Vels.
    LabelBalance->setText(!in ? WordText(W::NotLoggedIn)
                          : !balanceRead_
                              ? WordText(W::Vels) + QStringLiteral(": ") + WordText(W::NoConnect)
                              : WordText(W::Vels) + QStringLiteral(": ") +
                                    QString::number(session_.user.R04));
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonVels, ButtonRefill, EditRecipient,
                                                      SpinAmount, ButtonTransfer})
        w->setEnabled(in);

    ShowProfile(ImageOwn, LabelOwnInfo, session_.user.Info,
                session_.picture ? &*session_.picture : nullptr, session_.user.Sex, in);
    ButtonEditInfo->setEnabled(in);
    ShowProfile(ImagePresident, LabelPresidentInfo, session_.president,
                session_.presidentPicture ? &*session_.presidentPicture : nullptr, 'M',
                session_.presidentRead);
}

void TFAcc1::ShowProfile(QLabel* picture, QLabel* text, const TInfo14& info,
                         const std::string* jpeg, char sex, bool read) {
    picture->setPixmap(QPixmap::fromImage(AccountPicture(jpeg, sex)));
    text->setText(read ? ProfileText(info) : WordText(W::NoConnect));
}

void TFAcc1::CreateClick() {
    const std::string today =
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const RegisterResult r = CreateAccount(session_, client_, Address(), today);
    balanceRead_ = r == RegisterResult::Created;
    UpdateView();
    if (balanceRead_) LeaveSignOut();
    Message(WordText(r == RegisterResult::Created     ? W::AccountCreated
                     : r == RegisterResult::NickTaken ? W::NickTaken
                                                      : W::CouldNotCreateAccount));
}

void TFAcc1::LoginClick() {
    if (session_.LoggedIn()) {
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
    EditEmail->setText(Cp1251Text(session_.user.EMail));
    EditCity->setText(Cp1251Text(session_.user.City));
    ComboSex->setCurrentIndex(session_.user.Sex == 'W' ? 1 : 0);
    if (const auto code = wire::ParseCountryCode(session_.user.Country2)) {
        filling_ = true;
        ComboContinent->setCurrentIndex(code->first - 1);
        filling_ = false;
        FillCountries(code->first, code->second);
    }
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
    topRead_ = list.has_value();
    GridTop->clearContents();
    GridTop->clearSpans();
    if (!list) {
        GridTop->setRowCount(1);
        GridTop->setSpan(0, 0, 1, GridTop->columnCount());
        GridTop->setItem(0, 0, new QTableWidgetItem(WordText(W::NoConnect)));
        return;
    }
    GridTop->setRowCount(static_cast<int>(list->size()));
    for (int r = 0; r < static_cast<int>(list->size()); ++r) {
        const TVelTop10& e = (*list)[static_cast<std::size_t>(r)];
        GridTop->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        GridTop->setItem(r, 1, new QTableWidgetItem(Cp1251Text(e.Nick)));
        GridTop->setItem(r, 2, new QTableWidgetItem(Cp1251Text(e.City)));
        auto* country = new QTableWidgetItem;
        if (const auto code = wire::ParseCountryCode(e.Country)) {
            country->setIcon(FlagIcon(code->first, code->second));
            country->setText(
                Cp1251Text(std::string(wire::CountryKeyForCode(e.Country).value_or(""))));
        }
        GridTop->setItem(r, 3, country);
        GridTop->setItem(r, 4, new QTableWidgetItem(QString::number(e.Rating, 'f', 2)));
    }
}

void TFAcc1::RefreshVels() {
    if (!session_.LoggedIn()) return;
    long long balance = 0;
    balanceRead_ = ReadPoints(client_, Address(), session_.user, balance) == ReadResult::Read;
    if (balanceRead_) session_.user.R04 = balance;
    UpdateView();
}

void TFAcc1::RefillClick() {
    if (QClipboard* clip = QApplication::clipboard())
        clip->setText(Cp1251Text(session_.user.Nick) + QStringLiteral("#Refill"));
    Message(WordText(W::PayComment), WordText(W::PaymentCredited));
    if (prompts.openUrl)
        prompts.openUrl(
            QString::fromStdString(RouteAddress(BuiltInAddress(kBuiltInPayPage) + "100")));
}

void TFAcc1::TransferClick() {
    const long long amount = SpinAmount->value();
    const std::string to = Typed(EditRecipient->text());
    // Refused before any request is made.
    if (amount > session_.user.R04) return Message(WordText(W::NotEnoughVels));
    if (amount == 0) return Message(WordText(W::EmptyTransfer));
    const QString question = WordText(W::TransferQuestion) + QStringLiteral(" \"") +
                             Cp1251Text(to) + QStringLiteral("\" ") + QString::number(amount) +
                             QLatin1Char(' ') + WordText(W::Vels) + QLatin1Char('?');
    if (!prompts.question || !prompts.question(question)) return;
    switch (TransferVels(client_, Address(), session_.user, to, amount)) {
    case TransferResult::Done:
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
    TInfo14 info = session_.user.Info;
    const auto fields = info.Texts();
    for (int i = 0; i < 14; ++i) {
        grid->addWidget(new QLabel(WordText(kProfileLabels[static_cast<std::size_t>(i)]), this), i,
                        0);
        Edit[i] = new QLineEdit(Cp1251Text(*fields[static_cast<std::size_t>(i)]), this);
        Edit[i]->setMaxLength(profile::kFields[static_cast<std::size_t>(i)].longest);
        Edit[i]->setMinimumWidth(260);
        grid->addWidget(Edit[i], i, 1);
    }
    auto* note = new QLabel(WordText(W::InfoVisibleToMembers), this);
    note->setWordWrap(true);
    grid->addWidget(note, 14, 0, 1, 2);
    layout->addLayout(grid, 1);

    auto* right = new QVBoxLayout;
    ImagePhoto = new QLabel(this);
    ImagePhoto->setFixedSize(200, 250);
    ImagePhoto->setFrameShape(QFrame::Box);
    ImagePhoto->setCursor(Qt::PointingHandCursor);
    ImagePhoto->installEventFilter(this);
    ImagePhoto->setPixmap(QPixmap::fromImage(
        AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
    right->addWidget(ImagePhoto);
    ButtonPhoto = DialogButton(settings_, WordText(W::RefreshPhoto), this);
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
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFAcc2::ChoosePicture(const QString& file) {
    QImageReader reader(file);
    const bool jpeg = reader.format() == "jpeg" && reader.size() == QSize(200, 250);
    QFile f(file);
    if (!jpeg || !f.open(QIODevice::ReadOnly)) {
        if (prompts_.message) prompts_.message(WordText(W::PhotoFormat), {});
        return false;
    }
    const QByteArray bytes = f.readAll();
    chosen_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ImagePhoto->setPixmap(QPixmap::fromImage(AccountPicture(&chosen_, session_.user.Sex)));
    ButtonPhoto->setEnabled(true);
    return true;
}

void TFAcc2::PhotoClick() {
    if (chosen_.empty()) return;
    if (SavePicture(client_, Address(), session_.user, chosen_) != SaveResult::Saved) {
        if (prompts_.message) prompts_.message(WordText(W::PhotoUploadFailed), {});
        ImagePhoto->setPixmap(QPixmap::fromImage(
            AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
        return;
    }
    session_.picture = ReadPicture(client_, session_.user.Nick);
    session_.pictureRead = session_.picture.has_value();
    ImagePhoto->setPixmap(QPixmap::fromImage(
        AccountPicture(session_.picture ? &*session_.picture : nullptr, session_.user.Sex)));
    ButtonPhoto->setEnabled(false);
    chosen_.clear();
}

void TFAcc2::InfoClick() {
    TInfo14 info;
    const auto fields = info.Texts();
    for (int i = 0; i < 14; ++i)
        *fields[static_cast<std::size_t>(i)] = Typed(Edit[i]->text());
    if (SaveProfile(client_, Address(), session_.user, info) == SaveResult::Saved) {
        session_.user.Info = info;
    } else if (prompts_.message) {
        prompts_.message(WordText(W::NoConnectExclamation), {});
    }
}

} // namespace zorvan
