#pragma once
// Posting a request of the club's services in one of its two body forms. Values are CP1251; the
// reply body comes back as sent, or nothing on any failure.
#include "online/web_client.h"
#include "protocol/wire_format.h"

#include <optional>
#include <string>

namespace zorvan {

// Field list: the values travel percent-encoded as UTF-8.
std::optional<std::string> PostFieldList(WebClient& client, const std::string& address,
                                         const wire::FormFields& fields,
                                         long timeoutMs = kRequestTimeoutMs);
// Raw body: CP1251 text; `tail` follows the last value (a submission ends with "*").
std::optional<std::string> PostRawBody(WebClient& client, const std::string& address,
                                       const wire::FormFields& fields, std::string_view tail = {});

} // namespace zorvan
