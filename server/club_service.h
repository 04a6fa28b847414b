#pragma once
// The club's web services: each request comes in as its body and headers and goes out as a status
// and CP1251 text. Kept apart from the HTTP server so that every request is one plain call that may
// run on any worker thread: all state lives in the database, the rate limits and the record of
// successful password checks, each safe to share.
#include "protocol/requests.h"
#include "server/club_database.h"
#include "server/passwords.h"
#include "server/rate_limits.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace zorvan::club {

struct ClubOptions {
    QString welcome = QStringLiteral("Welcome to the World Online Tournament!");
    int newsNumber = 0;
    QByteArray configText; // served as /config.txt
    // The radio's station list "VelRadio.rad", the optional libraries' packs "Vel....dll" and the
    // music folder "musik/" of the game's internet music player; empty: none is served.
    QString mediaFolder;
    int passwordIterations = kPasswordIterations;
    QString tableHost = QStringLiteral("127.0.0.1"); // advertised address of the table ports
    int tableBase = 0;                               // 0 until the table ports listen
    // The table server holds a running match for a seat whose connection went: the table
    // service then hands the seat and its token back to the account that sits there.
    bool seatsHeld = false;
};

struct ClubRequest {
    QByteArray body;
    QByteArray userAgent;
    QString address; // the caller's IPv4 address as text
};

struct ClubReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=windows-1251";
    QString file = {}; // when set, the body: a file sent from disk as the client reads it
};

// The four form services, by path.
using PostService = services::Service;

inline constexpr qsizetype kLargestBody = 16 * 1024;
inline constexpr qsizetype kLargestPictureBody = 300 * 1024;
inline constexpr qsizetype kLargestPicture = 200 * 1024;

class Authenticator;
class AccountService;
class RecordService;
class NewsService;
class TableService;
class MediaService;

// The front of the families: checks what every request must pass, names the request by its kind
// and hands it to its family.
class ClubService {
  public:
    ClubService(ClubDatabase& database, ClubOptions options);
    ~ClubService();
    ClubService(const ClubService&) = delete;
    ClubService& operator=(const ClubService&) = delete;

    ClubReply Post(PostService service, const ClubRequest& request);
    // A request that carries a password costs a slow key derivation: the front keeps such work
    // apart so that it cannot hold up the others.
    static bool CarriesPassword(const QByteArray& body);

    ClubReply Avatar(const QString& nick);
    ClubReply Address(const QString& address) const;
    ClubReply Config() const;
    ClubReply News() const;
    ClubReply Pay() const;
    // The radio's station list, the playlist page (one song file name a line) and one song.
    ClubReply StationList() const;
    // An optional library's pack: the zip file "Vel....dll" of the media folder.
    ClubReply Pack(const QString& name) const;
    ClubReply Playlist() const;
    ClubReply Song(const QString& name) const;
    // "Our games": the advertising document "VelAdv.txt" of the media folder and the tiles'
    // pictures of its "adv/" folder.
    ClubReply AdvDocument() const;
    ClubReply AdvPicture(const QString& name) const;

    // Called once the table ports listen, before the first request.
    void SetTableBase(int base) { options_.tableBase = base; }

    // Adds `amount` (may be negative) to a balance as the administrator; the new balance, or none
    // for an unknown nick or a balance that would fall below 0.
    std::optional<qint64> AdminCredit(const QString& nick, qint64 amount, QString* error);
    // Gives an account a new password (one the account check passes), as the administrator;
    // every server on the database refuses the old one from its next request on.
    bool AdminPassword(const QString& nick, const QString& password, QString* error);

  private:
    ClubReply Answer(PostService service, const services::RequestKind& kind,
                     const ClubRequest& request);

    ClubDatabase& database_;
    ClubOptions options_; // the families read it; the table base is set once the ports listen
    RateLimits limits_;
    std::unique_ptr<Authenticator> auth_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<RecordService> records_;
    std::unique_ptr<NewsService> news_;
    std::unique_ptr<TableService> tables_;
    std::unique_ptr<MediaService> media_;
};

} // namespace zorvan::club
