#pragma once
// The account window TFAcc1 (six tabs: the account, its results, the rating list, the Vels,
// the own profile and the president's) and the profile window TFAcc2.
#include "online/account.h"
#include "online/account_pages.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>

namespace zorvan {

struct AccountSession;
struct Settings;
class WebClient;

// How the window talks to the user; tests replace them to read messages without modal boxes.
struct AccountPrompts {
    std::function<void(const QString& text, const QString& title)> message;
    std::function<bool(const QString& question)> question;
    std::function<void(const QString& url)> openUrl;
    std::function<QString()> choosePicture; // a file name, empty when cancelled
};

// The window's default prompts: notices, a yes/no box, the browser and a file chooser.
AccountPrompts DefaultAccountPrompts(QWidget* parent);

// The account picture shown for a JPEG (when it reads) or the sex's stand-in picture.
QImage AccountPicture(const std::string* jpeg, char sex);

// The window is the frame of its pages, the requests they make and what the buttons do.
class TFAcc1 : public QDialog, public AccountControls {
  public:
    // `fromFifthSlot`: opened to choose the fifth player, the only place where playing for the
    // global rating can be switched.
    TFAcc1(Settings& settings, AccountSession& session, WebClient& client, bool fromFifthSlot,
           QWidget* parent = nullptr);

    AccountPrompts prompts;

    // Scripts that drive the window print where its controls stand on the screen when it shows:
    // "account-control NAME X Y" on standard output.
    static bool TraceControls;

    void CreateClick();
    void LoginClick();
    void LeaveSignOut();
    void SaveClick();
    void DeleteClick();
    void RefreshResults();
    void RefreshTop();
    void RefreshVels();
    void RefillClick();
    void TransferClick();
    void EditInfoClick();

    // Lamps, fields, star, buttons and the other tabs from the session.
    void UpdateView();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildPages();
    void Connect();
    void TraceControlPlaces();
    std::string Address() const;
    std::string RememberedFile() const;
    void Message(const QString& text, const QString& title = {});

    Settings& settings_;
    AccountSession& session_;
    WebClient& client_;
    bool fromFifthSlot_;
    bool topRead_ = false;
    bool balanceRead_ = false;
    AccountMemberPage* member_;
    AccountResultsPage* results_;
    AccountTopPage* top_;
    AccountVelsPage* vels_;
    AccountProfilePage* own_;
    AccountProfilePage* president_;
};

class TFAcc2 : public QDialog {
  public:
    TFAcc2(Settings& settings, AccountSession& session, WebClient& client,
           const AccountPrompts& prompts, QWidget* parent = nullptr);

    // In the order of the profile record.
    QLineEdit* Edit[14];
    QLabel* ImagePhoto;
    QPushButton* ButtonPhoto;
    QPushButton* ButtonInfo;
    QPushButton* ButtonClose;

    // Takes a picture file when it is a 200 x 250 JPEG; false (with the message) otherwise.
    bool ChoosePicture(const QString& file);
    void PhotoClick();
    void InfoClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string Address() const;

    Settings& settings_;
    AccountSession& session_;
    WebClient& client_;
    AccountPrompts prompts_;
    std::string chosen_;
};

} // namespace zorvan
