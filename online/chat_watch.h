#pragma once
// What the main window's 1-second timer asks the club: whether the chat has a message newer than
// the one last seen (every 90 ticks, and once at the start) and whether the news page has a newer
// item (every third tick while the menu shows). A found flag stays up, and stops its checks,
// until the chat or the news is opened.
#include "online/web_client.h"

#include <filesystem>
#include <string>

namespace zorvan {

inline constexpr int kChatCheckTicks = 90;
inline constexpr int kNewsCheckTicks = 3;

struct ChatNewsPlaces {
    std::string records; // the records service
    std::string news;    // the news page
    std::filesystem::path chatState, newsState;
};

class ChatNewsWatch {
  public:
    // `chatOpen`: the remote configuration left the chat on for this run.
    ChatNewsWatch(WebClient& client, ChatNewsPlaces places, bool chatOpen);

    struct Found {
        bool chat = false; // a new chat message: the sound and, during a match, maybe the window
        bool news = false;
        bool chatAsked = false; // the chat was asked this tick, whatever it answered
    };
    Found Tick(bool inMenu);

    bool ChatUnread() const { return chatUnread_; }
    bool NewsFresh() const { return newsFresh_; }
    long long NewestChat() const { return newestChat_; }

    // The news page was opened: its number is seen from now on.
    void NewsOpened();
    // The chat window closed; it has written what it saw.
    void ChatClosed() { chatUnread_ = false; }

    const ChatNewsPlaces& Places() const { return places_; }

  private:
    bool CheckChat();
    bool CheckNews();

    WebClient& client_;
    ChatNewsPlaces places_;
    bool chatOpen_;
    long long ticks_ = 0;
    bool chatUnread_ = false, newsFresh_ = false;
    long long newestChat_ = 0, latestNews_ = 0;
};

} // namespace zorvan
