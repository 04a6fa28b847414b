// The records service (world lists and chat) and the statistics service.
#include "server/club_families.h"

#include <QSqlQuery>

namespace zorvan::club {

namespace {

// Submissions per address per minute.
constexpr int kRecordsPerAddress = 30;
// Each limit is the count passed to limits_.Take under its own key prefix, so chat, other
// submissions and statistics each have their own budget per address.
constexpr int kChatPerAddress = 20;
constexpr int kStatsPerAddress = 60;

// Gid 100 is the chat, whose score is a message number the server gives out; gid 360 is the
// account list, whose entries come from a signed-in account's stored cycle score.
constexpr int kChatGid = 100;
constexpr int kAccountListGid = 360;
// Twenty matches at the largest match total.
constexpr long long kLargestCycleScore = 3840;
// The longest allowed byte length of an optional entry text; a longer one refuses the whole
// submission.
constexpr int kLongestRecordText = 250;

// Only these four lists are served; any other gid is refused before a database connection is
// taken.
bool KnownGid(long long gid) {
    return gid == 60 || gid == kChatGid || gid == 160 || gid == kAccountListGid;
}

// A text of a world-list entry: "#" stays the empty text; nothing outside the allowed set.
std::optional<QString> EntryText(const Form& form, std::string_view name) {
    // A missing field gives nullopt and refuses the submission; a present one has its disallowed
    // bytes replaced, then is turned from CP1251 into UTF-8.
    const auto bytes = form.Bytes(name);
    if (!bytes || bytes->size() > kLongestRecordText) return std::nullopt;
    if (bytes->empty() || *bytes == "#") return QStringLiteral("#");
    return QString::fromStdString(Cp1251ToUtf8(wire::ReplaceDisallowed(*bytes)));
}

// The order is relied on by position: EntryRecord writes values 0 to 8 in turn, and Records reads
// value 0 as the rid and value 1 as the score for PlaceOf.
const QString kEntryColumns = QStringLiteral("rid, score, nick, country, city, r07, r08, r09, r10");

// With place 3, rid 7 and score 120, the text starts "$3 7 120 " and goes on with the nick and the
// other six columns, each passed through Wire, then ends in "*".
QString EntryRecord(long long place, const QSqlQuery& query) {
    QString text = QStringLiteral("$%1").arg(place);
    for (int i = 0; i < 9; ++i)
        text += QLatin1Char(' ') + Wire(query.value(i).toString());
    return text + QLatin1Char('*');
}

// The place of an entry in its whole list: higher scores first, earlier entries first on a tie.
std::optional<long long> PlaceOf(QSqlDatabase& db, long long gid, long long score, qint64 rid) {
    // The place is the count of entries ahead plus one. With rids 1, 2 and 3 scoring 50, 40 and
    // 40, rid 3 counts rid 1 (higher score) and rid 2 (same score, lower rid), so its place is 3.
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT COUNT(*) FROM world_records WHERE gid = ? AND (score > ? OR "
                            "(score = ? AND rid < ?))"),
             {gid, score, score, rid}) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toLongLong() + 1;
}

} // namespace

