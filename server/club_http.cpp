#include "server/club_http.h"

#include "protocol/requests.h"
#include "protocol/services.h"
#include "server/club_form.h"
#include "server/operator_log.h"
#include "server/server_events.h"

#include <QThreadPool>
#include <QUrl>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace zorvan::club {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

QString CallerAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

namespace {

// How a request is answered: at once on the network thread (work without a pool), or by a worker.
// Its family names it in the operator's log and counters.
struct Job {
    QThreadPool* pool = nullptr;
    std::function<ClubReply()> work;
    std::string_view family = "unknown";
};

// A request refused before it was read whole has no family of its own.
constexpr std::string_view kUnread = "unread";

ClubReply Refusal(int status) {
    return ClubReply{status, "bad"};
}

// What a connection keeps reading after its last reply, so that the reply is not lost to a reset.
constexpr std::size_t kDrainBytes = 1 << 20;
constexpr auto kDrainTime = std::chrono::seconds(2);

} // namespace

struct ClubHttp::Front {
    Front(ClubService& service, HttpLimits limits) : service(service), limits(limits) {
        pool.setMaxThreadCount(std::max(4, QThread::idealThreadCount() * 2));
        pool.setExpiryTimeout(-1); // each worker keeps its database connection
        passwordPool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        passwordPool.setExpiryTimeout(-1);
    }

    Job Route(const http::request<http::string_body>& request, const QString& address);
    void Accept();
    // The count of an address's connections, taken while a connection lives.
    bool Enter(const std::string& address);
    void Leave(const std::string& address);
    // Stops accepting; replies from then on close their connection.
    void StopAccepting();

    ClubService& service;
    const HttpLimits limits;
    std::mutex addressesMutex;
    std::unordered_map<std::string, int> addresses;
    QThreadPool pool;
    // Requests that carry a password may need a full key derivation: they get workers of their
    // own, so a flood of them cannot keep the reads waiting.
    QThreadPool passwordPool;
    // Replaced whole when the certificate is renewed; a connection keeps the one it began with.
    std::shared_ptr<asio::ssl::context> tls;
    // Requests read whole and not yet answered to the last byte.
    std::atomic<int> busy{0};
    bool draining = false; // on the network thread
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptPause{io};
    std::thread thread;
};

