/*
 * Runs every request on one libcurl easy handle. Post and Get set the method and hand Perform to
 * Send, which takes the busy_ lock, through the wait_ hook when one is set; Perform applies the
 * options shared by all requests, collects the body through Collect under a size cap and maps
 * libcurl's result to a WebFailure.
 */
#include "online/web_client.h"

#include "online/club_addresses.h"
#include "protocol/services.h"

#include <curl/curl.h>

#include <mutex>

namespace zorvan {
namespace {

// Far above any reply of the services (a picture is at most 200 KB); a larger one is refused
// rather than held in memory.
constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

struct Sink {
    std::string* body;
    bool tooLarge = false;
};

// Checks before appending, so the body never passes the cap: with 4,194,000 bytes held, a
// 1,000-byte chunk would reach 4,195,000, above 4,194,304, so it is refused and none of it is
// kept.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > kMaxReplyBytes) {
        sink->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    sink->body->append(data, n);
    return n;
}

CURL* Handle(void* h) {
    return static_cast<CURL*>(h);
}

} // namespace

// libcurl's global setup runs once for all instances; if curl_easy_init fails, handle_ stays null
// and every request ends as WebFailure::Other.
WebClient::WebClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = curl_easy_init();
}

WebClient::~WebClient() {
    if (handle_) curl_easy_cleanup(Handle(handle_));
}

WebReply WebClient::Post(const std::string& address, std::string_view body, long timeoutMs) {
    return Send([&] {
        CURL* curl = Handle(handle_);
        // The size is set first so COPYPOSTFIELDS copies exactly body.size() bytes; because
        // libcurl keeps its own copy, body need not outlive this call.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.data());
        return Perform(address, timeoutMs);
    });
}

WebReply WebClient::Get(const std::string& address, long timeoutMs) {
    return Send([&] {
        // Switches the shared handle back to GET after an earlier POST on it.
        curl_easy_setopt(Handle(handle_), CURLOPT_HTTPGET, 1L);
        return Perform(address, timeoutMs);
    });
}

WebReply WebClient::Send(const std::function<WebReply()>& request) {
    if (!handle_) return {WebFailure::Other, 0, {}};
    WebReply reply;
    const auto run = [&] {
        // The lock is taken inside run, when the request actually starts, so a request arriving
        // during another's wait blocks here.
        const std::lock_guard<std::mutex> lock(busy_);
        reply = request();
    };
    if (wait_)
        wait_(run);
    else
        run();
    return reply;
}

WebReply WebClient::Perform(const std::string& address, long timeoutMs) {
    CURL* curl = Handle(handle_);
    WebReply reply;
    Sink sink{&reply.body};
    const std::string url = RouteAddress(address);

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: text/html, */*");
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    // libcurl would otherwise wait a second for "100 Continue" before a larger body.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, services::kAccessValue);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // cookies kept in memory for the run
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM in a threaded program
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const CURLcode code = curl_easy_perform(curl);
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    // The handle drops the header list before the list is freed, so the next request never sees a
    // freed list.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    // Size is tested first because the refused chunk makes libcurl report a write error as well.
    if (sink.tooLarge) {
        reply.failure = WebFailure::TooLarge;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        reply.failure = WebFailure::TimedOut;
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
               code == CURLE_COULDNT_RESOLVE_PROXY) {
        reply.failure = WebFailure::NoConnection;
    } else if (code != CURLE_OK) {
        reply.failure = WebFailure::Other;
    } else if (reply.status >= 400) {
        reply.failure = WebFailure::HttpStatus;
    }
    // Only an HTTP status failure keeps the body, for the caller to read.
    if (!reply.ok() && reply.failure != WebFailure::HttpStatus) reply.body.clear();
    return reply;
}

WebClient& SharedWebClient() {
    static WebClient client;
    return client;
}

} // namespace zorvan
