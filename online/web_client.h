#pragma once
// The HTTP client every web request of the program goes through: one libcurl easy handle used
// by one request at a time, so cookies and the connection are kept between requests. Failures
// come back as a result, never as an exception.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace zorvan {

// A server that accepts and never answers must not freeze the window for good: every request
// has a limit from the first one on; the picture upload carries up to 300 KB and gets longer.
inline constexpr long kRequestTimeoutMs = 3000;
inline constexpr long kUploadTimeoutMs = 30000;

enum class WebFailure {
    None,
    NoConnection, // refused, unreachable, unknown host
    TimedOut,
    HttpStatus, // the server answered with a status of 400 or more
    TooLarge,   // a reply beyond any size the services send
    Other,
};

struct WebReply {
    WebFailure failure = WebFailure::None;
    long status = 0;  // HTTP status when one arrived
    std::string body; // bytes as sent (CP1251 text for the services)

    bool ok() const { return failure == WebFailure::None; }
};

class WebClient {
  public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // POST of a finished form body with the form content type.
    WebReply Post(const std::string& address, std::string_view body,
                  long timeoutMs = kRequestTimeoutMs);
    WebReply Get(const std::string& address, long timeoutMs = kRequestTimeoutMs);

    // How the caller waits for a request: handed the request, returns once it has run. Without
    // one the calling thread blocks in it; the program's windows wait with their loop turning.
    using Wait = std::function<void(const std::function<void()>& request)>;
    void WaitWith(Wait wait) { wait_ = std::move(wait); }

  private:
    WebReply Send(const std::function<WebReply()>& request);
    WebReply Perform(const std::string& address, long timeoutMs);
    void* handle_;
    Wait wait_;
    // A request asked for while another waits (a timer or a socket served meanwhile, or another
    // thread) queues here instead of driving the same handle at once.
    std::mutex busy_;
};

// The program's one client (created on first use).
WebClient& SharedWebClient();

} // namespace zorvan
