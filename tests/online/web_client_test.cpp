// The request layer on its transport: what goes out on the socket and how a missing, silent or
// oversized answer ends. The answers of the services themselves are tested against the real
// club server.
#include "online/club_addresses.h"
#include "online/web_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace zorvan {
namespace {

// A TCP listener on 127.0.0.1 that can take one connection, keep what the client sent and
// answer with fixed bytes, or never answer at all.
class RawListener {
  public:
    // Binding to port 0 lets the kernel choose a free port on loopback. getsockname then reads
    // that port back into port_, and Origin builds the address from it.
    RawListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    // Joins the answering thread first, so the thread has finished with fd_ before fd_ is closed.
    ~RawListener() {
        if (worker_.joinable()) worker_.join();
        ::close(fd_);
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Takes one connection, reads one request, writes `answer` and closes.
    void AnswerOnce(std::string answer) {
        // The thread fills request_ while it runs, so callers read request_ only through Request,
        // which joins the thread first.
        worker_ = std::thread([this, answer = std::move(answer)] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            // Reads until the blank line after the headers, plus as many body bytes as
            // Content-Length gives. For example, with the header end found at 100 and
            // "Content-Length: 3", reading stops once 100 + 4 + 3 = 107 bytes are in.
            while (true) {
                const auto head = request_.find("\r\n\r\n");
                if (head != std::string::npos) {
                    const auto cl = request_.find("Content-Length: ");
                    const std::size_t body =
                        cl == std::string::npos ? 0 : std::stoul(request_.substr(cl + 16));
                    if (request_.size() >= head + 4 + body) break;
                }
                const ssize_t n = ::read(c, buf, sizeof buf);
                // A read that fails or finds the connection closed also ends the loop, so a client
                // that hangs up early still reaches the write step.
                if (n <= 0) break;
                request_.append(buf, static_cast<std::size_t>(n));
            }
            // Loops because one write may send only part of the answer, which is likely with the 5
            // MiB answer below. A failed write stops the answer.
            for (std::size_t done = 0; done < answer.size();) {
                const ssize_t n = ::write(c, answer.data() + done, answer.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(c);
        });
    }
    // Joining first means request_ holds the whole request and is read only after the thread's
    // last append.
    const std::string& Request() {
        if (worker_.joinable()) worker_.join();
        return request_;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread worker_;
    std::string request_;
};

// HttpAnswer(200, "ok") gives "HTTP/1.1 200 X\r\nContent-Length: 2\r\nConnection:
// close\r\n\r\nok". The reason phrase is always X.
std::string HttpAnswer(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST(WebClient, PostCarriesTheProgramsHeadersAndTheBodyAsGiven) {
    RawListener server;
    server.AnswerOnce(HttpAnswer(200, "ok"));
    WebClient client;
    const std::string body = "nick=Bob&pw=%C0&label0=0";
    const WebReply reply = client.Post(server.Origin() + "/accounts.php", body);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, "ok");
    const std::string& sent = server.Request();
    // The request line must carry the method and the path taken from the URL, with no host part.
    EXPECT_TRUE(sent.starts_with("POST /accounts.php HTTP/1.1\r\n")) << sent;
    EXPECT_NE(sent.find("\r\nUser-Agent: GrumTolaxVine\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos);
    // The body must arrive byte for byte, with its existing percent escapes (such as "%C0") not
    // escaped again.
    EXPECT_TRUE(sent.ends_with("\r\n\r\n" + body)) << sent;
}

// Uses one client twice, so that nothing from the earlier POST carries over into the later GET.
TEST(WebClient, GetAfterPostIsAPlainGet) {
    WebClient client;
    {
        RawListener server;
        server.AnswerOnce(HttpAnswer(200, "ok"));
        ASSERT_TRUE(client.Post(server.Origin() + "/a", "x=1").ok());
    }
    RawListener server;
    // The length 7 is passed explicitly, so the string keeps every byte of the literal.
    server.AnswerOnce(HttpAnswer(200, std::string("\xFF\xD8\x00jpeg", 7)));
    const WebReply reply = client.Get(server.Origin() + "/avatars/Bob.jpg");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, std::string("\xFF\xD8\x00jpeg", 7)) << "binary replies stay whole";
    EXPECT_TRUE(server.Request().starts_with("GET /avatars/Bob.jpg HTTP/1.1\r\n"));
    // A GET must not carry the Content-Length header that the previous POST needed.
    EXPECT_EQ(server.Request().find("Content-Length"), std::string::npos);
}

TEST(WebClient, FailuresComeBackAsResults) {
    WebClient client;
    struct Case {
        const char* name;
        std::string answer; // empty: the listener never answers
        WebFailure failure;
        long status;
    };
    // Statuses 400 and 500 come back as HttpStatus with their code. An answer with no status line
    // is Other with status 0. A 5 << 20 = 5,242,880 byte body is TooLarge, but its status of 200
    // is still reported.
    const Case cases[] = {
        {"http_error", HttpAnswer(400, "bad"), WebFailure::HttpStatus, 400},
        {"server_error", HttpAnswer(500, "bad"), WebFailure::HttpStatus, 500},
        {"not_http", "hello\r\n\r\n", WebFailure::Other, 0},
        {"oversized", HttpAnswer(200, std::string(5 << 20, 'x')), WebFailure::TooLarge, 200},
    };
    for (const auto& c : cases) {
        RawListener server;
        server.AnswerOnce(c.answer);
        const WebReply reply = client.Post(server.Origin() + "/x", "a=1");
        EXPECT_EQ(reply.failure, c.failure) << c.name;
        EXPECT_EQ(reply.status, c.status) << c.name;
        // Waits for this case's listener thread to finish before the next case makes a new
        // listener.
        server.Request();
    }
}

TEST(WebClient, AServerThatNeverAnswersEndsTheRequestWithATimeout) {
    RawListener silent; // the kernel completes the connection; nobody ever reads or writes
    WebClient client;
    // AnswerOnce is never called, so no thread accepts the connection and only the client's own
    // timeout can end the call.
    const WebReply reply = client.Post(silent.Origin() + "/accounts.php", "label1=0");
    EXPECT_EQ(reply.failure, WebFailure::TimedOut);
    EXPECT_TRUE(reply.body.empty());
}

TEST(WebClient, AClosedPortIsNoConnection) {
    int port;
    {
        RawListener gone;
        // The port is read back from Origin. Once the block ends the listener's socket is closed,
        // so a connection to that port is refused.
        port = std::stoi(gone.Origin().substr(gone.Origin().rfind(':') + 1));
    }
    WebClient client;
    EXPECT_EQ(client.Get("http://127.0.0.1:" + std::to_string(port) + "/config.txt").failure,
              WebFailure::NoConnection);
}

TEST(WebClient, BuiltInAddressesFollowTheClubServerOption) {
    RawListener server;
    server.AnswerOnce(HttpAnswer(200, "$3"));
    // SetClubServer redirects the built-in address to this listener. The override is cleared
    // before the asserts, so a failing assert cannot leave it set for later tests.
    ASSERT_TRUE(SetClubServer(server.Origin()));
    WebClient client;
    const WebReply reply = client.Post("http://127.0.0.1:8060/accounts.php", "label1=0");
    SetClubServer("");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, "$3");
    EXPECT_TRUE(server.Request().starts_with("POST /accounts.php "));
}

} // namespace
} // namespace zorvan
