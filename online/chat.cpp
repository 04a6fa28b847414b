/*
 * Reads and writes the chat and news state files, finds the news number in the news page, and
 * shapes chat messages for the records service. Chat messages go through the records helpers under
 * kGidChat: ReadChat lists them, ChatEntry builds one from the passport, and SendChat submits it.
 * Unreadable files and lines fall back to defaults instead of failing.
 */
#include "online/chat.h"

#include "online/rated_play.h"
#include "protocol/wire_format.h"
#include "storage/file_io.h"
#include "storage/settings.h"

#include <cstdio>

namespace zorvan {

namespace {

// The title in the time stamp stays the same in every language, so that stamps compare.
constexpr const char* kProductTitle = "Zorvan-Duo";

// A line past the end of the file, or one that is not a decimal number, gives nothing, so the
// caller keeps its default.
std::optional<long long> LineNumber(const std::vector<std::string>& lines, std::size_t i) {
    return i < lines.size() ? ParseDecimal(lines[i]) : std::nullopt;
}

} // namespace

ChatState ReadChatState(const std::filesystem::path& file) {
    ChatState state;
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        // A missing file is written with the defaults so that later reads find it. The result of
        // the write is ignored.
        WriteChatState(file, state);
        return state;
    }
    const std::vector<std::string> lines = SplitLines(*text, 3);
    // A negative seen number is ignored. Each flag counts as set only when its line reads exactly
    // 1.
    if (const auto seen = LineNumber(lines, 0); seen && *seen >= 0) state.seen = *seen;
    if (const auto bottom = LineNumber(lines, 1)) state.newestAtBottom = *bottom == 1;
    if (const auto open = LineNumber(lines, 2)) state.openByItself = *open == 1;
    return state;
}

bool WriteChatState(const std::filesystem::path& file, const ChatState& state) {
    return WriteFileReplacing(
        file, JoinLines({std::to_string(state.seen), state.newestAtBottom ? "1" : "0",
                         state.openByItself ? "1" : "0"}));
}

long long ReadNewsSeen(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return 0;
    const std::vector<std::string> lines = SplitLines(*text, 1);
    const auto seen = LineNumber(lines, 0);
    return seen && *seen >= 0 ? *seen : 0;
}

bool WriteNewsSeen(const std::filesystem::path& file, long long number) {
    return WriteFileReplacing(file, JoinLines({std::to_string(number)}));
}

long long NewsNumberOfPage(std::string_view page) {
    constexpr std::string_view kKey = "VelNews";
    const std::size_t at = page.find(kKey);
    if (at == std::string_view::npos) return 0;
    // Exactly five characters must follow the key, and all of them must be digits. "VelNews00042"
    // gives 42, while "VelNews42" or "VelNews0004x" gives 0. Only the first occurrence of the key
    // is examined.
    const std::string_view digits = page.substr(at + kKey.size(), 5);
    if (digits.size() != 5) return 0;
    long long number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::optional<long long> ReadLatestNews(WebClient& client, const std::string& newsAddress) {
    const WebReply reply = client.Get(newsAddress);
    if (!reply.ok()) return std::nullopt;
    // A page without a number reads as 0, whereas a failed fetch gives nothing.
    return NewsNumberOfPage(reply.body);
}

std::optional<std::vector<TVelRecord>> ReadChat(WebClient& client,
                                                const std::string& recordsAddress) {
    return ReadTopTen(client, recordsAddress, kGidChat);
}

long long NewestNumber(const std::vector<TVelRecord>& messages) {
    // Relies on the list being newest first, with the message number held in Score.
    return messages.empty() ? 0 : messages.front().Score;
}

std::string ChatTimeStamp(const LocalTime& t) {
    char stamp[64];
    // The time comes before the date, with two digits for each part and four for the year,
    // followed by the fixed title. ReplaceDisallowed then replaces every character outside the
    // allowed set.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d_%02d.%02d.%04d_%s", t.hour, t.minute,
                  t.second, t.day, t.month, t.year, kProductTitle);
    return wire::ReplaceDisallowed(stamp);
}

bool MayWriteChat(const Settings& s) {
    return PassportComplete(s);
}

RecordEntry ChatEntry(const Settings& s, std::string_view textCp1251, const LocalTime& t,
                      long long newestKnown) {
    // The message number offered is one above the newest known.
    RecordEntry e = PassportEntry(s, newestKnown + 1);
    e.r9 = ChatTimeStamp(t);
    // The text is cut to kLongestChatMessage characters before the replacement, so the limit
    // counts CP1251 bytes.
    e.r10 = wire::ReplaceDisallowed(textCp1251.substr(0, kLongestChatMessage));
    return e;
}

std::optional<long long> SendChat(WebClient& client, const std::string& recordsAddress,
                                  const RecordEntry& entry) {
    // An empty text is never submitted.
    if (entry.r10.empty()) return std::nullopt;
    return SubmitRecord(client, recordsAddress, kGidChat, entry);
}

std::string ChatShownText(std::string_view wireText) {
    // The placeholder "#" shows as an empty text.
    std::string shown(wireText == "#" ? std::string_view() : wireText);
    for (char& c : shown)
        if (c == '_') c = ' ';
    return shown;
}

} // namespace zorvan
