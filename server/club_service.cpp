/*
 * Builds each family of services on one shared database, one set of rate limits and one
 * authenticator, then passes calls on to them. Post checks the user agent and body size, names the
 * request by its field names, and hands it to Answer, which picks the family for its service. A
 * request that changes nothing and failed with a server error is asked once more when the database
 * reports a dropped connection. Every other method passes straight on to the news, media or
 * account family.
 */
#include "server/club_service.h"

#include "protocol/services.h"
#include "server/club_families.h"

namespace zorvan::club {

// Members are built in their declaration order, which puts options_, limits_ and auth_ ahead of
// the families they are given.
ClubService::ClubService(ClubDatabase& database, ClubOptions options)
    : database_(database), options_(std::move(options)),
      auth_(std::make_unique<Authenticator>(database)),
      accounts_(
          std::make_unique<AccountService>(database, *auth_, limits_, options_.passwordIterations)),
      records_(std::make_unique<RecordService>(database, *auth_, limits_)),
      news_(std::make_unique<NewsService>(options_)),
      tables_(std::make_unique<TableService>(database, *auth_, options_)),
      media_(std::make_unique<MediaService>(options_)) {}

ClubService::~ClubService() = default;

ClubReply ClubService::Post(PostService service, const ClubRequest& request) {
    // Any other user agent gets 403 before the body is looked at.
    if (request.userAgent != services::kAccessValue) return Bad(403);
    // A body over 300 KiB is refused before it is classified; one between 16 KiB and 300 KiB
    // passes only when the request is a picture.
    if (request.body.size() > kLargestPictureBody) return Bad();
    const services::RequestKind kind = services::ClassifyRequest(service, FieldNames(request.body));
    // Only a picture may be larger than an ordinary request.
    if (request.body.size() > kLargestBody && !kind.picture) return Bad();
    ClubReply reply = Answer(service, kind, request);
    // The database closed the connection under the request (it restarted): a request that changes
    // nothing is asked once more, on a new connection.
    if (reply.status >= 500 && services::ChangesNothing(kind.request) &&
        database_.DropGoneConnection())
        reply = Answer(service, kind, request);
    return reply;
}

ClubReply ClubService::Answer(PostService service, const services::RequestKind& kind,
                              const ClubRequest& request) {
    // The form is read in the field-list mode that the classification chose.
    Form form(request.body, kind.fieldList);
    switch (service) {
    case PostService::kAccounts:
        return accounts_->Answer(kind, form, request.address);
    case PostService::kRecords:
        return records_->Records(kind, form, request.address);
    case PostService::kStats:
        return records_->Stats(kind, form, request.address);
    case PostService::kTables:
        return tables_->Answer(kind, form, request.address);
    }
    // A service value outside the four cases is refused.
    return Bad();
}

// Decided from field names alone, without a database, so the caller can route such requests before
// Post.
bool ClubService::CarriesPassword(const QByteArray& body) {
    return services::CarriesPassword(FieldNames(body));
}

ClubReply ClubService::Avatar(const QString& nick) {
    return accounts_->Avatar(nick);
}

ClubReply ClubService::Address(const QString& address) const {
    return news_->Address(address);
}

ClubReply ClubService::Config() const {
    return news_->Config();
}

ClubReply ClubService::News() const {
    return news_->News();
}

ClubReply ClubService::Pay() const {
    return news_->Pay();
}

ClubReply ClubService::StationList() const {
    return media_->StationList();
}

ClubReply ClubService::Playlist() const {
    return media_->Playlist();
}

ClubReply ClubService::Pack(const QString& name) const {
    return media_->Pack(name);
}

ClubReply ClubService::Song(const QString& name) const {
    return media_->Song(name);
}

ClubReply ClubService::AdvDocument() const {
    return media_->AdvDocument();
}

ClubReply ClubService::AdvPicture(const QString& name) const {
    return media_->AdvPicture(name);
}

std::optional<qint64> ClubService::AdminCredit(const QString& nick, qint64 amount, QString* error) {
    return accounts_->AdminCredit(nick, amount, error);
}

bool ClubService::AdminPassword(const QString& nick, const QString& password, QString* error) {
    return accounts_->AdminPassword(nick, password, error);
}

} // namespace zorvan::club
