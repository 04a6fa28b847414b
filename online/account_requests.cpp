/*
 * Turns each account-service request into a typed call: a function builds the request's name/value
 * fields, posts them through one of two posting helpers, and reads the reply either by its markers
 * or by the blank-separated fields of its first record. Results are enums or optionals, so a
 * missing reply, a refusal and an unreadable reply each come back as a value. Game fields carry
 * the game-code prefix, text fields travel as "#" when empty, and the picture goes up as Base64
 * text.
 */
#include "online/account_requests.h"

#include "online/club_addresses.h"
#include "online/form_post.h"
#include "protocol/wire_format.h"

namespace zorvan {
namespace {

using Fields = wire::FormFields;

// Prefixes a field name with kGameCode: Game("best") is the game code followed by "best", the name
// that both ReadGameRecord and SaveGameRecord use for the best result.
std::string Game(const char* field) {
    return std::string(kGameCode) + field;
}

std::string Number(long long n) {
    return std::to_string(n);
}

// A text field of a request: the empty text travels as its placeholder.
std::string TextValue(const std::string& s) {
    // An empty text and a literal "#" look the same on the wire, which is why ReadProfile turns
    // "#" back into an empty text.
    return s.empty() ? "#" : s;
}

// Sends the fields with PostFieldList. Only this helper takes a time-out; it defaults to
// kRequestTimeoutMs, and SavePicture raises it to kUploadTimeoutMs.
std::optional<std::string> PostL(WebClient& client, const std::string& address,
                                 const Fields& fields, long timeoutMs = kRequestTimeoutMs) {
    return PostFieldList(client, address, fields, timeoutMs);
}

// Sends the fields with PostRawBody, which gets no time-out from here.
std::optional<std::string> PostR(WebClient& client, const std::string& address,
                                 const Fields& fields) {
    return PostRawBody(client, address, fields);
}

// Maps a save reply to its result. "no" is tested before "ok", so a reply carrying both counts as
// Refused. No reply, or a reply with neither marker, is NotSaved.
SaveResult MarkerSave(const std::optional<std::string>& reply) {
    if (!reply) return SaveResult::NotSaved;
    if (wire::HasMarker(*reply, "no")) return SaveResult::Refused;
    if (wire::HasMarker(*reply, "ok")) return SaveResult::Saved;
    return SaveResult::NotSaved;
}

// The blank-separated fields of record 1, or nothing when the reply holds no record.
std::optional<std::vector<std::string>> FirstRecordFields(const std::string& reply, char sep,
                                                          int count) {
    // Each of the first count fields is taken by its 1-based index. A field the record lacks
    // becomes "#", so a short record still yields count entries and callers may index 0 to
    // count-1. An integer field that comes back as "#" then fails to parse, which the callers turn
    // into NotRead.
    const auto record = wire::Record(reply, 1);
    if (!record) return std::nullopt;
    std::vector<std::string> fields;
    for (int k = 1; k <= count; ++k)
        fields.emplace_back(wire::Field(*record, sep, k).value_or("#"));
    return fields;
}

std::optional<long long> Integer(const std::string& text) {
    return wire::ParseInteger(text);
}

// Encodes the bytes with the 64-digit alphabet below. Each full group of three bytes becomes four
// digits, taken six bits at a time from the top. A tail of one byte gives two digits and "=="; a
// tail of two bytes gives three digits and "=". For example, five bytes make one group plus a
// two-byte tail, eight characters in all, and the reserve computes exactly that: (5 + 2) / 3 * 4 =
// 8.
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The i + 2 < size test stops before a partial group. It leaves i at the first byte of the
    // tail, or at size when the length divides by three.
    for (; i + 2 < bytes.size(); i += 3) {
        // Each byte is cast to unsigned char first, so bytes above 127 do not sign-extend into the
        // higher bits.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += kDigits[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        // The third digit exists only when the tail has two bytes. Its low two bits are zero
        // because the missing third byte counts as zero.
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace

// Registers the account with all its fields. The numeric R04 to R06 travel as decimal text, and
// Sex travels as a one-character string.
RegisterResult RegisterAccount(WebClient& client, const std::string& address, const TVelUser& u) {
    const auto reply = PostR(client, address,
                             {{"nick", u.Nick},
                              {"pw", u.Pw},
                              {"city", u.City},
                              {"country1", u.Country1},
                              {"country2", u.Country2},
                              {"sex", std::string(1, u.Sex)},
                              {"email", u.EMail},
                              {"dater", u.DateR},
                              {"R01", u.R01},
                              {"R02", u.R02},
                              {"R03", u.R03},
                              {"R04", Number(u.R04)},
                              {"R05", Number(u.R05)},
                              {"R06", Number(u.R06)}});
    if (!reply) return RegisterResult::NoReply;
    // The later test decides: a taken nick wins over "ok".
    RegisterResult result = RegisterResult::NoReply;
    // A reply with neither marker keeps NoReply, the same result as no reply at all.
    if (wire::HasMarker(*reply, "ok")) result = RegisterResult::Created;
    if (wire::HasMarker(*reply, "is")) result = RegisterResult::NickTaken;
    return result;
}

// Asks for the account with the nick, the password and label0. Record 1 must hold twelve
// blank-separated fields: City, Country1, Country2, Sex, EMail, DateR, R01 to R03, and the
// integers R04 to R06. The three integers are parsed before anything is assigned, so on NotRead or
// Refused the user is left unchanged.
ReadResult ReadAccount(WebClient& client, const std::string& address, TVelUser& user) {
    const auto reply =
        PostL(client, address, {{"nick", user.Nick}, {"pw", user.Pw}, {"label0", "0"}});
    if (!reply) return ReadResult::NotRead;
    if (wire::HasMarker(*reply, "no")) return ReadResult::Refused;
    const auto f = FirstRecordFields(*reply, ' ', 12);
    if (!f) return ReadResult::NotRead;
    const auto r04 = Integer((*f)[9]), r05 = Integer((*f)[10]), r06 = Integer((*f)[11]);
    if (!r04 || !r05 || !r06) return ReadResult::NotRead;
    user.City = (*f)[0];
    user.Country1 = (*f)[1];
    user.Country2 = (*f)[2];
    // Sex takes the first character of its field. A missing field arrives as "#" and an empty one
    // is tested here, so both give '#'.
    user.Sex = (*f)[3].empty() ? '#' : (*f)[3][0];
    user.EMail = (*f)[4];
    user.DateR = (*f)[5];
    user.R01 = (*f)[6];
    user.R02 = (*f)[7];
    user.R03 = (*f)[8];
    user.R04 = *r04;
    user.R05 = *r05;
    user.R06 = *r06;
    return ReadResult::Read;
}

// Reads the game record from eight fields of record 1: Kon, Best, Rating, Sessions, KonL, Score,
// R1 and R2. Everything is parsed into a local TVelGame and copied into game only at the end, so a
// failed read leaves game untouched. PlayNow takes its default in that copy.
ReadResult ReadGameRecord(WebClient& client, const std::string& address, const TVelUser& user,
                          TVelGame& game) {
    const auto reply =
        PostL(client, address, {{"nick", user.Nick}, {"pw", user.Pw}, {Game("best"), "0"}});
    if (!reply) return ReadResult::NotRead;
    if (wire::HasMarker(*reply, "no")) return ReadResult::Refused;
    const auto f = FirstRecordFields(*reply, ' ', 8);
    if (!f) return ReadResult::NotRead;
    TVelGame read;
    const auto kon = Integer((*f)[0]), best = Integer((*f)[1]), sessions = Integer((*f)[3]),
               konl = Integer((*f)[4]), score = Integer((*f)[5]), r1 = Integer((*f)[6]);
    if (!kon || !best || !sessions || !konl || !score || !r1) return ReadResult::NotRead;
    read.Kon = *kon;
    read.Best = *best;
    // Rating is the only real-number field and uses the lenient parser. An unreadable rating fails
    // the whole read.
    const auto rating = wire::LenientReal((*f)[2]);
    if (!rating) return ReadResult::NotRead;
    read.Rating = *rating;
    read.Sessions = *sessions;
    read.KonL = *konl;
    read.Score = *score;
    read.R1 = *r1;
    // An empty R2 becomes "#", the same as the default of TVelGame.
    read.R2 = (*f)[7].empty() ? "#" : (*f)[7];
    // Place is not part of this reply. It is carried over from the caller's game, because
    // ReadOwnAccountPlace fills it separately.
    read.Place = game.Place;
    game = read;
    return ReadResult::Read;
}

SaveResult SaveGameRecord(WebClient& client, const std::string& address, const TVelUser& user,
                          const TVelGame& g) {
    // Writes every travelling field of the record under its game-prefixed name. The rating goes
    // through ClientRealText and R2 goes as a text field; Place and PlayNow are not sent.
    return MarkerSave(PostR(client, address,
                            {{"nick", user.Nick},
                             {"pw", user.Pw},
                             {Game("kon"), Number(g.Kon)},
                             {Game("best"), Number(g.Best)},
                             {Game("rating"), wire::ClientRealText(g.Rating)},
                             {Game("ses"), Number(g.Sessions)},
                             {Game("konl"), Number(g.KonL)},
                             {Game("score"), Number(g.Score)},
                             {Game("R1"), Number(g.R1)},
                             {Game("R2"), TextValue(g.R2)}}));
}

std::optional<std::vector<TVelTop10>> ReadAccountTopList(WebClient& client,
                                                         const std::string& address) {
    // The list is requested with the game-prefixed kon field alone, with no nick or password.
    const auto reply = PostL(client, address, {{Game("kon"), "0"}});
    if (!reply) return std::nullopt;
    std::vector<TVelTop10> list;
    for (const std::string_view record : wire::Records(*reply)) {
        // At most ten records become entries; any later records are ignored.
        if (list.size() == 10) break;
        // Fields are 1-based and blank-separated. Fields 1 and 4 are skipped, and a missing text
        // field becomes "#".
        const auto field = [&](int k) { return wire::Field(record, ' ', k); };
        TVelTop10 e;
        e.Nick = field(2).value_or("#");
        e.City = field(3).value_or("#");
        e.Country = field(5).value_or("#");
        // Sex keeps its default 'M' when the field is missing or empty.
        if (const auto sex = field(6); sex && !sex->empty()) e.Sex = (*sex)[0];
        const auto rating = wire::LenientReal(field(7).value_or(""));
        // One unreadable rating discards the whole list, not just that entry.
        if (!rating) return std::nullopt;
        e.Rating = *rating;
        list.push_back(std::move(e));
    }
    return list;
}

std::optional<long long> ReadOwnAccountPlace(WebClient& client, const std::string& address,
                                             double rating) {
    // Sends the rating in the same text form that SaveGameRecord uses. The place is the number
    // after the last "$" in the reply.
    const auto reply = PostR(client, address, {{Game("rating"), wire::ClientRealText(rating)}});
    if (!reply) return std::nullopt;
    return wire::NumberAfterLastDollar(*reply);
}

std::optional<long long> CountAccounts(WebClient& client, const std::string& address) {
    // The member count comes back the same way as the place, after the last "$".
    const auto reply = PostR(client, address, {{"label1", "0"}});
    if (!reply) return std::nullopt;
    return wire::NumberAfterLastDollar(*reply);
}

// Record 1 as a whole must be one integer, and balance is written only on Read.
ReadResult ReadPoints(WebClient& client, const std::string& address, const TVelUser& user,
                      long long& balance) {
    const auto reply =
        PostL(client, address, {{"nick", user.Nick}, {"pw", user.Pw}, {"labelvelread", "0"}});
    if (!reply) return ReadResult::NotRead;
    if (wire::HasMarker(*reply, "no")) return ReadResult::Refused;
    const auto record = wire::Record(*reply, 1);
    if (!record) return ReadResult::NotRead;
    const auto n = Integer(std::string(*record));
    if (!n) return ReadResult::NotRead;
    balance = *n;
    return ReadResult::Read;
}

TransferResult TransferVels(WebClient& client, const std::string& address, const TVelUser& user,
                            const std::string& recipient, long long amount) {
    // The amount travels under the R04 field name, in decimal.
    const auto reply = PostR(client, address,
                             {{"nick", user.Nick},
                              {"pw", user.Pw},
                              {"labelveltransfer", "0"},
                              {"to", recipient},
                              {"R04", Number(amount)}});
    // The markers are tested in a fixed order and the first one found decides: "no", then "to",
    // "lo" and "ok". A reply with none of them is Failed.
    if (!reply) return TransferResult::Failed;
    if (wire::HasMarker(*reply, "no")) return TransferResult::Refused;
    if (wire::HasMarker(*reply, "to")) return TransferResult::NoRecipient;
    if (wire::HasMarker(*reply, "lo")) return TransferResult::TooLow;
    if (wire::HasMarker(*reply, "ok")) return TransferResult::Done;
    return TransferResult::Failed;
}

ReadResult ReadProfile(WebClient& client, const std::string& address, const std::string& nick,
                       TInfo14& info) {
    // A profile is read by nick alone, without a password.
    const auto reply = PostL(client, address, {{"nick", nick}, {"labelinforead", "0"}});
    if (!reply) return ReadResult::NotRead;
    if (wire::HasMarker(*reply, "no")) return ReadResult::Refused;
    // Exactly profile::kFieldCount fields are taken, using the profile's own separator. The loop
    // below assumes Texts() has no more entries than that.
    const auto f =
        FirstRecordFields(*reply, profile::kSeparator, static_cast<int>(profile::kFieldCount));
    if (!f) return ReadResult::NotRead;
    const auto texts = info.Texts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        *texts[i] = (*f)[i] == "#" ? std::string() : (*f)[i];
    return ReadResult::Read;
}

SaveResult SaveProfile(WebClient& client, const std::string& address, const TVelUser& user,
                       const TInfo14& i) {
    Fields fields = {{"nick", user.Nick}, {"pw", user.Pw}, {"labelinfosave", "0"}};
    const auto texts = i.Texts();
    // The k-th text of Texts() travels under the request name of kFields[k], so both must list the
    // texts in the same order.
    for (std::size_t k = 0; k < texts.size(); ++k)
        fields.emplace_back(profile::kFields[k].request, TextValue(*texts[k]));
    return MarkerSave(PostR(client, address, fields));
}

SaveResult SavePicture(WebClient& client, const std::string& address, const TVelUser& user,
                       const std::string& jpeg) {
    // Uses the field-list post with the longer upload time-out, and sends the JPEG as Base64 text.
    return MarkerSave(PostL(
        client, address,
        {{"nick", user.Nick}, {"pw", user.Pw}, {"labelphotosave", "0"}, {"photo", Base64(jpeg)}},
        kUploadTimeoutMs));
}

std::optional<std::string> ReadPicture(WebClient& client, const std::string& nick) {
    // Fetched with a plain GET from the nick's avatar address, not from the service address. An
    // error status and an empty body both give nothing.
    WebReply reply = client.Get(AvatarAddress(nick));
    if (!reply.ok() || reply.body.empty()) return std::nullopt;
    return std::move(reply.body);
}

} // namespace zorvan
