// The club's pages: the news page the chat watch reads, the remote configuration, the top-up page
// and the caller's own address.
#include "server/club_families.h"

namespace zorvan::club {

// The address text is sent back as Latin-1 bytes; a dotted IPv4 address is plain ASCII, so nothing
// in it is lost.
ClubReply NewsService::Address(const QString& address) const {
    return ClubReply{200, address.toLatin1(), "text/plain"};
}

// The configuration text goes out exactly as the options hold it; an empty configText still gives
// a 200 reply with an empty body.
ClubReply NewsService::Config() const {
    return ClubReply{200, options_.configText, "text/plain; charset=utf-8"};
}

// The news number is padded with zeros to five digits, so newsNumber 42 gives "VelNews00042".
ClubReply NewsService::News() const {
    const QString page =
        QStringLiteral(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Club news</title>"
            "</head>\n<body>VelNews%1</body></html>\n")
            .arg(options_.newsNumber, 5, 10, QLatin1Char('0'));
    return ClubReply{200, page.toUtf8(), "text/html; charset=utf-8"};
}

ClubReply NewsService::Pay() const {
    // A fixed page; its reply names UTF-8 in place of the reply's default windows-1251 type.
    static const char kPage[] =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vels</title></head>\n<body>\n"
        "<h1>Topping up Vels</h1>\n"
        "<p>Vels are the club's points. Pay by the means the club administrator announces, and "
        "paste the text the "
        "game put on your clipboard (your nick, \"#\" and \"Refill\") into the payment's "
        "comment.</p>\n"
        "<p>The administrator credits the Vels to your account within 24 "
        "hours.</p>\n</body></html>\n";
    return ClubReply{200, kPage, "text/html; charset=utf-8"};
}

} // namespace zorvan::club
