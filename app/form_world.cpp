/*
 * Implements the world-list dialogs and the player's passport. ReadWorldList turns a list number
 * from 1 to 7 into rows from one of four sources: the local or network club file, the account
 * server, the tournament tables, or the world top-ten address. DrawWorldList paints those rows on
 * the scroll. TFormServerRead shows the lists and re-reads the current one every ten seconds.
 * TFStat shows the server statistics and sends a like. TFormServerInfo edits the passport fields
 * in Settings, which TFormServerRead, TFStat and TFormServerWrite read for the own entries, the
 * like and a submitted score.
 */
#include "app/form_world.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/dialog_button.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/word_text.h"
#include "online/account_requests.h"
#include "online/club_addresses.h"
#include "online/country_flags.h"
#include "online/rated_play.h"
#include "protocol/countries.h"
#include "protocol/wire_format.h"
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace zorvan {
namespace {

// A field holding only "#" is shown as empty text.
QString Cp(const std::string& bytes) {
    return bytes == "#" ? QString() : Cp1251Text(bytes);
}

QString Flag(std::string_view code) {
    return QString::fromStdString(FlagFileOfCode(code));
}

// Indexed by list number minus one, for both the headings and the button tooltips.
constexpr W kHeadings[kWorldLists] = {
    W::ListAccountRating,    W::ListAccountScore, W::ListWindowsScore, W::ListAndroidScore,
    W::ListOnlineTournament, W::ListLocalGames,   W::ListNetGames};
// Only lists 2, 3 and 4 read the world top ten by gid. Lists 1, 5, 6 and 7 return from
// ReadWorldList before their zero is used.
constexpr int kGids[kWorldLists] = {0, kGidAccount, kGidLocal, kGidOtherEdition, 0, 0, 0};

// The ten places are club rows 5 to 14. Each row has a 20-byte name, then a 6-byte value. Rows
// with an empty name or one starting with '#' are skipped, and the rest keep their place number n.
WorldListView ClubTopTen(const ClubLines& club) {
    WorldListView view;
    view.read = true;
    for (int n = 1; n <= kTopTenRows; ++n) {
        const std::string& row = club[static_cast<std::size_t>(n + 4)];
        WorldRow r;
        r.place = n;
        r.nick = Cp(row.substr(0, 20)).trimmed();
        if (r.nick.isEmpty() || r.nick.startsWith(QLatin1Char('#'))) continue;
        // A row of 20 bytes or fewer gives an empty value.
        r.value = Cp(row.size() > 20 ? row.substr(20, 6) : "").trimmed();
        view.rows.push_back(r);
    }
    return view;
}

// The widest text of `font` that fits `width`: a longer one loses characters at its end.
QString Fitted(const QFontMetrics& metrics, QString text, int width) {
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace

WorldListView ReadWorldList(int list, const Settings& settings, WebClient& client,
                            const ClubLines& local, const ClubLines& net) {
    WorldListView view;
    // Lists 6 and 7 come from the club files and are always marked as read.
    if (list == 6) return ClubTopTen(local);
    if (list == 7) return ClubTopTen(net);
    if (list == 1) {
        // Account places are numbered in the order the server sends them, and the rating is shown
        // with two decimals.
        const auto top = ReadAccountTopList(client, BuiltInAddress(settings.AccountsPath.c_str()));
        if (!top) return view;
        view.read = true;
        long long place = 0;
        for (const TVelTop10& e : *top) {
            WorldRow r;
            r.place = ++place;
            r.flag = Flag(e.Country);
            r.sex = e.Sex;
            r.nick = Cp(e.Nick);
            r.where = Cp(e.City);
            r.value = QString::number(e.Rating, 'f', 2);
            view.rows.push_back(r);
        }
        return view;
    }
    // A list outside 1 to 7 maps to gid 0, so it returns an unread view that draws as "no
    // connect".
    const int gid = list >= 1 && list <= kWorldLists ? kGids[list - 1] : 0;
    if (list == 5)
        return ReadTourList(client, BuiltInAddress(kBuiltInTablesPath), TourList::kScore);
    if (gid == 0) return view;
    const std::string& address = settings.WorldTopTenUrl;
    auto top = ReadTopTen(client, address, gid);
    if (!top) return view;
    view.read = true;
    // The number of records is read separately; DrawWorldList shows it only when it is set.
    view.entries = CountRecords(client, address, gid);
    // The passport's own entries below the ten, when they are not among them.
    if (PassportNickUsable(settings.WorldNick))
        if (auto own = ReadOwnPlaces(client, address, gid, settings.WorldNick, settings.City))
            for (TVelRecord& e : *own)
                if (e.Place > 10) top->push_back(std::move(e));
    for (const TVelRecord& e : *top) {
        // Rows whose nick is "#" are skipped; the others keep the place the server gave.
        if (e.Nick == "#") continue;
        WorldRow r;
        r.place = e.Place;
        // Only list 3 shows a flag and the city alone; the others show "city, country". A missing
        // sex field counts as a man.
        if (list == 3) r.flag = Flag(e.Country);
        r.sex = e.R07.empty() ? 'M' : e.R07[0];
        r.nick = Cp(e.Nick);
        r.where = list == 3 ? Cp(e.City) : Cp(e.City) + QStringLiteral(", ") + Cp(e.Country);
        r.value = QString::number(e.Score);
        view.rows.push_back(r);
    }
    return view;
}

FittedText WorldListHeading(const Settings& settings, int list) {
    // A list outside the range falls back to the first heading, fitted to 380 pixels.
    const int index = list >= 1 && list <= kWorldLists ? list - 1 : 0;
    return FitText(WordText(kHeadings[index]), RoleFont(settings, "serif", 16, true), 380);
}

WorldListView ReadTourList(WebClient& client, const std::string& tablesAddress, TourList list) {
    WorldListView view;
    // A failed read returns an unread view. Rows with a "#" nick are dropped, and the others keep
    // the server's place.
    const auto top = ReadTourTopTen(client, tablesAddress, list);
    if (!top) return view;
    view.read = true;
    for (const TourEntry& e : *top) {
        if (e.Nick == "#") continue;
        WorldRow r;
        r.place = e.Place;
        r.flag = Flag(e.CountryCode);
        r.sex = e.Sex.empty() ? 'M' : e.Sex[0];
        r.nick = Cp(e.Nick);
        r.where = Cp(e.City);
        r.value = QString::number(e.Value);
        view.rows.push_back(r);
    }
    return view;
}

// Paints a 450 x 600 picture. An unread view gets only the heading and a red "no connect".
QImage DrawWorldList(const Settings& settings, int list, const WorldListView& view, qreal ratio) {
    QImage image = DeviceImage(QSize(450, 600), ratio);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&image);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GSvitok"), ratio));
    const FittedText heading = WorldListHeading(settings, list);
    p.setFont(heading.font);
    p.setPen(QColor(0x80, 0x00, 0x00));
    CentreText(p, heading.text, 35, 415, 85);
    QFont font = RoleFont(settings, "serif", 12, false);
    p.setFont(font);
    const QFontMetrics metrics(font);
    if (!view.read) {
        p.setPen(QColor(0xFF, 0x00, 0x00));
        CentreText(p, WordText(W::NoConnect), 0, 450, 250);
        return image;
    }
    const bool ratings = list == 1;
    // List 1 rows are 31 pixels apart, the others 20. Drawing stops before a row would pass y =
    // 560, so at most 14 rating rows fit (the last at 528) and 21 other rows (the last at 525).
    const int step = ratings ? 31 : 20;
    int y = 125;
    for (const WorldRow& r : view.rows) {
        if (y + step > 560) break;
        const int base = y + metrics.ascent();
        p.setPen(r.place <= 3 ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
        p.drawText(45, base, QString::number(r.place) + QLatin1Char('.'));
        int x = 85;
        // The 20-pixel flag slot is kept whenever a flag path is set, even when the image does not
        // load, so the columns stay aligned.
        if (!r.flag.isEmpty()) {
            const QImage flag(r.flag);
            if (!flag.isNull()) p.drawImage(x, y + 2, flag);
            x += 20;
        }
        p.drawImage(x, y,
                    BuiltinPicture(r.sex == 'W' || r.sex == 'F' ? QStringLiteral("FaceWoman16")
                                                                : QStringLiteral("FaceMan16")));
        x += 20;
        const int valueWidth = metrics.horizontalAdvance(r.value);
        // The value is right-aligned at 405, and the nick text is cut 8 pixels before it. With a
        // 40-pixel value and text starting at 125, the text gets 232 pixels.
        const int right = 405 - valueWidth - 8;
        const QString text = r.where.isEmpty() ? r.nick : r.nick + QStringLiteral("  ") + r.where;
        p.drawText(x, base, Fitted(metrics, text, right - x));
        p.drawText(405 - valueWidth, base, r.value);
        y += step;
    }
    if (view.entries) {
        p.setPen(QColor(0x00, 0x00, 0x80));
        const FittedText count = FitText(WordText(W::NumberOfGames) + QStringLiteral(": ") +
                                             QString::number(*view.entries),
                                         font, 380);
        p.setFont(count.font);
        CentreText(p, count.text, 0, 450, 548);
    }
    return image;
}

// Seven checkable buttons, 56 pixels wide and 62 apart, pick the list.
TFormServerRead::TFormServerRead(Settings& settings, WebClient& client, const ClubLines& local,
                                 const ClubLines& net, int list, QWidget* parent)
    : QDialog(parent), settings_(settings), client_(client), local_(local), net_(net) {
    setWindowTitle(WordText(W::WorldTopTen));
    setFixedSize(450, 680);
    for (int k = 1; k <= kWorldLists; ++k) {
        auto* b = DialogButton(settings_, QString::number(k), this);
        b->setGeometry(10 + (k - 1) * 62, 5, 56, 30);
        b->setCheckable(true);
        b->setToolTip(WordText(kHeadings[k - 1]));
        connect(b, &QPushButton::clicked, this, [this, k] { ShowList(k); });
        ListButtons.push_back(b);
    }
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 40, 450, 600);
    PassportButton = DialogButton(settings_, WordText(W::MyPassport), this);
    PassportButton->setGeometry(150, 645, 150, 30);
    const FittedText caption =
        FitText(PassportButton->text(), PassportButton->font(),
                PassportButton->width() - 2 * CaptionInset(PassportButton->height()));
    PassportButton->setFont(caption.font);
    PassportButton->setText(caption.text);
    connect(PassportButton, &QPushButton::clicked, this, [this] {
        TFormServerInfo info(settings_, this);
        info.exec();
        // The passport edit can change the nick and city, so the list is re-read to update the own
        // entries.
        ShowList(list_); // the own entries follow the passport
    });
    RefreshTimer = new QTimer(this);
    // Every ten seconds the current list is read and drawn again.
    RefreshTimer->setInterval(10000);
    connect(RefreshTimer, &QTimer::timeout, this, [this] { ShowList(list_); });
    RefreshTimer->start();
    ShowList(list);
}

void TFormServerRead::ShowList(int list) {
    // An out-of-range list shows list 1.
    list_ = list >= 1 && list <= kWorldLists ? list : 1;
    for (int k = 0; k < kWorldLists; ++k)
        ListButtons[static_cast<std::size_t>(k)]->setChecked(k + 1 == list_);
    const WorldListView view = ReadWorldList(list_, settings_, client_, local_, net_);
    Image1->setPixmap(
        QPixmap::fromImage(DrawWorldList(settings_, list_, view, devicePixelRatioF())));
}

// Ten label rows; Values keeps their value labels in the same order as the names.
TFStat::TFStat(Settings& settings, WebClient& client, QWidget* parent)
    : QDialog(parent), settings_(settings), client_(client) {
    setWindowTitle(WordText(W::WorldStats));
    auto* grid = new QGridLayout(this);
    const W names[] = {W::NumberOfStarts, W::NumberOfUniqueStarts, W::Likes,      W::LastLike,
                       W::GamesWithPc,    W::CyclesWithPc,         W::PeopleWins, W::PeopleLosses,
                       W::GamesNet,       W::GamesOnline};
    int row = 0;
    for (const W name : names) {
        auto* label = new QLabel(WordText(name) + QLatin1Char(':'), this);
        auto* value = new QLabel(this);
        value->setMinimumWidth(120);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        Values.push_back(value);
        ++row;
    }
    LikeButton = DialogButton(settings_, WordText(W::ILikeThisGame), this);
    connect(LikeButton, &QPushButton::clicked, this, [this] { Like(); });
    grid->addWidget(LikeButton, row, 0, 1, 2);
    auto* close = DialogButton(settings_, WordText(W::Close), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(close, row + 1, 0, 1, 2);
    Reload();
}

// A failed read fills every value with "no connect". Otherwise the first three come from Stat1 to
// Stat3, the fourth from Stat4 as text, and the other six from StatX[0] to StatX[5].
void TFStat::Reload() {
    const auto stat = ReadStatistics(client_, settings_.StatsUrl);
    for (std::size_t i = 0; i < Values.size(); ++i) {
        QString text = WordText(W::NoConnect);
        if (stat) {
            const long long counters[] = {stat->Stat1, stat->Stat2, stat->Stat3};
            if (i < 3)
                text = QString::number(counters[i]);
            else if (i == 3)
                text = Cp(stat->Stat4);
            else
                text = QString::number(stat->StatX[i - 4]);
        }
        Values[i]->setText(text);
    }
    // Liking is possible only after a successful read and while the LikeSent setting is off.
    LikeButton->setEnabled(stat && !settings_.LikeSent);
}

void TFStat::Like() {
    // Keeps asking until the nick is usable; an unusable entry is not stored and the question
    // repeats. Cancel ends the like without sending.
    while (!PassportNickUsable(settings_.WorldNick)) {
        bool ok = false;
        const QString nick =
            QInputDialog::getText(this, WordText(W::ILikeThisGame), WordText(W::AccountNick),
                                  QLineEdit::Normal, QString(), &ok);
        if (!ok) return;
        const std::string bytes = Utf8ToCp1251(nick.toStdString());
        if (PassportNickUsable(bytes)) settings_.WorldNick = bytes;
    }
    // After a successful send the statistics and the button state are read again.
    if (SendLike(settings_, client_)) Reload();
}

TFormServerInfo::TFormServerInfo(Settings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(WordText(W::MyPassport));
    auto* grid = new QGridLayout(this);
    EditNick = new QLineEdit(Cp(settings.WorldNick), this);
    EditNick->setMaxLength(static_cast<int>(kPassportNickLength));
    EditCity = new QLineEdit(Cp(settings.City), this);
    EditCity->setMaxLength(static_cast<int>(kPassportCityLength));
    ComboSex = new QComboBox(this);
    ComboSex->addItems({WordText(W::Man), WordText(W::Woman)});
    // Only "W" selects woman; any other stored value shows man.
    ComboSex->setCurrentIndex(settings.Sex == "W" ? 1 : 0);
    ComboContinent = new QComboBox(this);
    for (int c = 1; c <= wire::kContinentCount; ++c)
        ComboContinent->addItem(QString::fromUtf8(wire::ContinentName(c).data(),
                                                  static_cast<int>(wire::ContinentName(c).size())));
    ComboCountry = new QComboBox(this);
    const auto code = wire::ParseCountryCode(settings.CountryCode);
    // An unreadable country code starts on continent 1, entry 1.
    const int continent = code ? code->first : 1, entry = code ? code->second : 1;
    ComboContinent->setCurrentIndex(continent - 1);
    FillCountries(continent, entry);
    connect(ComboContinent, &QComboBox::currentIndexChanged, this,
            [this](int index) { FillCountries(index + 1, 0); });
    const std::pair<W, QWidget*> rows[] = {{W::AccountNick, EditNick},
                                           {W::AccountCity, EditCity},
                                           {W::AccountSex, ComboSex},
                                           {W::Continent, ComboContinent},
                                           {W::AccountCountry, ComboCountry}};
    int row = 0;
    for (const auto& [word, control] : rows) {
        grid->addWidget(new QLabel(WordText(word), this), row, 0);
        grid->addWidget(control, row++, 1);
    }
    auto* ok = DialogButton(settings_, WordText(W::Ok), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, row, 0, 1, 2);
}

// Each country gets its flag icon by continent and index. An entry outside the refilled list
// selects the first country.
void TFormServerInfo::FillCountries(int continent, int entry) {
    ComboCountry->clear();
    const auto list = wire::Countries(continent);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString flag = QString::fromStdString(FlagFile(continent, static_cast<int>(i)));
        ComboCountry->addItem(
            QIcon(flag),
            QString::fromUtf8(list[i].name.data(), static_cast<int>(list[i].name.size())));
    }
    ComboCountry->setCurrentIndex(entry >= 0 && entry < ComboCountry->count() ? entry : 0);
}

// Overrides done, so every way of closing passes through these checks.
void TFormServerInfo::done(int result) {
    const std::string nick = Utf8ToCp1251(EditNick->text().toStdString(), '\x01');
    const std::string city = Utf8ToCp1251(EditCity->text().toStdString(), '\x01');
    // The completeness check runs on a copy, so the settings stay unchanged until both fields
    // pass.
    Settings probe = settings_;
    probe.WorldNick = nick;
    probe.City = city;
    // The window stays until both fields pass, whichever way it is closed.
    if (!PassportNickUsable(nick)) {
        EditNick->setFocus();
        return;
    }
    if (!PassportComplete(probe)) {
        EditCity->setFocus();
        return;
    }
    settings_.WorldNick = nick;
    settings_.City = city;
    // Sex, country and continent are written only after both text fields pass. An empty country
    // list (index -1) is stored as index 0.
    settings_.Sex = std::string(1, ComboSex->currentIndex() == 1 ? 'W' : 'M');
    settings_.CountryCode = wire::CountryCode(ComboContinent->currentIndex() + 1,
                                              std::max(0, ComboCountry->currentIndex()));
    QDialog::done(result);
}

TFormServerWrite::TFormServerWrite(Settings& settings, WebClient& client, long long cycleScore,
                                   QWidget* parent)
    : QDialog(parent), settings_(settings), client_(client), score_(cycleScore) {
    setWindowTitle(WordText(W::WorldTopTen));
    auto* grid = new QGridLayout(this);
    Passport = new QLabel(this);
    Result = new QLabel(this);
    SendButton = DialogButton(settings_, WordText(W::Send), this);
    PassportButton = DialogButton(settings_, WordText(W::MyPassport), this);
    auto* close = DialogButton(settings_, WordText(W::Close), this);
    grid->addWidget(Passport, 0, 0, 1, 3);
    grid->addWidget(Result, 1, 0, 1, 3);
    grid->addWidget(SendButton, 2, 0);
    grid->addWidget(PassportButton, 2, 1);
    grid->addWidget(close, 2, 2);
    connect(SendButton, &QPushButton::clicked, this, [this] { Send(); });
    connect(PassportButton, &QPushButton::clicked, this, [this] {
        TFormServerInfo info(settings_, this);
        info.exec();
        ShowPassport();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    ShowPassport();
}

// The passport text is rebuilt from the settings each time, so it follows any edit made in
// TFormServerInfo.
void TFormServerWrite::ShowPassport() {
    const auto key = wire::CountryKeyForCode(settings_.CountryCode);
    Passport->setText(
        WordText(W::AccountNick) + QStringLiteral(": ") + Cp(settings_.WorldNick) +
        QLatin1Char('\n') + WordText(W::AccountCity) + QStringLiteral(": ") + Cp(settings_.City) +
        QLatin1Char('\n') + WordText(W::AccountCountry) + QStringLiteral(": ") +
        (key ? QString::fromUtf8(key->data(), static_cast<int>(key->size())) : QString()) +
        QLatin1Char('\n') + WordText(settings_.Sex == "W" ? W::Woman : W::Man) + QLatin1Char('\n') +
        WordText(W::Score) + QStringLiteral(": ") + QString::number(score_));
    // Sending is allowed only before a successful send and only with a complete passport.
    SendButton->setEnabled(!sent_ && PassportComplete(settings_));
}

void TFormServerWrite::Send() {
    // The score is submitted to the local-games list of the world top ten. A failure shows a
    // message and leaves Send enabled for another try.
    const auto place = SubmitRecord(client_, settings_.WorldTopTenUrl, kGidLocal,
                                    PassportEntry(settings_, score_));
    if (!place) {
        Result->setText(WordText(W::CantWriteResult));
        return;
    }
    // After success the place is shown, and ShowPassport then disables Send.
    sent_ = true;
    Result->setText(WordText(W::YourPlace) + QStringLiteral(": ") + QString::number(*place));
    ShowPassport();
}

} // namespace zorvan
