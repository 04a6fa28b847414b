// The program's web client waiting with the window's loop turning: a timer served meanwhile may
// ask for a request of its own, which waits its turn instead of driving the same handle at once.
#include "kit/turning_wait.h"
#include "online/web_client.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zorvan {
namespace {

using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 that answers each request after `delay` with its own path, and
// counts how many it held at once.
class SlowEcho {
  public:
    explicit SlowEcho(std::chrono::milliseconds delay) : delay_(delay) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] {
            while (true) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                answers_.emplace_back([this, c] { Answer(c); });
            }
        });
    }
    ~SlowEcho() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accepter_.join();
        for (auto& t : answers_)
            t.join();
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int MostAtOnce() const { return most_; }

  private:
    void Answer(int c) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const int now = ++atOnce_;
        most_ = std::max(most_.load(), now);
        std::this_thread::sleep_for(delay_);
        --atOnce_;
        const std::size_t from = request.find(' ') + 1;
        const std::string path = request.substr(from, request.find(' ', from) - from);
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(path.size()) +
            "\r\nConnection: close\r\n\r\n" + path;
        (void)::write(c, answer.data(), answer.size());
        ::close(c);
    }

    std::chrono::milliseconds delay_;
    int fd_ = -1;
    int port_ = 0;
    std::thread accepter_;
    std::vector<std::thread> answers_;
    std::atomic<int> atOnce_ = 0, most_ = 0;
};

TEST(WaitingRequest, ARequestAskedForWhileAnotherWaitsQueuesBehindIt) {
    SlowEcho server(300ms);
    WebClient client;
    client.WaitWith([](const std::function<void()>& request) { RunWhileTurning(request); });
    WebReply inner;
    bool innerAsked = false;
    // A timer of the window fires during the first request and makes one of its own.
    QTimer::singleShot(100, [&] {
        innerAsked = true;
        inner = client.Get(server.Origin() + "/inner");
    });
    const WebReply outer = client.Get(server.Origin() + "/outer");
    ASSERT_TRUE(innerAsked) << "the loop did not turn during the request";
    ASSERT_TRUE(outer.ok());
    ASSERT_TRUE(inner.ok());
    EXPECT_EQ(outer.body, "/outer");
    EXPECT_EQ(inner.body, "/inner");
    EXPECT_EQ(server.MostAtOnce(), 1) << "two requests drove the one handle at once";
}

} // namespace
} // namespace zorvan
