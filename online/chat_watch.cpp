#include "online/chat_watch.h"

#include "online/chat.h"

namespace zorvan {

// Polls for new chat messages and news on a tick count, comparing the newest number online with
// the number stored as seen. Tick drives both checks, and while the unread or fresh flag is set,
// that check is not asked again. NewsOpened stores the latest news number and clears the fresh
// flag.
ChatNewsWatch::ChatNewsWatch(WebClient& client, ChatNewsPlaces places, bool chatOpen)
    : client_(client), places_(std::move(places)), chatOpen_(chatOpen) {}

ChatNewsWatch::Found ChatNewsWatch::Tick(bool inMenu) {
    ++ticks_;
    Found found;
    // A paused chat is not asked at all: its flag could only lead to "unavailable".
    if (chatOpen_ && !chatUnread_ && (ticks_ == 1 || ticks_ % kChatCheckTicks == 0)) {
        found.chatAsked = true;
        found.chat = CheckChat();
    }
    // News is asked only in the menu, every kNewsCheckTicks ticks, and not on the first tick.
    if (inMenu && !newsFresh_ && ticks_ % kNewsCheckTicks == 0) found.news = CheckNews();
    return found;
}

bool ChatNewsWatch::CheckChat() {
    const ChatState state = ReadChatState(places_.chatState);
    const auto messages = ReadChat(client_, places_.records);
    // A failed chat read counts as newest 0, which can never be unread.
    newestChat_ = messages ? NewestNumber(*messages) : 0;
    chatUnread_ = state.seen < newestChat_;
    return chatUnread_;
}

bool ChatNewsWatch::CheckNews() {
    const long long seen = ReadNewsSeen(places_.newsState);
    latestNews_ = ReadLatestNews(client_, places_.news).value_or(0);
    newsFresh_ = seen < latestNews_;
    return newsFresh_;
}

void ChatNewsWatch::NewsOpened() {
    WriteNewsSeen(places_.newsState, latestNews_);
    newsFresh_ = false;
}

} // namespace zorvan
