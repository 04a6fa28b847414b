#pragma once
// The world windows of the menu: the seven world lists and the world statistics with the like.
#include "kit/text_fit.h"
#include "online/table_requests.h"
#include "online/web_client.h"
#include "storage/club.h"

#include <QDialog>
#include <QImage>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zorvan {

struct Settings;

inline constexpr int kWorldLists = 7;

// One drawn row of a world list.
struct WorldRow {
    long long place = 0;
    QString flag; // flag file, or empty
    char sex = 'M';
    QString nick, where, value;
};

// A list as read; `read` false shows "No Connect" in its place.
struct WorldListView {
    bool read = false;
    std::vector<WorldRow> rows;
    std::optional<long long> entries; // the size of the whole list, when the service tells it
};

// Reads list 1..7: the account ratings, the account, local and other edition's cycle lists with
// the passport's own entries after the ten, the tournament (not served yet) and the two local
// top tens of the club files.
WorldListView ReadWorldList(int list, const Settings& settings, WebClient& client,
                            const ClubLines& local, const ClubLines& net);

// The tournament's top ten by one of its values (list 5, and the tournament's own window).
WorldListView ReadTourList(WebClient& client, const std::string& tablesAddress, TourList list);

// The list on a 450 x 600 picture, in the pixels of a screen of `ratio`.
QImage DrawWorldList(const Settings& settings, int list, const WorldListView& view,
                     qreal ratio = 1);
// The heading of list 1..7 fitted to the picture.
FittedText WorldListHeading(const Settings& settings, int list);

class TFormServerRead : public QDialog {
  public:
    // The passport may change here: it names the own entries of the lists.
    TFormServerRead(Settings& settings, WebClient& client, const ClubLines& local,
                    const ClubLines& net, int list = 1, QWidget* parent = nullptr);

    void ShowList(int list);
    int List() const { return list_; }

    QLabel* Image1;
    std::vector<QPushButton*> ListButtons;
    QPushButton* PassportButton;
    QTimer* RefreshTimer;

  private:
    Settings& settings_;
    WebClient& client_;
    ClubLines local_, net_;
    int list_ = 1;
};

// The world statistics; "I like this game!" asks for a nick while the passport has none.
class TFStat : public QDialog {
  public:
    TFStat(Settings& settings, WebClient& client, QWidget* parent = nullptr);

    void Reload();
    void Like();

    std::vector<QLabel*> Values; // the ten counters, "No Connect" when unread
    QPushButton* LikeButton;

  private:
    Settings& settings_;
    WebClient& client_;
};

// The passport: nick, city, sex, continent and country. It closes only with a nick that passes
// the nick check and a city that passes the city check; the focus goes to the failing field.
class TFormServerInfo : public QDialog {
  public:
    explicit TFormServerInfo(Settings& settings, QWidget* parent = nullptr);

    void done(int result) override;

    QLineEdit* EditNick;
    QLineEdit* EditCity;
    QComboBox* ComboSex;
    QComboBox* ComboContinent;
    QComboBox* ComboCountry;

  private:
    void FillCountries(int continent, int entry);
    Settings& settings_;
};

// Sending the score of a finished cycle of local matches to the world list of this game.
class TFormServerWrite : public QDialog {
  public:
    TFormServerWrite(Settings& settings, WebClient& client, long long cycleScore,
                     QWidget* parent = nullptr);

    void Send();

    QLabel* Passport;
    QLabel* Result;
    QPushButton* SendButton;
    QPushButton* PassportButton;

  private:
    void ShowPassport();
    Settings& settings_;
    WebClient& client_;
    long long score_;
    bool sent_ = false;
};

} // namespace zorvan
