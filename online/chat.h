#pragma once
// The club chat and the news page, apart from their windows: the two state files that the games
// of the family share in the parent folder, the checks for something new, and a message made fit
// for the records service. Pure C++; every failure is a plain result.
#include "online/web_client.h"
#include "online/world_requests.h"
#include "storage/local_time.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

struct Settings;

inline constexpr const char* kChatStateFileName = "VelChatVel.ini";
inline constexpr const char* kNewsStateFileName = "VelNewsVel.ini";
inline constexpr std::size_t kLongestChatMessage = 80;

struct ChatState {
    // The newest message number seen: none yet, as the club numbers its first message 1.
    long long seen = 0;
    bool newestAtBottom = false; // the newest message at the bottom of the window
    bool openByItself = false;   // the window opens on a new message during a match
};

// The chat state of `file`; a missing file is created with the defaults. Lines that do not read
// keep their defaults.
ChatState ReadChatState(const std::filesystem::path& file);
bool WriteChatState(const std::filesystem::path& file, const ChatState& state);

// The latest news number seen (0 when the file is missing or does not read).
long long ReadNewsSeen(const std::filesystem::path& file);
bool WriteNewsSeen(const std::filesystem::path& file, long long number);

// The five digits after "VelNews" in the news page; 0 when the key or the digits are missing.
long long NewsNumberOfPage(std::string_view page);

// The latest news number from the news page, or nothing when it cannot be fetched.
std::optional<long long> ReadLatestNews(WebClient& client, const std::string& newsAddress);

// The ten newest messages, newest first, or nothing when the list cannot be read.
std::optional<std::vector<TVelRecord>> ReadChat(WebClient& client,
                                                const std::string& recordsAddress);
// The number of the newest message in a list read newest first (0 for an empty list).
long long NewestNumber(const std::vector<TVelRecord>& messages);

// "hh_nn_ss_dd.mm.yyyy_" and the product title, fit for the records service.
std::string ChatTimeStamp(const LocalTime& t);

// Nick and city of the passport pass their checks: only then may the player write.
bool MayWriteChat(const Settings& s);

// The message as a chat record of the passport; the text (CP1251) has "_" for every character
// outside the allowed set.
RecordEntry ChatEntry(const Settings& s, std::string_view textCp1251, const LocalTime& t,
                      long long newestKnown);

// The number the club gave the message, or nothing when it was not taken.
std::optional<long long> SendChat(WebClient& client, const std::string& recordsAddress,
                                  const RecordEntry& entry);

// A wire text as shown: "_" stands for a blank.
std::string ChatShownText(std::string_view wireText);

} // namespace zorvan
