/*
 * Builds the "My account" page, stores its widgets in the shared AccountControls and ties them to
 * the session's user record. The constructor builds, captions and fills the widgets before
 * connecting any signals, so the initial filling writes nothing back into the session. After that,
 * typed fields are copied into the user record only while signed out, the country combos write the
 * country code and key, and the rating box switches the session state. Each of these changes calls
 * OnChanged. Show redraws the field lamps and enables buttons and fields according to the
 * signed-in state, while ShowAccount puts the fields read at login back on screen. The filling_
 * flag keeps the combos' handlers quiet while the country list is rebuilt.
 */
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "online/account_pages.h"
#include "online/account_session.h"
#include "protocol/countries.h"
#include "protocol/wire_format.h"
#include "storage/cp1251.h"
#include "storage/words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zorvan {
namespace {

QPixmap LampPicture(wire::Lamp lamp) {
    // Any lamp other than green or yellow gets the red picture.
    const char* name = lamp == wire::Lamp::kGreen    ? "LampG24"
                       : lamp == wire::Lamp::kYellow ? "LampY24"
                                                     : "LampR24";
    return QPixmap::fromImage(BuiltinPicture(QString::fromLatin1(name)));
}

} // namespace

AccountMemberPage::AccountMemberPage(Settings& settings, AccountSession& session,
                                     AccountControls& controls)
    : settings_(settings), session_(session), c_(controls) {
    Build();
    Caption();
    Fill();
    Connect();
}

void AccountMemberPage::Build() {
    auto* grid = new QGridLayout(this);
    const auto lamp = [this] {
        auto* l = new QLabel(this);
        l->setFixedSize(24, 24);
        return l;
    };
    const auto edit = [this](int maxLength) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(maxLength);
        return e;
    };
    // Room beyond each limit, so that an over-long entry shows its red lamp.
    c_.EditNick = edit(20);
    c_.EditPassword = edit(20);
    c_.EditEmail = edit(40);
    c_.EditCity = edit(25);
    c_.LampNick = lamp();
    c_.LampPassword = lamp();
    c_.LampEmail = lamp();
    c_.LampCity = lamp();
    c_.CheckHide = new QCheckBox(this);
    c_.ComboContinent = new QComboBox(this);
    c_.ComboCountry = new QComboBox(this);
    c_.ComboSex = new QComboBox(this);
    // Two blank entries that Caption names. Index 0 stands for 'M' and index 1 for 'W' wherever
    // the combo meets the user record.
    c_.ComboSex->addItems({QString(), QString()});
    c_.EditKey = new QLineEdit(this);
    c_.EditKey->setReadOnly(true);
    c_.EditDate = new QLineEdit(this);
    c_.EditDate->setReadOnly(true);
    c_.CheckRating = new QCheckBox(this);
    c_.ImageStar = new QLabel(this);
    c_.ImageStar->setFixedSize(16, 16);
    c_.LabelMembers = new QLabel(this);
    c_.ButtonCreate = DialogButton(settings_, QString(), this);
    c_.ButtonLogin = DialogButton(settings_, QString(), this);
    c_.ButtonSave = DialogButton(settings_, QString(), this);
    c_.ButtonDelete = DialogButton(settings_, QString(), this);
    // Continents are numbered from 1, so combo index i stands for continent i + 1 in every
    // handler.
    for (int c = 1; c <= wire::kContinentCount; ++c)
        c_.ComboContinent->addItem(QString::fromUtf8(
            wire::ContinentName(c).data(), static_cast<int>(wire::ContinentName(c).size())));

    auto* heading = new QHBoxLayout;
    heading->addWidget(c_.ImageStar);
    heading_ = new QLabel(this);
    heading->addWidget(heading_, 1);
    grid->addLayout(heading, 0, 0, 1, 4);
    int row = 1;
    // Each labelled row keeps its label's word in labels_ so that Caption can set the text. A
    // field with a lamp spans one column and leaves the third column for the lamp; a field without
    // one spans two.
    const auto line = [&](W label, QWidget* field, QWidget* lampOrNull) {
        labels_.emplace_back(new QLabel(this), label);
        grid->addWidget(labels_.back().first, row, 0);
        grid->addWidget(field, row, 1, 1, lampOrNull ? 1 : 2);
        if (lampOrNull) grid->addWidget(lampOrNull, row, 2);
        ++row;
    };
    line(W::AccountNick, c_.EditNick, c_.LampNick);
    line(W::Password, c_.EditPassword, c_.LampPassword);
    // Rows without a label, such as this one and the country key, sit in column 1 under the field
    // above them.
    grid->addWidget(c_.CheckHide, row++, 1, 1, 2);
    line(W::EmailLabel, c_.EditEmail, c_.LampEmail);
    line(W::AccountCity, c_.EditCity, c_.LampCity);
    line(W::Continent, c_.ComboContinent, nullptr);
    line(W::AccountCountry, c_.ComboCountry, nullptr);
    grid->addWidget(c_.EditKey, row++, 1, 1, 2);
    line(W::AccountSex, c_.ComboSex, nullptr);
    line(W::Registration, c_.EditDate, nullptr);
    grid->addWidget(c_.CheckRating, row++, 0, 1, 3);
    grid->addWidget(c_.LabelMembers, row++, 0, 1, 3);
    BuildButtons(grid, row);
}

