/*
 * The operator endpoints run on a single-threaded Asio io_context, served by its own std::thread;
 * `Admin` owns that context, the acceptor and a `HealthProbe`. `Listen` binds, queues the accept
 * loop and then starts the thread. Each connection becomes an `AdminSession` that reads one GET
 * and either writes the metrics text or races a health timer against the probe. The probe reads
 * the database on a QThread and folds concurrent asks into one read, and its callbacks post back
 * onto the session's executor. The destructor posts the acceptor close and `io.stop()` onto the io
 * thread and joins it.
 */
#include "server/admin_http.h"

#include <QSqlError>
#include <QThread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorvan::club {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// Reads one row on a thread of its own. Whoever asks while a read is under way waits for that
// read: a database that hangs holds one thread and no more.
class HealthProbe {
  public:
    explicit HealthProbe(ClubDatabase& database) : database_(database) {
        thread_.reset(QThread::create([this] { Run(); }));
        thread_->start();
    }

    // Waits a moment for a read under way; one that hangs is left to end with the process.
    ~HealthProbe() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            // Callbacks still queued are dropped without being called, so none runs against a
            // probe that is being destroyed.
            waiting_.clear();
        }
        wake_.notify_all();
        // Destroying a QThread that is still running is not allowed, so after two seconds the
        // thread object is released instead.
        if (!thread_->wait(QDeadlineTimer(2000))) {
            qWarning("health: the database still does not answer; leaving its check behind");
            (void)thread_.release();
        }
    }

    // `done` is called on the probe's thread with the outcome, unless the probe goes first.
    void Check(std::function<void(bool)> done) {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(done));
        // Setting `running_` wakes `Run`. Several calls made while it is idle share a single read.
        running_ = true;
        wake_.notify_all();
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            // The predicate makes spurious wake-ups loop back to waiting.
            wake_.wait(lock, [this] { return stop_ || running_; });
            if (stop_) return;
            auto asked = std::move(waiting_);
            waiting_.clear();
            // The lock is dropped during the read so that `Check` can keep queueing without
            // blocking on a slow database.
            lock.unlock();
            const bool answered = Read();
            lock.lock();
            // When stopped during a read, this batch's callbacks are dropped uncalled.
            if (stop_) return;
            // Those who asked during the read are answered by the next.
            running_ = !waiting_.empty();
            // The callbacks run while the mutex is held, so they must not call `Check` themselves.
            for (const auto& done : asked)
                done(answered);
        }
    }

    bool Read() {
        QString error;
        // The database counts as healthy only if a connection opens and the schema_version row
        // comes back. Every other path logs the error and answers false.
        QSqlDatabase db = database_.Connection(&error);
        if (db.isOpen()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) &&
                query.next())
                return true;
            error = query.lastError().text();
        }
        qWarning("health: the database does not answer: %s", qPrintable(error));
        return false;
    }

    ClubDatabase& database_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::function<void(bool)>> waiting_;
    bool running_ = false;
    bool stop_ = false;
    std::unique_ptr<QThread> thread_;
};

// This is the deadline for reading a request and again for writing its reply; a stream past it is
// closed.
constexpr auto kRequestTime = std::chrono::seconds(10);

} // namespace

struct AdminHttp::Admin {
    Admin(ClubDatabase& database, const ServerMetrics& metrics, std::chrono::milliseconds limit)
        : metrics(metrics), healthLimit(limit), probe(database) {}
    void Accept();

    const ServerMetrics& metrics;
    const std::chrono::milliseconds healthLimit;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;
    HealthProbe probe; // goes first: its callbacks post to `io`
};

namespace {

// One request per connection: a scraper or a health check opens its own each time.
class AdminSession : public std::enable_shared_from_this<AdminSession> {
  public:
    // The timer shares the stream's executor, so every handler of a session runs on the one io
    // thread.
    AdminSession(AdminHttp::Admin& admin, tcp::socket socket)
        : admin_(admin), stream_(std::move(socket)), healthTimer_(stream_.get_executor()) {}

