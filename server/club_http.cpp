#include "server/club_http.h"

#include "server/club_form.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace zorvan::club {

namespace {

QHttpServerResponse ToResponse(const ClubReply& reply) {
    return QHttpServerResponse(reply.contentType, reply.body,
                               static_cast<QHttpServerResponse::StatusCode>(reply.status));
}

} // namespace

QString CallerAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

// The reply is made on a worker and written on the server's thread, and only while the caller is
// still connected: a client that hangs up while its request is worked on must not take the server
// down with it (the server's own future-based replies write to whatever socket was there).
void ClubHttp::Answer(QThreadPool& pool, QHttpServerResponder&& responder,
                      std::function<ClubReply()> work) {
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    QPointer<QTcpSocket> socket(held->socket());
    pool.start([this, held, socket, work = std::move(work)] {
        const ClubReply reply = work();
        QMetaObject::invokeMethod(
            &server_,
            [held, socket, reply] {
                if (socket && socket->state() == QAbstractSocket::ConnectedState)
                    held->write(reply.body, reply.contentType,
                                static_cast<QHttpServerResponder::StatusCode>(reply.status));
            },
            Qt::QueuedConnection);
    });
}

ClubHttp::ClubHttp(ClubService& service) : service_(service) {
    pool_.setMaxThreadCount(std::max(4, QThread::idealThreadCount() * 2));
    pool_.setExpiryTimeout(-1); // each worker keeps its database connection
    passwordPool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    passwordPool_.setExpiryTimeout(-1);
    auto post = [this](PostService which) {
        return [this, which](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            ClubRequest copy{request.body(), request.value("User-Agent"),
                             CallerAddress(request.remoteAddress())};
            QThreadPool& pool = FieldNames(copy.body).count("pw") ? passwordPool_ : pool_;
            Answer(pool, std::move(responder),
                   [this, which, copy = std::move(copy)] { return service_.Post(which, copy); });
        };
    };
    using Method = QHttpServerRequest::Method;
    server_.route("/accounts.php", Method::Post, post(PostService::kAccounts));
    server_.route("/records.php", Method::Post, post(PostService::kRecords));
    server_.route("/stats.php", Method::Post, post(PostService::kStats));
    server_.route("/tables.php", Method::Post, post(PostService::kTables));
    server_.route(
        "/avatars/<arg>", Method::Get,
        [this](const QUrl&, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            QString name =
                request.url().path(QUrl::FullyDecoded).mid(int(std::size("/avatars/")) - 1);
            Answer(pool_, std::move(responder), [this, name = std::move(name)] {
                if (!name.endsWith(QLatin1String(".jpg")))
                    return ClubReply{404, "no picture", "text/plain"};
                return service_.Avatar(name.chopped(4));
            });
        });
    server_.route("/get_ip.php", Method::Get, [this](const QHttpServerRequest& request) {
        return ToResponse(service_.Address(CallerAddress(request.remoteAddress())));
    });
    server_.route("/config.txt", Method::Get, [this] { return ToResponse(service_.Config()); });
    server_.route("/news.php", Method::Get, [this] { return ToResponse(service_.News()); });
    server_.route("/pay.php", Method::Get, [this] { return ToResponse(service_.Pay()); });
    server_.route("/downloads/progr/cards/VelRadio.rad", Method::Get,
                  [this] { return ToResponse(service_.StationList()); });
    server_.route("/adv/VelAdv.txt", Method::Get,
                  [this] { return ToResponse(service_.AdvDocument()); });
    server_.route(
        "/adv/<arg>", Method::Get,
        [this](const QUrl&, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            QString name = request.url().path(QUrl::FullyDecoded).mid(int(std::size("/adv/")) - 1);
            Answer(pool_, std::move(responder),
                   [this, name = std::move(name)] { return service_.AdvPicture(name); });
        });
    server_.route("/musik/_playlist.html", Method::Get,
                  [this] { return ToResponse(service_.Playlist()); });
    server_.route(
        "/musik/<arg>", Method::Get,
        [this](const QUrl&, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            QString name =
                request.url().path(QUrl::FullyDecoded).mid(int(std::size("/musik/")) - 1);
            Answer(pool_, std::move(responder),
                   [this, name = std::move(name)] { return service_.Song(name); });
        });
}

ClubHttp::~ClubHttp() {
    pool_.waitForDone();
    passwordPool_.waitForDone();
}

quint16 ClubHttp::Listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

} // namespace zorvan::club
