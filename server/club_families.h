#pragma once
// The club's services by family. Each answers its own requests, as the request kind names them,
// and signs callers in through the one authenticator; the club service routes to them.
#include "protocol/requests.h"
#include "server/authenticator.h"
#include "server/club_database.h"
#include "server/club_form.h"
#include "server/club_service.h"
#include "server/rate_limits.h"
#include "server/table_seats.h"

#include <optional>

namespace zorvan::club {

// Registration, the account and its points, profile and picture, the game's club record.
class AccountService {
  public:
    AccountService(ClubDatabase& database, Authenticator& auth, RateLimits& limits,
                   int passwordIterations)
        : database_(database), auth_(auth), limits_(limits),
          passwordIterations_(passwordIterations) {}

    ClubReply Answer(const services::RequestKind& kind, const Form& form, const QString& address);
    ClubReply Avatar(const QString& nick);
    std::optional<qint64> AdminCredit(const QString& nick, qint64 amount, QString* error);
    bool AdminPassword(const QString& nick, const QString& password, QString* error);

  private:
    ClubReply Register(const Form& form, const QString& address);
    ClubReply CreateAccount(const Form& form);
    ClubReply ReadAccount(const Form& form, const QString& address);
    ClubReply ReadGameRecord(const Form& form, const QString& address);
    ClubReply SaveGameRecord(const Form& form, const QString& address);
    ClubReply TopList();
    ClubReply OwnPlace(const Form& form);
    ClubReply CountAccounts();
    ClubReply ReadPoints(const Form& form, const QString& address);
    ClubReply Transfer(const Form& form, const QString& address);
    ClubReply ReadProfile(const Form& form);
    ClubReply SaveProfile(const Form& form, const QString& address);
    ClubReply SavePicture(const Form& form, const QString& address);

    ClubDatabase& database_;
    Authenticator& auth_;
    RateLimits& limits_;
    int passwordIterations_;
};

// The world records and their lists (the chat is the records of its own gid), and the statistics.
class RecordService {
  public:
    RecordService(ClubDatabase& database, Authenticator& auth, RateLimits& limits)
        : database_(database), auth_(auth), limits_(limits) {}

    ClubReply Records(const services::RequestKind& kind, Form& form, const QString& address);
    ClubReply Stats(const services::RequestKind& kind, const Form& form, const QString& address);

  private:
    struct Entry;
    ClubReply SubmitRecord(Form& form, int gid, const QString& address);
    ClubReply Enter(Form& form, int gid, Entry entry, const QString& address);

    ClubDatabase& database_;
    Authenticator& auth_;
    RateLimits& limits_;
};

// The club's pages: news, the remote configuration, the top-up page, the caller's address.
class NewsService {
  public:
    explicit NewsService(const ClubOptions& options) : options_(options) {}

    ClubReply Address(const QString& address) const;
    ClubReply Config() const;
    ClubReply News() const;
    ClubReply Pay() const;

  private:
    const ClubOptions& options_;
};

// The tournament's tables: seats, the table list and the tournament's own lists.
class TableService {
  public:
    TableService(ClubDatabase& database, Authenticator& auth, const ClubOptions& options)
        : database_(database), auth_(auth), options_(options), seats_(database) {}

    ClubReply Answer(const services::RequestKind& kind, const Form& form, const QString& address);

  private:
    ClubReply SetSeat(const Form& form, int table, int seat, const QString& address);
    ClubReply TournamentRead(const services::RequestKind& kind, const Form& form);

    ClubDatabase& database_;
    Authenticator& auth_;
    const ClubOptions& options_; // the table ports' address once they listen
    TableSeats seats_;
};

// The radio's station list, the optional libraries' packs, the internet music and the "Our games"
// document.
class MediaService {
  public:
    explicit MediaService(const ClubOptions& options) : options_(options) {}

    ClubReply StationList() const;
    ClubReply Pack(const QString& name) const;
    ClubReply Playlist() const;
    ClubReply Song(const QString& name) const;
    ClubReply AdvDocument() const;
    ClubReply AdvPicture(const QString& name) const;

  private:
    const ClubOptions& options_;
};

} // namespace zorvan::club