namespace {

// One client connection: one request read, answered and written at a time, every step under a
// deadline. `Stream` is a plain or a TLS stream over a beast::tcp_stream.
template <class Stream> class Session : public std::enable_shared_from_this<Session<Stream>> {
  public:
    // `context`: the TLS context the stream was made with, kept while the stream lives.
    Session(ClubHttp::Front& front, Stream stream, std::string address,
            std::shared_ptr<asio::ssl::context> context = {})
        : front_(front), context_(std::move(context)), stream_(std::move(stream)),
          address_(std::move(address)),
          caller_(CallerAddress(QHostAddress(QString::fromStdString(address_)))),
          buffer_(std::max<std::size_t>(front.limits.headerBytes, 8192) + 8192) {}
    ~Session() {
        End();
        front_.Leave(address_);
    }

    void Start() {
        if constexpr (kTls) {
            Lowest().expires_after(Seconds(front_.limits.requestSeconds));
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](error_code ec) {
                                        if (ec) return self->Close();
                                        self->ReadRequest();
                                    });
        } else {
            ReadRequest();
        }
    }

  private:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;
    using Self = std::shared_ptr<Session>;

    static std::chrono::seconds Seconds(int n) { return std::chrono::seconds(n); }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

    // Between requests the idle deadline holds; from a request's first byte, the request's.
    void ReadRequest() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(front_.limits.headerBytes));
        parser_->body_limit(front_.limits.bodyBytes);
        if (buffer_.size() > 0) return ReadHeader();
        Lowest().expires_after(Seconds(front_.limits.idleSeconds));
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                    if (ec) return self->Close();
                                    self->buffer_.commit(n);
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        Lowest().expires_after(Seconds(front_.limits.requestSeconds));
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(error_code ec) {
        started_ = std::chrono::steady_clock::now();
        if (ec) return Failed(ec, true);
        const auto& header = parser_->get();
        // One length, stated once, and no other framing: anything else may be read one way here
        // and another way by a proxy in front.
        const auto encoding = header.find(http::field::transfer_encoding);
        if (header.count(http::field::content_length) > 1 ||
            header[http::field::content_length].find(',') != beast::string_view::npos ||
            header.count(http::field::transfer_encoding) > 1 ||
            (encoding != header.end() && !parser_->chunked()))
            return Refuse(400);
        if (parser_->is_done()) return Answer();
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(stream_, asio::buffer(kContinue, sizeof kContinue - 1),
                                     [self = this->shared_from_this()](error_code ec, std::size_t) {
                                         if (ec) return self->Close();
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->Failed(ec, false);
                             self->Answer();
                         });
    }

    // A request that breaks a limit or the protocol gets its refusal; a dead connection, none.
    void Failed(error_code ec, bool inHeader) {
        if (ec == http::error::header_limit || (inHeader && ec == http::error::buffer_overflow))
            return Refuse(431);
        if (ec == http::error::body_limit) return Refuse(413);
        if (ec.category() == http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return Refuse(400);
        Close();
    }

    void Refuse(int status) {
        keepAlive_ = false;
        Begin(kUnread);
        Write(Refusal(status));
    }

    // From here the request counts as in flight until its reply is out or its connection gone.
    void Begin(std::string_view family) {
        family_ = family;
        id_ = NewRequestId();
        if (!inFlight_) ++front_.busy;
        inFlight_ = true;
    }

    void End() {
        if (inFlight_) --front_.busy;
        inFlight_ = false;
    }

    void Answer() {
        const auto request = parser_->release();
        keepAlive_ = request.keep_alive();
        Job job = front_.Route(request, caller_);
        Begin(job.family);
        if (!job.pool) return Write(job.work());
        // No deadline while the workers are busy: the wait is the server's, not the client's.
        Lowest().expires_never();
        // The session is handed back whole, so that it always ends on the network thread.
        job.pool->start([self = this->shared_from_this(), work = std::move(job.work)]() mutable {
            ClubReply reply;
            {
                const RequestScope scope(self->id_);
                reply = work();
            }
            const auto executor = self->stream_.get_executor();
            asio::post(executor, [self = std::move(self), reply = std::move(reply)]() mutable {
                self->Write(std::move(reply));
            });
        });
    }

    template <class Body> void Fill(http::response<Body>& response, const ClubReply& reply) {
        response.result(static_cast<unsigned>(reply.status));
        response.set(http::field::content_type, reply.contentType.toStdString());
        response.content_length(response.body().size());
        response.set("X-Request-Id", id_);
        Report(reply.status);
        if (!keepAlive_) response.set(http::field::connection, "close");
    }

    void Write(ClubReply reply) {
        if (front_.draining) keepAlive_ = false;
        if (!reply.file.isEmpty()) {
            http::file_body::value_type file;
            error_code ec;
            file.open(reply.file.toLocal8Bit().constData(), beast::file_mode::scan, ec);
            if (!ec) {
                auto response = std::make_shared<http::response<http::file_body>>();
                response->body() = std::move(file);
                Fill(*response, reply);
                return Send(response);
            }
            reply = ClubReply{404, "not here", "text/plain"};
        }
        auto response = std::make_shared<http::response<http::string_body>>();
        response->body().assign(reply.body.constData(),
                                static_cast<std::size_t>(reply.body.size()));
        Fill(*response, reply);
        Send(response);
    }

    // Counted and logged once the reply is made: its time is the server's, not the reader's.
    void Report(int status) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        LogRequest(id_, caller_, family_, status, seconds);
        Events().Answered(family_, status, seconds);
    }

    template <class Body> void Send(std::shared_ptr<http::response<Body>> response) {
        SendSome(response, std::make_shared<http::serializer<false, Body>>(*response));
    }

    // A piece at a time, each within the idle deadline: a reader that stops is let go, and a
    // file is read from disk only as fast as the client takes it.
    template <class Body>
    void SendSome(std::shared_ptr<http::response<Body>> response,
                  std::shared_ptr<http::serializer<false, Body>> serializer) {
        Lowest().expires_after(Seconds(front_.limits.idleSeconds));
        http::async_write_some(
            stream_, *serializer,
            [self = this->shared_from_this(), response, serializer](error_code ec, std::size_t) {
                if (ec) {
                    self->End();
                    return self->Close();
                }
                if (!serializer->is_done()) return self->SendSome(response, serializer);
                self->End();
                if (self->keepAlive_ && !self->front_.draining) return self->ReadRequest();
                self->Finish();
            });
    }

    // Ends the connection after its last reply: the client reads end-of-file once it has all.
    void Finish() {
        Lowest().expires_after(kDrainTime);
        if constexpr (kTls) {
            stream_.async_shutdown(
                [self = this->shared_from_this()](error_code) { self->Close(); });
        } else {
            error_code ignored;
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    void Drain() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ >= kDrainBytes) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        error_code ignored;
        Lowest().socket().close(ignored);
    }

    ClubHttp::Front& front_;
    const std::shared_ptr<asio::ssl::context> context_;
    Stream stream_;
    const std::string address_;
    const QString caller_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool keepAlive_ = true;
    std::size_t drained_ = 0;
    std::string id_;
    std::string_view family_ = kUnread;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool inFlight_ = false;
};