void AccountMemberPage::BuildButtons(QGridLayout* grid, int row) {
    auto* buttons = new QGridLayout;
    buttons->addWidget(c_.ButtonCreate, 0, 0);
    buttons->addWidget(c_.ButtonLogin, 0, 1);
    buttons->addWidget(c_.ButtonSave, 1, 0);
    buttons->addWidget(c_.ButtonDelete, 1, 1);
    grid->addLayout(buttons, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

QString AccountMemberPage::Title() const {
    return WordText(W::MyAccount);
}

void AccountMemberPage::Caption() {
    c_.CheckHide->setText(WordText(W::HidePassword));
    c_.ComboSex->setItemText(0, WordText(W::Male));
    c_.ComboSex->setItemText(1, WordText(W::Female));
    c_.CheckRating->setText(WordText(W::PlayGlobalRating));
    c_.ButtonCreate->setText(WordText(W::CreateAccount));
    c_.ButtonLogin->setText(WordText(W::LoginToAccount));
    c_.ButtonSave->setText(WordText(W::Save));
    c_.ButtonDelete->setText(WordText(W::Delete));
    heading_->setText(WordText(W::AccountInformation));
    for (const auto& [label, word] : labels_)
        label->setText(WordText(word));
}

// The account's fields as the session holds them; the password hidden, one "#" a character.
void AccountMemberPage::Fill() {
    const TVelUser& u = session_.user;
    c_.EditNick->setText(Cp1251Text(u.Nick));
    c_.EditPassword->setText(Cp1251Text(u.Pw));
    c_.EditEmail->setText(Cp1251Text(u.EMail));
    c_.EditCity->setText(Cp1251Text(u.City));
    c_.ComboSex->setCurrentIndex(u.Sex == 'W' ? 1 : 0);
    // A country code that does not parse falls back to continent 1, entry 1.
    const auto code = wire::ParseCountryCode(u.Country2).value_or(std::pair{1, 1});
    c_.ComboContinent->setCurrentIndex(code.first - 1);
    FillCountries(code.first, code.second);
    // Checking the box here fires no toggle handler, because Connect has not run yet, so the echo
    // mode is also set by hand.
    c_.CheckHide->setChecked(true);
    c_.EditPassword->setEchoMode(QLineEdit::Password);
    c_.EditPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
}

void AccountMemberPage::Connect() {
    for (QLineEdit* e : {c_.EditNick, c_.EditPassword, c_.EditEmail, c_.EditCity})
        connect(e, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
    connect(c_.CheckHide, &QCheckBox::toggled, this, [this](bool on) {
        c_.EditPassword->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    });
    connect(c_.ComboContinent, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A new continent shows its first country. While filling_ is set, the change comes from
        // code and is ignored.
        if (!filling_) FillCountries(i + 1, 0);
    });
    connect(c_.ComboCountry, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // Index -1 comes from the reset inside FillCountries and is skipped. Otherwise the country
        // code is built from the shown continent and the entry, and its key falls back to
        // "Unknown".
        if (filling_ || entry < 0) return;
        const int continent = c_.ComboContinent->currentIndex() + 1;
        session_.user.Country2 = wire::CountryCode(continent, entry);
        session_.user.Country1 =
            std::string(wire::CountryKeyForCode(session_.user.Country2).value_or("Unknown"));
        c_.EditKey->setText(Cp1251Text(session_.user.Country1));
    });
    connect(c_.ComboSex, &QComboBox::currentIndexChanged, this,
            [this](int i) { session_.user.Sex = i == 1 ? 'W' : 'M'; });
    connect(c_.CheckRating, &QCheckBox::toggled, this, [this](bool on) {
        // The box changes nothing while signed out. When signed in, it flips the state between
        // PlayingRating and LoggedIn.
        if (!session_.LoggedIn()) return;
        session_.state = on ? AccountState::PlayingRating : AccountState::LoggedIn;
        if (OnChanged) OnChanged();
    });
}

void AccountMemberPage::ShowAccount() {
    c_.EditEmail->setText(Cp1251Text(session_.user.EMail));
    c_.EditCity->setText(Cp1251Text(session_.user.City));
    c_.ComboSex->setCurrentIndex(session_.user.Sex == 'W' ? 1 : 0);
    if (const auto code = wire::ParseCountryCode(session_.user.Country2)) {
        // filling_ stops the continent handler from refilling the list with entry 0, and
        // FillCountries then selects the stored entry. A Country2 that does not parse leaves both
        // combos as they were.
        filling_ = true;
        c_.ComboContinent->setCurrentIndex(code->first - 1);
        filling_ = false;
        FillCountries(code->first, code->second);
    }
}

void AccountMemberPage::FillCountries(int continent, int entry) {
    // filling_ silences the country handler while clear and the first addItem move the current
    // index.
    filling_ = true;
    c_.ComboCountry->clear();
    const auto countries = wire::Countries(continent);
    for (std::size_t i = 0; i < countries.size(); ++i)
        c_.ComboCountry->addItem(CountryFlagIcon(continent, static_cast<int>(i)),
                                 QString::fromUtf8(countries[i].name.data(),
                                                   static_cast<int>(countries[i].name.size())));
    filling_ = false;
    // An entry outside the list becomes 0. For example, with 12 countries, entry 12 shows the
    // first one.
    const int shown = entry >= 0 && entry < c_.ComboCountry->count() ? entry : 0;
    // Passing through -1 makes the index change even when shown is already current. This
    // guarantees the country handler runs and writes the code, the key and EditKey for the country
    // shown.
    c_.ComboCountry->setCurrentIndex(-1);
    c_.ComboCountry->setCurrentIndex(shown);
}

// While signed out the typed fields are the account to create or log in to.
void AccountMemberPage::FieldChanged() {
    if (!session_.LoggedIn()) {
        session_.user.Nick = TypedText(c_.EditNick->text());
        session_.user.Pw = TypedText(c_.EditPassword->text());
        session_.user.EMail = TypedText(c_.EditEmail->text());
        session_.user.City = TypedText(c_.EditCity->text());
    }
    // OnChanged is called while signed in as well, so text set by ShowAccount also makes the pages
    // show again.
    if (OnChanged) OnChanged();
}

void AccountMemberPage::Show(bool fromFifthSlot, bool remembered) {
    using wire::Lamp;
    const bool in = session_.LoggedIn();
    const auto check = [](wire::AccountField f, QLineEdit* e) {
        // Each lamp comes from checking the field's text as CP1251 bytes.
        return wire::CheckAccountField(f, Utf8ToCp1251(e->text().toStdString()));
    };
    const Lamp nick = check(wire::AccountField::kNick, c_.EditNick);
    const Lamp pw = check(wire::AccountField::kPassword, c_.EditPassword);
    const Lamp mail = check(wire::AccountField::kEmail, c_.EditEmail);
    const Lamp city = check(wire::AccountField::kCity, c_.EditCity);
    c_.LampNick->setPixmap(LampPicture(nick));
    c_.LampPassword->setPixmap(LampPicture(pw));
    c_.LampEmail->setPixmap(LampPicture(mail));
    c_.LampCity->setPixmap(LampPicture(city));
    // A red lamp says on pointing what its box may hold; the others need no word.
    c_.LampNick->setToolTip(nick == Lamp::kRed ? WordText(W::NickRule) : QString());
    c_.LampPassword->setToolTip(pw == Lamp::kRed ? WordText(W::PasswordRule) : QString());

    // Creating needs a signed-out page, a nick and city that are not red, and a green password and
    // e-mail. Yellow is acceptable only for the nick and city.
    c_.ButtonCreate->setEnabled(!in && nick != Lamp::kRed && city != Lamp::kRed &&
                                pw == Lamp::kGreen && mail == Lamp::kGreen);
    // When signed in, this button signs out and is always enabled. When signed out, it logs in
    // once the nick is not red and the password is green.
    c_.ButtonLogin->setEnabled(in || (nick != Lamp::kRed && pw == Lamp::kGreen));
    c_.ButtonLogin->setText(WordText(in ? W::SignOut : W::LoginToAccount));
    // Save is enabled only for a signed-in account that is not yet remembered. Delete is enabled
    // whenever a login is remembered, whether signed in or not.
    c_.ButtonSave->setEnabled(in && !remembered);
    c_.ButtonDelete->setEnabled(remembered);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.EditNick, c_.EditPassword, c_.EditEmail, c_.EditCity,
                                         c_.ComboContinent, c_.ComboCountry, c_.ComboSex})
        w->setEnabled(!in);
    // The rating box is enabled only when signed in and fromFifthSlot is true.
    c_.CheckRating->setEnabled(in && fromFifthSlot);
    {
        // Signals are blocked so that showing the state does not fire the toggle handler, which
        // would set session_.state and call OnChanged again.
        const QSignalBlocker block(c_.CheckRating);
        c_.CheckRating->setChecked(session_.state == AccountState::PlayingRating);
    }
    c_.ImageStar->setPixmap(
        QPixmap::fromImage(BuiltinPicture(QString::fromLatin1(AccountStar(session_.state)))));
    c_.EditDate->setText(Cp1251Text(session_.user.DateR));
    c_.EditKey->setText(Cp1251Text(session_.user.Country1));
    // Shows the member count when it is known, otherwise the no-connection text after the same
    // heading.
    c_.LabelMembers->setText(WordText(W::ClubMembers) + (session_.members
                                                             ? QString::number(*session_.members)
                                                             : WordText(W::NoConnect)));
}

} // namespace zorvan
