/*
 * Posts form fields to a club service in one of two body encodings and returns the reply body, or
 * nothing when the reply is not ok. The field list turns each CP1251 value into UTF-8 before
 * encoding.
 */
#include "online/form_post.h"

#include "storage/cp1251.h"

namespace zorvan {

std::optional<std::string> PostFieldList(WebClient& client, const std::string& address,
                                         const wire::FormFields& fields, long timeoutMs) {
    wire::FormFields utf8;
    for (const auto& [name, value] : fields)
        utf8.emplace_back(name, Cp1251ToUtf8(value));
    WebReply reply = client.Post(address, wire::EncodeFieldList(utf8), timeoutMs);
    if (!reply.ok()) return std::nullopt;
    return std::move(reply.body);
}

std::optional<std::string> PostRawBody(WebClient& client, const std::string& address,
                                       const wire::FormFields& fields, std::string_view tail) {
    // The raw body sends the values unconverted and passes no timeout, so the client's own default
    // applies.
    WebReply reply = client.Post(address, wire::EncodeRawBody(fields) + std::string(tail));
    if (!reply.ok()) return std::nullopt;
    return std::move(reply.body);
}

} // namespace zorvan