ClubReply RecordService::Records(const services::RequestKind& kind, Form& form,
                                 const QString& address) {
    using services::Request;
    // A field-list form is left as it is.
    if (!kind.fieldList) form.StripFinalStar(); // a submission ends with "*" after its last value
    // The count request names its gid field "rgid"; every other records request uses "gid".
    const auto gid = form.Integer(kind.request == Request::kCountRecords ? "rgid" : "gid");
    if (!gid || !KnownGid(*gid)) return Bad();
    // Only a submission goes on to rate limits and a write; everything below this line only reads.
    if (kind.request == Request::kSubmitRecord)
        return SubmitRecord(form, static_cast<int>(*gid), address);
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    if (kind.request == Request::kCountRecords) {
        if (!Run(query, QStringLiteral("SELECT COUNT(*) FROM world_records WHERE gid = ?"),
                 {*gid}) ||
            !query.next())
            return Bad(500);
        return Text(QStringLiteral("$%1").arg(query.value(0).toLongLong()));
    }
    if (kind.request == Request::kRecordTopTen) {
        // Ties fall to the lower rid, the same order PlaceOf uses, so the positions 1 to 10
        // counted here match the places of those entries.
        if (!Run(query,
                 QStringLiteral("SELECT ") + kEntryColumns +
                     QStringLiteral(" FROM world_records WHERE gid = ? ORDER BY score DESC, rid "
                                    "LIMIT 10"),
                 {*gid}))
            return Bad(500);
        QString text;
        for (long long place = 1; query.next(); ++place)
            text += EntryRecord(place, query);
        return Text(text);
    }
    // The remaining request: the caller's own best ten entries, matched by nick and city, each
    // given its place in the whole list by a separate PlaceOf query.
    const auto nick = form.Text("nick"), city = form.Text("city");
    if (!nick || !city) return Bad();
    if (!Run(query,
             QStringLiteral("SELECT ") + kEntryColumns +
                 QStringLiteral(" FROM world_records WHERE gid = ? AND nick = ? AND city = ? ORDER "
                                "BY score DESC, rid LIMIT 10"),
             {*gid, *nick, *city}))
        return Bad(500);
    QString text;
    while (query.next()) {
        // By the column order, value 1 is the score and value 0 is the rid.
        const auto place =
            PlaceOf(db, *gid, query.value(1).toLongLong(), query.value(0).toLongLong());
        if (!place) return Bad(500);
        text += EntryRecord(*place, query);
    }
    return Text(text);
}

// A world-list entry as the request gives it.
struct RecordService::Entry {
    long long score;
    QString nick, city;
    QString country, r07, r08, r09, r10;
};

ClubReply RecordService::SubmitRecord(Form& form, int gid, const QString& address) {
    // The nick and city are checked as raw bytes here, but the entry stores them as form.Text
    // gives them.
    const auto score = form.Integer("score");
    const auto nickBytes = form.Bytes("nick"), cityBytes = form.Bytes("city");
    auto country = EntryText(form, "country");
    auto r07 = EntryText(form, "R7"), r08 = EntryText(form, "R8"), r09 = EntryText(form, "R9"),
         r10 = EntryText(form, "R10");
    if (!score || !nickBytes || !cityBytes || !country || !r07 || !r08 || !r09 || !r10)
        return Bad();
    using wire::AccountField;
    using wire::Lamp;
    // The nick must pass the check fully (green), while the city only has to avoid red, so a city
    // that draws only a warning still passes.
    if (wire::CheckAccountField(AccountField::kNick, *nickBytes) != Lamp::kGreen ||
        wire::CheckAccountField(AccountField::kCity, *cityBytes) == Lamp::kRed)
        return Bad();
    // Only lists 60 and 160 bound the score, to plus or minus 3840; chat scores are replaced and
    // account-list scores are matched against the database.
    if ((gid == 60 || gid == 160) && std::llabs(*score) > kLargestCycleScore) return Bad();
    // Chat and every other list draw on two separate budgets per address.
    const QString limit =
        (gid == kChatGid ? QStringLiteral("chat:") : QStringLiteral("submit:")) + address;
    if (!limits_.Take(limit, gid == kChatGid ? kChatPerAddress : kRecordsPerAddress))
        return Bad(429);
    const ClubReply reply = Enter(
        form, gid,
        Entry{*score, *form.Text("nick"), *form.Text("city"), *country, *r07, *r08, *r09, *r10},
        address);
    // Only what the database answered counts against the address.
    if (reply.status >= 500) limits_.GiveBack(limit);
    return reply;
}

