/*
 * Streams an HTTP or HTTPS GET straight into a file, using one libcurl easy handle per call. The
 * write and progress callbacks share one Transfer record. The write callback enforces the byte
 * limit and records file failures. The progress callback checks the announced size and passes
 * progress to the caller, whose false answer stops the transfer. When the outcome is chosen, the
 * flags the callbacks set take precedence over libcurl's own result code.
 */
#include "online/file_download.h"

#include "online/club_addresses.h"
#include "protocol/services.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace zorvan {
namespace {

// A server that accepts and then goes quiet is given up after this long without a byte; a slow
// but moving transfer is never cut for its length.
constexpr long kConnectTimeoutMs = 5000;
// Together with CURLOPT_LOW_SPEED_LIMIT of 1 byte per second, a transfer is aborted after this
// many seconds spent below that rate.
constexpr long kStallSeconds = 20;

struct Transfer {
    std::FILE* file = nullptr;
    std::int64_t written = 0;
    std::int64_t maxBytes = 0;
    const DownloadProgress* progress = nullptr;
    bool tooLarge = false;
    bool writeFailed = false;
    bool stopped = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Returning fewer bytes than offered makes libcurl abort, and the flag tells the caller why.
    // With a limit of 1000, 900 bytes already written and a 200-byte chunk arriving, the chunk is
    // refused before any of it is written.
    if (t->written + static_cast<std::int64_t>(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, t->file) != n) {
        t->writeFailed = true;
        return 0;
    }
    t->written += static_cast<std::int64_t>(n);
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // total is 0 while the size is unknown, so only an announced size above the limit trips this
    // before the body arrives.
    if (total > t->maxBytes) t->tooLarge = true;
    if (!t->tooLarge && (!*t->progress || (*t->progress)(done, total))) return 0;
    // An abort caused by the limit is not also counted as a stop request, so TooLarge is reported
    // below.
    if (!t->tooLarge) t->stopped = true;
    return 1; // aborts the transfer
}

} // namespace

DownloadOutcome DownloadToFile(const std::string& address, const std::filesystem::path& file,
                               std::int64_t maxBytes, const DownloadProgress& progress) {
    static std::once_flag once;
    // libcurl's global initialisation runs once per process, before any handle is created, however
    // many worker threads call in.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"),
                                                              &std::fclose);
    if (!out) return DownloadOutcome::FileError;
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return DownloadOutcome::FileError;
    Transfer t{out.get(), 0, maxBytes, &progress};
    const std::string url = RouteAddress(address);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, services::kAccessValue);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Timeouts must not rely on signals when handles are used from worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Local servers, such as a replacement club server on this machine, are reached directly even
    // when the environment sets a proxy.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A status of 400 or more ends the transfer as CURLE_HTTP_RETURNED_ERROR instead of writing
    // the error page into the file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // libcurl calls the transfer-info callback only while progress reporting is enabled.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(c);
    // Flushed before the outcome is chosen, so a buffered write that fails is still noticed; the
    // unique_ptr closes the file afterwards.
    const bool flushed = std::fflush(out.get()) == 0;
    if (t.tooLarge) return DownloadOutcome::TooLarge;
    if (t.stopped) return DownloadOutcome::Stopped;
    if (t.writeFailed) return DownloadOutcome::FileError;
    switch (code) {
    case CURLE_OK:
        // libcurl can report success while the final flush failed, so that case still counts as a
        // file error.
        return flushed ? DownloadOutcome::Done : DownloadOutcome::FileError;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return DownloadOutcome::NoConnection;
    case CURLE_HTTP_RETURNED_ERROR:
        return DownloadOutcome::HttpStatus;
    default:
        return DownloadOutcome::Cut;
    }
}

} // namespace zorvan