    void Start() {
        parser_.header_limit(8192);
        // A zero body limit makes any request that carries a body fail to parse. The connection is
        // then closed without a reply.
        parser_.body_limit(0);
        stream_.expires_after(kRequestTime);
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this()](error_code ec, std::size_t) {
                             if (ec) return self->Close();
                             self->Answer();
                         });
    }

  private:
    void Answer() {
        const auto& request = parser_.get();
        if (request.method() != http::verb::get) return Reply(http::status::method_not_allowed, {});
        // Targets are compared exactly, so "/metrics?x" is answered 404.
        if (request.target() == "/metrics")
            return Reply(http::status::ok, admin_.metrics.Text(),
                         "text/plain; version=0.0.4; charset=utf-8");
        if (request.target() == "/healthz") return Health();
        Reply(http::status::not_found, {});
    }

    // Whichever comes first: the probe's answer or the time-out.
    void Health() {
        // The stream deadline is lifted so that the health limit alone decides how long the wait
        // lasts.
        stream_.expires_never();
        healthTimer_.expires_after(admin_.healthLimit);
        healthTimer_.async_wait([self = shared_from_this()](error_code ec) {
            // Only a timer that actually expires answers 503. A cancelled wait reports an error
            // and is ignored.
            if (!ec) self->HealthIs(false);
        });
        const auto executor = stream_.get_executor();
        std::weak_ptr<AdminSession> weak = shared_from_this();
        // The probe calls back on its own thread. The post moves `HealthIs` onto the io thread,
        // and the weak pointer keeps a queued check from holding a closed session alive.
        admin_.probe.Check([executor, weak](bool answered) {
            asio::post(executor, [weak, answered] {
                if (auto self = weak.lock()) self->HealthIs(answered);
            });
        });
    }

    void HealthIs(bool answered) {
        // The first answer wins. With a 500 ms limit and a database that answers at 800 ms, the
        // timer sends 503 and the late answer is ignored.
        if (replied_) return;
        healthTimer_.cancel();
        if (answered) return Reply(http::status::ok, "ok\n");
        Reply(http::status::service_unavailable, "the database does not answer\n");
    }

    void Reply(http::status status, std::string body,
               const char* type = "text/plain; charset=utf-8") {
        replied_ = true;
        // The response sits in a shared pointer captured by the write handler, so it outlives the
        // asynchronous write.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, type);
        response->set(http::field::connection, "close");
        response->body() = std::move(body);
        response->prepare_payload();
        stream_.expires_after(kRequestTime);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](error_code, std::size_t) {
                              error_code ignored;
                              // Write errors take the same path: the send side is shut down and
                              // the socket is closed.
                              self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              self->Close();
                          });
    }

    void Close() {
        error_code ignored;
        stream_.socket().close(ignored);
    }

    AdminHttp::Admin& admin_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request_parser<http::empty_body> parser_;
    asio::steady_timer healthTimer_;
    bool replied_ = false;
};

} // namespace

void AdminHttp::Admin::Accept() {
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
        // `operation_aborted` comes from closing the acceptor and ends the loop; any other error
        // just re-arms the accept.
        if (ec == asio::error::operation_aborted) return;
        if (!ec) std::make_shared<AdminSession>(*this, std::move(socket))->Start();
        Accept();
    });
}

AdminHttp::AdminHttp(ClubDatabase& database, const ServerMetrics& metrics,
                     std::chrono::milliseconds healthLimit)
    : admin_(std::make_unique<Admin>(database, metrics, healthLimit)) {}

AdminHttp::~AdminHttp() {
    // The acceptor is closed on the io thread, the only thread that touches it. If `Listen` never
    // started that thread, the posted handler never runs and there is nothing to join.
    asio::post(admin_->io, [admin = admin_.get()] {
        error_code ignored;
        admin->acceptor.close(ignored);
        admin->io.stop();
    });
    if (admin_->thread.joinable()) admin_->thread.join();
}

quint16 AdminHttp::Listen(const QHostAddress& address, quint16 port) {
    error_code ec;
    // The address goes through its text form; text that will not parse gives 0.
    const auto ip = asio::ip::make_address(address.toString().toStdString(), ec);
    if (ec) return 0;
    const tcp::endpoint endpoint(ip, port);
    tcp::acceptor& acceptor = admin_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the one before succeeded, so `ec` holds the first failure.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    // For port 0 the system picks a free port, and `local_endpoint` reports which one.
    const quint16 bound = ec ? 0 : acceptor.local_endpoint(ec).port();
    if (ec || bound == 0) {
        error_code ignored;
        acceptor.close(ignored);
        return 0;
    }
    // The accept is queued before the thread starts, so `io.run()` has work and does not return at
    // once.
    admin_->Accept();
    admin_->thread = std::thread([admin = admin_.get()] { admin->io.run(); });
    return bound;
}

} // namespace zorvan::club