// For the account list, SignIn both checks the caller and returns the connection to use; every
// other list takes a plain connection.
ClubReply RecordService::Enter(Form& form, int gid, Entry entry, const QString& address) {
    QSqlDatabase db;
    Account account;
    if (gid == kAccountListGid) {
        // An entry of the account list is the account's own completed cycle, once.
        if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    } else {
        db = database_.Connection();
        if (!db.isOpen()) return Bad(500);
    }
    // A failed INSERT starts a new attempt; after five failures the reply is a server error.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt opens its own write transaction, and every early return leaves without
        // Commit.
        WriteTransaction transaction(database_, db);
        if (!transaction.Began()) return Bad(500);
        QSqlQuery query(db);
        // The submitted score, except for chat, where the next message number takes its place.
        long long entryScore = entry.score;
        QVariant accountId;
        if (gid == kAccountListGid) {
            // The entry counts only if the submitted score equals the account's stored unsubmitted
            // cycle score; the nick, city, country key and sex then come from the account, in
            // place of what the form sent, with the sex going into r07.
            if (!Run(query,
                     QStringLiteral("SELECT a.nick, a.city, a.country_key, a.sex FROM accounts a "
                                    "JOIN game_records g ON g.account_id = a.id WHERE a.id = ? AND "
                                    "g.game_code = ? AND g.unsubmitted_cycle_score = ?"),
                     {account.id, QString::fromLatin1(kGameCode), entry.score}))
                return Bad(500);
            if (!query.next()) return Bad();
            entry.nick = query.value(0).toString();
            entry.city = query.value(1).toString();
            entry.country = query.value(2).toString();
            entry.r07 = query.value(3).toString();
            accountId = account.id;
            // Clearing the stored score inside the same transaction lets a cycle enter only once:
            // a second submission finds no row in the SELECT above.
            if (!Run(query,
                     QStringLiteral("UPDATE game_records SET unsubmitted_cycle_score = NULL WHERE "
                                    "account_id = ? AND game_code = ? AND "
                                    "unsubmitted_cycle_score = ?"),
                     {account.id, QString::fromLatin1(kGameCode), entry.score}))
                return Bad(500);
            // Another server entered the same cycle first: the answer to a repeated entry.
            if (query.numRowsAffected() != 1) return Bad();
        } else if (gid == kChatGid) {
            // The club numbers the messages, so two writers never share a number. Several servers
            // on PostgreSQL would all read the same highest number: they queue on a lock of the
            // database instead (SQLite's write transaction already holds the whole file).
            if (!database_.IsSqlite() &&
                !Run(query, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {gid}))
                return Bad(500);
            // The next number is the highest plus one; on an empty chat, COALESCE makes the first
            // message number 1.
            if (!Run(query,
                     QStringLiteral("SELECT COALESCE(MAX(score), 0) + 1 FROM world_records "
                                    "WHERE gid = ?"),
                     {gid}) ||
                !query.next())
                return Bad(500);
            entryScore = query.value(0).toLongLong();
        }
        // account_id stays NULL for every list except the account list.
        if (!Run(query,
                 QStringLiteral("INSERT INTO world_records (gid, score, nick, country, city, r07, "
                                "r08, r09, r10, account_id, remote_addr, created_at) VALUES (?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING rid"),
                 {gid, entryScore, entry.nick, entry.country, entry.city, entry.r07, entry.r08,
                  entry.r09, entry.r10, accountId, address, Now()}))
            continue; // a chat number taken by another writer: number again
        // The entry's own RID: the highest one may already be another server's.
        if (!query.next()) return Bad(500);
        const qint64 rid = query.value(0).toLongLong();
        const auto place = PlaceOf(db, gid, entryScore, rid);
        if (!place) return Bad(500);
        // On the account list, places 1 to 10 earn Vels (25 for first, 10 for the rest), added to
        // the balance and logged in vels_ledger with ref "rid N", both inside the entry's
        // transaction.
        if (gid == kAccountListGid && *place <= 10) {
            const int reward = *place == 1 ? 25 : 10;
            if (!Run(query, QStringLiteral("UPDATE accounts SET vels = vels + ? WHERE id = ?"),
                     {reward, account.id}) ||
                !Run(query,
                     QStringLiteral("INSERT INTO vels_ledger (account_id, delta, reason, ref, "
                                    "created_at) VALUES (?, ?, 'reward', ?, ?)"),
                     {account.id, reward, QStringLiteral("rid %1").arg(rid), Now()}))
                return Bad(500);
        }
        // The active result is ended before Commit.
        query.finish();
        if (!transaction.Commit()) return Bad(500);
        // A chat submission answers with its message number; every other list answers with the
        // entry's place.
        return Text(QStringLiteral("$%1").arg(gid == kChatGid ? entryScore : *place));
    }
    return Bad(500);
}