// The address a connection counts against: an IPv4 caller over IPv6 is its IPv4 address.
std::string AddressText(const tcp::endpoint& endpoint) {
    asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

} // namespace

bool ClubHttp::Front::Enter(const std::string& address) {
    std::lock_guard lock(addressesMutex);
    int& count = addresses[address];
    if (count >= limits.connectionsPerAddress) {
        if (count == 0) addresses.erase(address);
        return false;
    }
    ++count;
    return true;
}

void ClubHttp::Front::Leave(const std::string& address) {
    std::lock_guard lock(addressesMutex);
    const auto it = addresses.find(address);
    if (it != addresses.end() && --it->second <= 0) addresses.erase(it);
}

void ClubHttp::Front::StopAccepting() {
    draining = true;
    error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
}

void ClubHttp::Front::Accept() {
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors, most likely: wait for connections to end rather than spin.
            acceptPause.expires_after(std::chrono::milliseconds(100));
            acceptPause.async_wait([this](error_code wait) {
                if (!wait) Accept();
            });
            return;
        }
        error_code peerError;
        const tcp::endpoint peer = socket.remote_endpoint(peerError);
        std::string address = peerError ? std::string() : AddressText(peer);
        if (!peerError && !Enter(address))
            Events().Limited("connections");
        else if (!peerError) {
            socket.set_option(tcp::no_delay(true), peerError);
            beast::tcp_stream stream(std::move(socket));
            if (tls) {
                std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                    *this, beast::ssl_stream<beast::tcp_stream>(std::move(stream), *tls),
                    std::move(address), tls)
                    ->Start();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(*this, std::move(stream),
                                                             std::move(address))
                    ->Start();
            }
        }
        Accept();
    });
}

namespace {

// A path of the services, joined as they stand.
QString Path(std::string_view path, std::string_view rest = {}) {
    return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())) +
           QString::fromLatin1(rest.data(), static_cast<qsizetype>(rest.size()));
}

} // namespace

