#pragma once
// The requests of the account service as typed calls. Each one posts on the given client and
// reads the reply; a failure of any kind (no connection, time-out, an error status, a reply
// that does not read) is its "not read" result, never an exception. Texts are CP1251 bytes.
#include "online/account.h"
#include "online/web_client.h"
#include "protocol/requests.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvan {

// The game code that prefixes this game's fields at the account service.
inline constexpr const char* kGameCode = services::kGameCode;

// The account's game record: the fields that travel, in the order the service sends them, and
// the place read separately.
struct TVelGame {
    long long Kon = 0;
    long long Best = 0;
    double Rating = 0;
    long long Sessions = 0;
    long long KonL = 0;
    long long Score = 0;
    long long R1 = 0;
    std::string R2 = "#";
    char PlayNow = 'N';
    long long Place = 0;
};

// One entry of the account rating list.
struct TVelTop10 {
    std::string Nick = "#";
    std::string City = "#";
    std::string Country = "#"; // the country code
    char Sex = 'M';
    double Rating = 0;
};

enum class ReadResult {
    Read,
    Refused, // "no": no such account, or a wrong password
    NotRead,
};

enum class SaveResult { Saved, Refused, NotSaved };

// Registration: 1 created, 2 no reply (also a refusal for invalid data), 3 the nick is taken.
enum class RegisterResult { Created = 1, NoReply = 2, NickTaken = 3 };

enum class TransferResult {
    Done,
    Refused,     // own nick or password wrong
    NoRecipient, // nobody has that nick
    TooLow,      // the balance does not cover the amount
    Failed,
};

// `address` is the deciphered account service address.
RegisterResult RegisterAccount(WebClient& client, const std::string& address, const TVelUser& user);

// On Read the account fields of `user` (City .. R06) are replaced by the service's.
ReadResult ReadAccount(WebClient& client, const std::string& address, TVelUser& user);

ReadResult ReadGameRecord(WebClient& client, const std::string& address, const TVelUser& user,
                          TVelGame& game);
SaveResult SaveGameRecord(WebClient& client, const std::string& address, const TVelUser& user,
                          const TVelGame& game);

// Up to ten entries, best first; nothing when not read.
std::optional<std::vector<TVelTop10>> ReadAccountTopList(WebClient& client,
                                                         const std::string& address);
std::optional<long long> ReadOwnAccountPlace(WebClient& client, const std::string& address,
                                             double rating);
std::optional<long long> CountAccounts(WebClient& client, const std::string& address);

ReadResult ReadPoints(WebClient& client, const std::string& address, const TVelUser& user,
                      long long& balance);
TransferResult TransferVels(WebClient& client, const std::string& address, const TVelUser& user,
                            const std::string& recipient, long long amount);

ReadResult ReadProfile(WebClient& client, const std::string& address, const std::string& nick,
                       TInfo14& info);
SaveResult SaveProfile(WebClient& client, const std::string& address, const TVelUser& user,
                       const TInfo14& info);

// `jpeg` is the whole file; the service keeps it only when it is a 200 x 250 JPEG.
SaveResult SavePicture(WebClient& client, const std::string& address, const TVelUser& user,
                       const std::string& jpeg);
// The JPEG bytes of the nick's picture; nothing when there is none or it cannot be read.
std::optional<std::string> ReadPicture(WebClient& client, const std::string& nick);

} // namespace zorvan
