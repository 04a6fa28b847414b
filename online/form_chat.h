#pragma once
// The club chat window TFormChat: the ten newest messages drawn in bands, the message input with
// its 15-second lock, the passport button and the two options kept in the chat state file.
#include "online/chat.h"

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zorvan {

struct Settings;
class WebClient;

inline constexpr int kChatBandHeight = 50;
inline constexpr int kChatWidth = 620;

// The messages (newest first) in bands of 50 pixels; `seen` marks the newer ones with "GNew".
// Nothing read draws "No Connect".
QImage DrawChat(const Settings& settings, const std::optional<std::vector<TVelRecord>>& messages,
                long long seen, bool newestAtBottom);

class TFormChat : public QDialog {
  public:
    TFormChat(Settings& settings, WebClient& client, std::filesystem::path stateFile,
              QWidget* parent = nullptr);

    // Reads and draws the messages again.
    void ShowChat();
    // Sends the input; false (and the text kept) when the club did not take it.
    bool SendMessage();
    // The 15-second tick: the input and the position box may be used again.
    void Unlock();

    // The newest message number read while the window was open.
    long long Newest() const { return newest_; }
    const ChatState& State() const { return state_; }

    // The passport window; the input is enabled again when the passport passes.
    std::function<void()> OnPassport;
    // "Unable to send a message!"; tests read it instead of a notice.
    std::function<void(const QString&)> OnFailure;

    QLabel* Image1;
    QLineEdit* Edit1;
    QPushButton* ButtonSend;
    QPushButton* ButtonPassport;
    QCheckBox* CheckBottom;
    QCheckBox* CheckOpen;
    QPushButton* ButtonClose;
    QTimer* LockTimer;

  protected:
    void done(int result) override;

  private:
    void UpdateInput();

    Settings& settings_;
    WebClient& client_;
    std::filesystem::path stateFile_;
    ChatState state_;
    long long seenAtOpen_ = 0;
    long long newest_ = 0;
    bool locked_ = false;
};

} // namespace zorvan
