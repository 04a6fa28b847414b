#pragma once
// The pages of the account window: each builds its controls, captions them and shows the
// account of the session; the window keeps the requests and what the buttons do.
#include "online/account.h"
#include "online/account_requests.h"
#include "storage/word_table.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zorvan {

struct AccountSession;
struct Settings;

// The window's controls by the names that tests and scripts use; each page sets its own.
struct AccountControls {
    QTabWidget* PageControl1;
    // "My account"
    QLineEdit* EditNick;
    QLineEdit* EditPassword;
    QLineEdit* EditEmail;
    QLineEdit* EditCity;
    QLabel* LampNick;
    QLabel* LampPassword;
    QLabel* LampEmail;
    QLabel* LampCity;
    QCheckBox* CheckHide;
    QComboBox* ComboContinent;
    QComboBox* ComboCountry;
    QComboBox* ComboSex;
    QLineEdit* EditKey;
    QLineEdit* EditDate;
    QCheckBox* CheckRating;
    QLabel* ImageStar;
    QLabel* LabelMembers;
    QPushButton* ButtonCreate;
    QPushButton* ButtonLogin;
    QPushButton* ButtonSave;
    QPushButton* ButtonDelete;
    // "My results"
    QLabel* LabelResults;
    QPushButton* ButtonResults;
    // "Top 10"
    QTableWidget* GridTop;
    QPushButton* ButtonTop;
    // "Vels"
    QLabel* LabelBalance;
    QPushButton* ButtonVels;
    QPushButton* ButtonRefill;
    QLineEdit* EditRecipient;
    QSpinBox* SpinAmount;
    QPushButton* ButtonTransfer;
    // "About me" and "President"
    QLabel* ImageOwn;
    QLabel* LabelOwnInfo;
    QPushButton* ButtonEditInfo;
    QLabel* ImagePresident;
    QLabel* LabelPresidentInfo;
    QPushButton* ButtonClose;
};

// A typed entry as the club stores it: trimmed, in CP1251.
std::string TypedText(const QString& text);
// The small flag of a country for lists (a blank one when it has none).
QIcon CountryFlagIcon(int continent, int entry);
// The label of each profile field, in the order of the profile record.
W ProfileLabel(std::size_t field);
// The filled fields of a profile, one "label: text" a line.
QString ProfileText(const TInfo14& info);

// "My account": the account's fields with their lamps, the country, the star and the buttons
// that create, log in, remember and forget.
class AccountMemberPage : public QWidget {
  public:
    AccountMemberPage(Settings& settings, AccountSession& session, AccountControls& controls);
    QString Title() const;
    // What a login has read: the e-mail, city, sex and country of the account.
    void ShowAccount();
    // Lamps, buttons, star and what may be edited while signed in or out.
    void Show(bool fromFifthSlot, bool remembered);

    std::function<void()> OnChanged; // the session changed: show every page again

  private:
    void Build();
    void BuildButtons(QGridLayout* grid, int row);
    void Caption();
    void Fill();
    void Connect();
    void FieldChanged();
    void FillCountries(int continent, int entry);

    Settings& settings_;
    AccountSession& session_;
    AccountControls& c_;
    bool filling_ = false; // the country list is being refilled
    QLabel* heading_;
    std::vector<std::pair<QLabel*, W>> labels_;
};

// A heading, a content and its refresh button ("My results", "Top 10").
class AccountListPage : public QWidget {
  public:
    AccountListPage(Settings& settings, W heading, QWidget* content);
    QPushButton* Refresh() const { return refresh_; }

  protected:
    void CaptionList(W heading);

  private:
    QLabel* heading_;
    QPushButton* refresh_;
};

class AccountResultsPage : public AccountListPage {
  public:
    AccountResultsPage(Settings& settings, AccountControls& controls);
    QString Title() const;
    void Show(const AccountSession& session);

  private:
    AccountControls& c_;
};

class AccountTopPage : public AccountListPage {
  public:
    AccountTopPage(Settings& settings, AccountControls& controls);
    QString Title() const;
    // The list as read, or "no connection".
    void Show(const std::optional<std::vector<TVelTop10>>& list);

  private:
    void Caption();
    AccountControls& c_;
};

// The Vels: the balance, a refill and a transfer to another member.
class AccountVelsPage : public QWidget {
  public:
    AccountVelsPage(Settings& settings, AccountControls& controls);
    QString Title() const;
    void Show(const AccountSession& session, bool balanceRead);

  private:
    void Caption();
    AccountControls& c_;
    QLabel* transferTo_;
};

// A member's picture and profile: the own one ("About me", with its edit button) or the
// president's.
class AccountProfilePage : public QWidget {
  public:
    AccountProfilePage(Settings& settings, AccountControls& controls, bool own);
    QString Title() const;
    void Show(const TInfo14& info, const std::string* jpeg, char sex, bool read);

  private:
    void Caption();
    bool own_;
    QLabel* picture_;
    QLabel* text_;
    QPushButton* edit_ = nullptr; // the own profile's
    QLabel* president_ = nullptr; // the president's heading
};

} // namespace zorvan