ClubReply RecordService::Stats(const services::RequestKind& kind, const Form& form,
                               const QString& address) {
    using services::Request;
    const bool read = kind.request == Request::kReadStats;
    const auto gid = form.Integer("gid");
    // Both reading and updating the counters accept only gid 60.
    if (!gid || *gid != 60) return Bad(); // counters are kept for this game only
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    if (read) {
        if (!Run(
                query,
                QStringLiteral("SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, "
                               "x9, x10, x11, x12, staty, statz FROM world_stats WHERE gid = ?"),
                {*gid}) ||
            !query.next())
            return Bad(500);
        QStringList fields;
        // The 18 columns are joined with spaces in their SELECT order after a leading "$".
        for (int i = 0; i < 18; ++i)
            fields << Wire(query.value(i).toString());
        return Text(QLatin1Char('$') + fields.join(QLatin1Char(' ')));
    }
    QString sql;
    QVariantList values;
    // A counter gives its value only when it lies within [low, high]; anything else, or a missing
    // field, becomes nullopt and refuses the request.
    auto counter = [&form](const char* name, long long low, long long high) {
        const auto value = form.Integer(name);
        return value && *value >= low && *value <= high ? value : std::nullopt;
    };
    if (kind.request == Request::kCountStart) {
        const auto s1 = counter("stat1", 0, 1), s2 = counter("stat2", 0, 1);
        if (!s1 || !s2) return Bad();
        sql = QStringLiteral("stat1 = stat1 + ?, stat2 = stat2 + ?");
        values << *s1 << *s2;
    } else if (kind.request == Request::kCountNick) {
        // stat3 must be exactly 1, and stat4 must pass the nick check fully; the update adds one
        // and keeps the latest nick.
        const auto s3 = counter("stat3", 1, 1);
        const auto s4 = form.Bytes("stat4");
        if (!s3 || !s4 ||
            wire::CheckAccountField(wire::AccountField::kNick, *s4) != wire::Lamp::kGreen)
            return Bad();
        sql = QStringLiteral("stat3 = stat3 + 1, stat4 = ?");
        values << *form.Text("stat4");
    } else if (kind.request == Request::kCountMatch) {
        // Per match: flags, a match total of at most the largest, a duel count; the rest unused.
        static constexpr long long kHigh[12] = {1, 1, 192, 192, 30, 1, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 12; ++i) {
            const std::string name = "R" + std::to_string(i + 1);
            const auto value = counter(name.c_str(), 0, kHigh[i]);
            if (!value) return Bad();
            // This builds "x1 = x1 + ?, x2 = x2 + ?, …" with values pushed in the same order as
            // the placeholders.
            sql +=
                (i ? QStringLiteral(", ") : QString()) + QStringLiteral("x%1 = x%1 + ?").arg(i + 1);
            values << *value;
        }
    } else {
        return Bad();
    }
    // The limit is taken only after the request has been checked, so a malformed request spends
    // none of it; unlike SubmitRecord, nothing is given back when the database fails.
    if (!limits_.Take(QStringLiteral("stats:") + address, kStatsPerAddress)) return Bad(429);
    // The gid goes last because its placeholder in WHERE follows every placeholder in SET.
    values << *gid;
    WriteTransaction transaction(database_, db);
    if (!transaction.Began() ||
        !Run(query,
             QStringLiteral("UPDATE world_stats SET ") + sql + QStringLiteral(" WHERE gid = ?"),
             values) ||
        !transaction.Commit())
        return Bad(500);
    return Marker("ok");
}

} // namespace zorvan::club