Job ClubHttp::Front::Route(const http::request<http::string_body>& request,
                           const QString& address) {
    const QByteArray target(request.target().data(),
                            static_cast<qsizetype>(request.target().size()));
    const QString path = QUrl::fromEncoded(target).path(QUrl::FullyDecoded);
    const bool get = request.method() == http::verb::get;
    const bool post = request.method() == http::verb::post;
    auto now = [](std::string_view family, ClubReply reply) {
        return Job{nullptr, [reply] { return reply; }, family};
    };
    auto named = [&path](std::string_view folder) -> std::optional<QString> {
        if (!path.startsWith(Path(folder))) return std::nullopt;
        return path.mid(static_cast<qsizetype>(folder.size()));
    };
    static constexpr std::pair<std::string_view, PostService> kPosts[] = {
        {services::kAccountsPath, PostService::kAccounts},
        {services::kRecordsPath, PostService::kRecords},
        {services::kStatsPath, PostService::kStats},
        {services::kTablesPath, PostService::kTables},
    };
    for (const auto& [route, which] : kPosts) {
        if (!post || path != Path(route)) continue;
        ClubRequest copy{QByteArray(request.body().data(), qsizetype(request.body().size())),
                         QByteArray::fromStdString(std::string(request[http::field::user_agent])),
                         address};
        const auto names = FieldNames(copy.body);
        QThreadPool* chosen = services::CarriesPassword(names) ? &passwordPool : &pool;
        return Job{
            chosen,
            [this, which = which, copy = std::move(copy)] { return service.Post(which, copy); },
            services::RequestName(services::ClassifyRequest(which, names).request)};
    }
    const ClubReply none{404, {}, "application/x-empty"};
    if (!get) return now("unknown", none);
    if (path == Path(services::kAddressPath)) return now("address", service.Address(address));
    if (path == Path(services::kConfigPath)) return now("config", service.Config());
    if (path == Path(services::kNewsPath)) return now("news", service.News());
    if (path == Path(services::kPayPath)) return now("pay", service.Pay());
    if (path == Path(services::kStationListPath)) return now("media", service.StationList());
    if (path == Path(services::kAdvFolder, services::kAdvDocument))
        return now("media", service.AdvDocument());
    if (path == Path(services::kMusicFolder, services::kPlaylistPage))
        return now("media", service.Playlist());
    if (auto name = named(services::kAvatarsFolder)) {
        return Job{&pool,
                   [this, name = *std::move(name)] {
                       const QString suffix = Path(services::kAvatarSuffix);
                       if (!name.endsWith(suffix))
                           return ClubReply{404, "no picture", "text/plain"};
                       return service.Avatar(name.chopped(suffix.size()));
                   },
                   "avatars"};
    }
    if (auto name = named(services::kAdvFolder))
        return Job{&pool, [this, name = *std::move(name)] { return service.AdvPicture(name); },
                   "media"};
    if (auto name = named(services::kMusicFolder))
        return Job{&pool, [this, name = *std::move(name)] { return service.Song(name); }, "media"};
    if (auto name = named(services::kDownloadsFolder))
        return Job{&pool, [this, name = *std::move(name)] { return service.Pack(name); }, "media"};
    return now("unknown", none);
}

ClubHttp::ClubHttp(ClubService& service, HttpLimits limits)
    : front_(std::make_unique<Front>(service, limits)) {}

ClubHttp::~ClubHttp() {
    asio::post(front_->io, [front = front_.get()] {
        front->StopAccepting();
        front->io.stop();
    });
    if (front_->thread.joinable()) front_->thread.join();
    // Replies still being made are posted to the stopped loop and dropped with it.
    front_->pool.waitForDone();
    front_->passwordPool.waitForDone();
}

void ClubHttp::Stop(std::chrono::milliseconds limit) {
    asio::post(front_->io, [front = front_.get()] { front->StopAccepting(); });
    const auto until = std::chrono::steady_clock::now() + limit;
    while (front_->busy > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool ClubHttp::UseTls(const QByteArray& certificate, const QByteArray& key, QString* error) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
    error_code ec;
    context->use_certificate_chain(asio::buffer(certificate.constData(), certificate.size()), ec);
    if (!ec)
        context->use_private_key(asio::buffer(key.constData(), key.size()), asio::ssl::context::pem,
                                 ec);
    if (ec || SSL_CTX_check_private_key(context->native_handle()) != 1) {
        *error = ec ? QString::fromStdString(ec.message())
                    : QStringLiteral("the key does not belong to the certificate");
        return false;
    }
    // Swapped on the network thread, which alone makes connections with it.
    if (front_->thread.joinable())
        asio::post(front_->io, [front = front_.get(), context] { front->tls = context; });
    else
        front_->tls = std::move(context);
    return true;
}

quint16 ClubHttp::Listen(const QHostAddress& address, quint16 port) {
    error_code ec;
    const auto ip = asio::ip::make_address(address.toString().toStdString(), ec);
    if (ec) return 0;
    tcp::acceptor& acceptor = front_->acceptor;
    const tcp::endpoint endpoint(ip, port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error_code ignored;
        acceptor.close(ignored);
        return 0;
    }
    const quint16 bound = acceptor.local_endpoint(ec).port();
    if (ec) return 0;
    front_->Accept();
    if (!front_->thread.joinable())
        front_->thread = std::thread([front = front_.get()] { front->io.run(); });
    return bound;
}

} // namespace zorvan::club
