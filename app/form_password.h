#pragma once
// The Welcome dialog: who plays. A saved club member types his password; a new player types
// a name and a password twice. In network mode the connection settings appear as well.
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zorvan {

class DuelSession;
class TFormWait;
struct Settings;

// The player a confirmed dialog starts the match with.
struct ChosenPlayer {
    int position = 6;     // 1..5 a saved member, 6 a new player
    std::string name;     // CP1251, padded with blanks to 20
    std::string password; // CP1251, padded with blanks to 5
    int games = 0;
    int score = 0;
    double rating = 0;
};

// The address check of the guest: exactly three dots, four parts of 1..3 characters, no dot at
// the end.
bool PeerAddressOk(const QString& address);

class TFormPassword : public QDialog {
  public:
    // `member` is the club row of a saved slot (empty for a new player).
    TFormPassword(Settings& settings, int position, const std::string& memberRow,
                  QWidget* parent = nullptr);

    // Set when the dialog ended in a way that must start the match.
    bool StartFlag() const { return start_; }
    const ChosenPlayer& Player() const { return player_; }

    // Shows a message; tests replace it to read the messages without a modal box.
    std::function<void(const QString&)> OnMessage;

    // Network mode: the duel that a confirmation sets up (none: the dialog only checks).
    DuelSession* Duel = nullptr;
    // Runs the wait dialog; by default modally. Tests drive it instead.
    std::function<void(TFormWait&)> RunWait;
    // The machine's external address for the address boxes (empty when unknown), and the
    // site that told it.
    std::function<QString()> ExternalAddress;
    QString ExternalAddressSite;
    // Where the router help page is written.
    QString HelpFolder;

    QLineEdit* EditName;
    QLineEdit* EditPassword;
    QLineEdit* EditRepeat;
    QLabel* LabelName;
    QLabel* LabelPassword;
    QLabel* LabelRepeat;
    QComboBox* RoleChoice;
    QLineEdit* EditAddress;
    QLineEdit* EditPort;
    QSpinBox* GamesCounter;
    QPushButton* ButtonAddresses;
    QPushButton* ButtonHelp;
    std::array<QLineEdit*, 6> EditOwnAddress; // read-only, hidden until the address button
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    // The OK button's checks, in order; the dialog closes when they pass.
    void Confirm();
    // "To receive the IP-addresses": fills and shows the address boxes.
    void ShowOwnAddresses();

  private:
    int BuildPlayerRows(QGridLayout* grid);
    int BuildNetworkRows(QGridLayout* grid, int row);
    void BuildFoot(QGridLayout* grid, int row);
    void Fill();
    void ConnectNetwork();
    void Message(const QString& text, QWidget* focus);
    // Network mode after the player's checks: listen or connect, then wait; the dialog closes
    // with the start flag once the pair is made and stays open otherwise.
    void StartDuel();

    Settings& settings_;
    int position_;
    std::string row_;
    bool network_;
    bool start_ = false;
    ChosenPlayer player_;
    QString lastAddress_, lastPort_;
    QLabel* addressLabel_;
};

} // namespace zorvan
