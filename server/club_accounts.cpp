// The accounts family: registration, the account and its points, profile and picture, and the
// game's club record with its top list.
#include "server/club_families.h"

#include "protocol/countries.h"
#include "protocol/profile_schema.h"
#include "protocol/wire_format.h"
#include "server/game_record.h"
#include "storage/cp1251.h"

#include <QBuffer>
#include <QDate>
#include <QImageReader>
#include <QSqlError>
#include <QVariant>

namespace zorvan::club {

namespace {

// Registrations per address per minute.
constexpr int kRegistrationsPerAddress = 30;

} // namespace

ClubReply AccountService::Answer(const services::RequestKind& kind, const Form& form,
                                 const QString& address) {
    using services::Request;
    switch (kind.request) {
    case Request::kRegister:
        return Register(form, address);
    case Request::kReadAccount:
        return ReadAccount(form, address);
    case Request::kSavePicture:
        return SavePicture(form, address);
    case Request::kTransfer:
        return Transfer(form, address);
    case Request::kReadPoints:
        return ReadPoints(form, address);
    case Request::kSavePoints:
        return Bad(); // balances change only by transfer, the club's rewards and the administrator
    case Request::kSaveProfile:
        return SaveProfile(form, address);
    case Request::kReadProfile:
        return ReadProfile(form);
    case Request::kCountAccounts:
        return CountAccounts();
    case Request::kSaveGameRecord:
        return SaveGameRecord(form, address);
    case Request::kGameTopList:
        return TopList();
    case Request::kReadGameRecord:
        return ReadGameRecord(form, address);
    case Request::kOwnPlace:
        return OwnPlace(form);
    default:
        return Bad();
    }
}

// All seven fields are required. Nick, password and email must pass green, a yellow city is
// accepted, the code in country2 must map to the key given in country1, and sex must be "M" or
// "W".
ClubReply AccountService::Register(const Form& form, const QString& address) {
    const auto nick = form.Bytes("nick"), password = form.Bytes("pw"), city = form.Bytes("city"),
               country1 = form.Bytes("country1"), country2 = form.Bytes("country2"),
               sex = form.Bytes("sex"), email = form.Bytes("email");
    if (!nick || !password || !city || !country1 || !country2 || !sex || !email) return Bad();
    using wire::AccountField;
    using wire::Lamp;
    const auto key = wire::CountryKeyForCode(*country2);
    if (wire::CheckAccountField(AccountField::kNick, *nick) != Lamp::kGreen ||
        wire::CheckAccountField(AccountField::kPassword, *password) != Lamp::kGreen ||
        wire::CheckAccountField(AccountField::kEmail, *email) != Lamp::kGreen ||
        wire::CheckAccountField(AccountField::kCity, *city) == Lamp::kRed || !key ||
        *key != *country1 || (*sex != "M" && *sex != "W"))
        return Bad();
    const QString limit = QStringLiteral("register:") + address;
    // A registration takes its share of the per-address budget before any database work.
    if (!limits_.Take(limit, kRegistrationsPerAddress)) return Bad(429);
    const ClubReply reply = CreateAccount(form);
    // Only what the database answered counts against the address.
    if (reply.status >= 500) limits_.GiveBack(limit);
    return reply;
}

// The game's date and starting balances are ignored: the club sets them.
ClubReply AccountService::CreateAccount(const Form& form) {
    // Only `Register` calls this, after finding every field present, so the unchecked dereferences
    // rely on that check.
    const QString nickText = *form.Text("nick");
    // The password is hashed before the connection and transaction are taken, so the write
    // transaction is not held open while it runs.
    const StoredPassword stored = HashPassword(*form.Text("pw"), passwordIterations_);
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QString refused; // the insert's refusal, logged unless the nick was taken
    {
        WriteTransaction transaction(database_, db);
        QSqlQuery query(db);
        const QVariant now = Now();
        bool done =
            transaction.Began() &&
            Run(query,
                QStringLiteral(
                    "INSERT INTO accounts (nick, nick_key, pw_hash, pw_salt, pw_iterations, city, "
                    "country_key, country_code, sex, email, registered_on, created_at) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {nickText, NickKey(nickText), stored.hash, stored.salt, stored.iterations,
                 *form.Text("city"), *form.Text("country1"), *form.Text("country2"),
                 *form.Text("sex"), *form.Text("email"), QDate::currentDate().toString(Qt::ISODate),
                 now},
                Refusal::kExpected);
        if (!done) refused = query.lastError().text();
        qint64 id = 0;
        // The new id is read back by nick key inside the same transaction.
        if (done && (done = Run(query, QStringLiteral("SELECT id FROM accounts WHERE nick_key = ?"),
                                {NickKey(nickText)}) &&
                            query.next()))
            id = query.value(0).toLongLong();
        // Each new account also gets its game record row and an empty profile row. All three
        // inserts are committed together or not at all.
        done = done &&
               Run(query,
                   QStringLiteral("INSERT INTO game_records (account_id, game_code, updated_at) "
                                  "VALUES (?, ?, ?)"),
                   {id, QString::fromLatin1(kGameCode), now}) &&
               Run(query,
                   QStringLiteral(
                       "INSERT INTO profiles (account_id, name1, name2, about, telephone, email_o, "
                       "website, skype, ok, vk, telegram, facebook, twitter, instagram, youtube, "
                       "updated_at) VALUES (?, '', '', '', '', '', '', '', '', '', '', '', '', '', "
                       "'', ?)"),
                   {id, now}) &&
               transaction.Commit();
        if (done) return Marker("ok");
    }
    // The unique index decides between two registrations of one nick; no check before the insert.
    QSqlQuery query(db);
    // This runs after the transaction scope has closed. If two registrations of one nick race, the
    // loser's insert fails on the unique index, this lookup finds the winner's row, and the reply
    // is "is" instead of 500.
    if (Run(query, QStringLiteral("SELECT 1 FROM accounts WHERE nick_key = ?"),
            {NickKey(nickText)}) &&
        query.next())
        return Marker("is");
    if (!refused.isEmpty()) LogRefusal(refused);
    return Bad(500);
}

ClubReply AccountService::ReadAccount(const Form& form, const QString& address) {
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    QSqlQuery query(db);
    // Reading the account is how the game logs in; a failed stamp does not refuse the login.
    Run(query, QStringLiteral("UPDATE accounts SET last_login_at = ? WHERE id = ?"),
        {Now(), account.id});
    if (!Run(query,
             QStringLiteral("SELECT city, country_key, country_code, sex, email, registered_on, "
                            "r01, r02, r03, vels, "
                            "r05, r06 FROM accounts WHERE id = ?"),
             {account.id}) ||
        !query.next())
        return Bad(500);
    QStringList fields;
    // Column 5 is the ISO registration date, re-formatted as day.month.year; an unreadable date
    // becomes the all-zero placeholder.
    for (int i = 0; i < 12; ++i) {
        if (i == 5) {
            const QDate date = QDate::fromString(query.value(i).toString(), Qt::ISODate);
            fields << (date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                                      : QStringLiteral("00.00.0000"));
        } else {
            fields << Wire(query.value(i).toString());
        }
    }
    // The reply is '$' followed by the twelve values separated by single blanks.
    return Text(QLatin1Char('$') + fields.join(QLatin1Char(' ')));
}

namespace {

// Returns false both when the query fails and when there is no row, so callers cannot tell the two
// apart.
bool LoadGameRecord(QSqlDatabase& db, qint64 accountId, StoredGameRecord* record, qint64* version) {
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT kon, best, rating, sessions, konl, score, r1, r2, pending, "
                            "pre_kon, pre_rating, "
                            "pre_konl, pre_score, version FROM game_records WHERE account_id = ? "
                            "AND game_code = ?"),
             {accountId, QString::fromLatin1(kGameCode)}) ||
        !query.next())
        return false;
    GameRecord& now = record->now;
    now.kon = query.value(0).toLongLong();
    now.best = query.value(1).toLongLong();
    now.rating = query.value(2).toDouble();
    now.sessions = query.value(3).toLongLong();
    now.konl = query.value(4).toLongLong();
    now.score = query.value(5).toLongLong();
    now.r1 = query.value(6).toLongLong();
    now.r2 = query.value(7).toString().toStdString();
    record->pending = query.value(8).toInt() != 0;
    record->before = now; // a start changes neither best, sessions nor the reserves
    // When no claim is pending, the pre_* columns are NULL and read as 0 here.
    record->before.kon = query.value(9).toLongLong();
    record->before.rating = query.value(10).toDouble();
    record->before.konl = query.value(11).toLongLong();
    record->before.score = query.value(12).toLongLong();
    *version = query.value(13).toLongLong();
    return true;
}

} // namespace

ClubReply AccountService::ReadGameRecord(const Form& form, const QString& address) {
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    StoredGameRecord stored;
    qint64 version = 0;
    // An account without a game record reads as a record of zeros, not as an error.
    if (!LoadGameRecord(db, account.id, &stored, &version)) stored = StoredGameRecord{};
    const GameRecord& r = stored.now;
    return Text(QStringLiteral("$%1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(r.kon)
                    .arg(r.best)
                    .arg(Real(r.rating))
                    .arg(r.sessions)
                    .arg(r.konl)
                    .arg(r.score)
                    .arg(r.r1)
                    .arg(Wire(QString::fromStdString(r.r2))));
}

ClubReply AccountService::SaveGameRecord(const Form& form, const QString& address) {
    const std::string p = kGameCode;
    GameRecord claim;
    // Field names carry the game-code prefix. Every value is checked before sign-in, so a
    // malformed form never reaches the throttle.
    const auto kon = form.Integer(p + "kon"), best = form.Integer(p + "best"),
               sessions = form.Integer(p + "ses"), konl = form.Integer(p + "konl"),
               score = form.Integer(p + "score"), r1 = form.Integer(p + "R1");
    const auto ratingText = form.Bytes(p + "rating");
    const auto rating = ratingText ? wire::ParseClientReal(*ratingText) : std::nullopt;
    const auto r2 = form.Text(p + "R2");
    if (!kon || !best || !sessions || !konl || !score || !r1 || !rating || !r2) return Bad();
    claim = GameRecord{*kon, *best, *rating, *sessions, *konl, *score, *r1, r2->toStdString()};
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    // The version guards against a second server process between our read and our write.
    for (int attempt = 0; attempt < 5; ++attempt) {
        WriteTransaction transaction(database_, db);
        if (!transaction.Began()) return Bad(500);
        StoredGameRecord stored;
        qint64 version = 0;
        QSqlQuery query(db);
        // A missing record row is created with defaults and re-read inside the same transaction.
        if (!LoadGameRecord(db, account.id, &stored, &version)) {
            if (!Run(query,
                     QStringLiteral("INSERT INTO game_records (account_id, game_code, updated_at) "
                                    "VALUES (?, ?, ?)"),
                     {account.id, QString::fromLatin1(kGameCode), Now()}) ||
                !LoadGameRecord(db, account.id, &stored, &version))
                return Bad(500);
        }
        const ClaimOutcome outcome = JudgeClaim(stored, claim);
        // A repeated claim is acknowledged without any write; a refused claim gets a plain
        // `Bad()`.
        if (outcome.kind == ClaimKind::kRepeat) return Marker("ok");
        if (outcome.kind == ClaimKind::kRefused) return Bad();
        const GameRecord& n = outcome.next.now;
        const GameRecord& b = outcome.next.before;
        const bool pending = outcome.next.pending;
        // The values follow the placeholders: eleven SET values, then the optional cycle score,
        // then updated_at, account id, game code and the version read above. The pre_* columns are
        // NULL unless a claim is left pending.
        QVariantList values = {static_cast<qlonglong>(n.kon),
                               static_cast<qlonglong>(n.best),
                               n.rating,
                               static_cast<qlonglong>(n.sessions),
                               static_cast<qlonglong>(n.konl),
                               static_cast<qlonglong>(n.score),
                               pending ? 1 : 0,
                               pending ? QVariant(static_cast<qlonglong>(b.kon)) : QVariant(),
                               pending ? QVariant(b.rating) : QVariant(),
                               pending ? QVariant(static_cast<qlonglong>(b.konl)) : QVariant(),
                               pending ? QVariant(static_cast<qlonglong>(b.score)) : QVariant()};
        QString cycle;
        // The unsubmitted cycle score column changes only when the judgement supplies a value.
        if (outcome.cycleScore) {
            cycle = QStringLiteral(", unsubmitted_cycle_score = ?");
            values << static_cast<qlonglong>(*outcome.cycleScore);
        }
        values << Now() << account.id << QString::fromLatin1(kGameCode) << version;
        if (!Run(query,
                 QStringLiteral("UPDATE game_records SET kon = ?, best = ?, rating = ?, sessions = "
                                "?, konl = ?, "
                                "score = ?, pending = ?, pre_kon = ?, pre_rating = ?, pre_konl = "
                                "?, pre_score = ?") +
                     cycle +
                     QStringLiteral(", version = version + 1, updated_at = ? WHERE account_id = ? "
                                    "AND game_code = ? "
                                    "AND version = ?"),
                 values))
            return Bad(500);
        // Fewer than one row affected, or a failed commit, leaves the transaction uncommitted, and
        // the loop retries.
        if (query.numRowsAffected() == 1 && transaction.Commit()) return Marker("ok");
    }
    return Bad(500);
}

ClubReply AccountService::TopList() {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    // Only records with at least one kon qualify. Ties are broken by kon and then by account id,
    // and at most ten rows come back.
    if (!Run(query,
             QStringLiteral(
                 "SELECT a.nick, a.city, a.country_key, a.country_code, a.sex, g.rating FROM "
                 "game_records g "
                 "JOIN accounts a ON a.id = g.account_id WHERE g.game_code = ? AND g.kon >= 1 "
                 "ORDER BY g.rating DESC, g.kon DESC, a.id LIMIT 10"),
             {QString::fromLatin1(kGameCode)}))
        return Bad(500);
    QString text;
    // Each row becomes "$place nick city key code sex rating*". With no qualifying rows the reply
    // text is empty.
    for (int place = 1; query.next(); ++place)
        text += QStringLiteral("$%1 %2 %3 %4 %5 %6 %7*")
                    .arg(place)
                    .arg(Wire(query.value(0).toString()), Wire(query.value(1).toString()),
                         Wire(query.value(2).toString()), Wire(query.value(3).toString()),
                         Wire(query.value(4).toString()), Real(query.value(5).toDouble()));
    return Text(text);
}

// No sign-in is needed for this lookup.
ClubReply AccountService::OwnPlace(const Form& form) {
    const auto text = form.Bytes(std::string(kGameCode) + "rating");
    const auto rating = text ? wire::ParseClientReal(*text) : std::nullopt;
    if (!rating) return Bad();
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    // The game sends the rating it read, rounded to ten decimals: only a clearly higher one counts.
    if (!Run(query,
             QStringLiteral("SELECT COUNT(*) FROM game_records WHERE game_code = ? AND kon >= 1 "
                            "AND rating > ?"),
             {QString::fromLatin1(kGameCode), *rating + 1e-9}) ||
        !query.next())
        return Bad(500);
    // The place is one more than the number of strictly higher ratings. Given 3.5, with others at
    // 4.0, 3.9 and 3.5000000001 (under 3.5 + 1e-9), the count is 2 and the place is 3.
    return Text(QStringLiteral("$%1").arg(query.value(0).toLongLong() + 1));
}

ClubReply AccountService::CountAccounts() {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    if (!Run(query, QStringLiteral("SELECT COUNT(*) FROM accounts")) || !query.next())
        return Bad(500);
    return Text(QStringLiteral("$%1").arg(query.value(0).toLongLong()));
}

ClubReply AccountService::ReadPoints(const Form& form, const QString& address) {
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    QSqlQuery query(db);
    if (!Run(query, QStringLiteral("SELECT vels FROM accounts WHERE id = ?"), {account.id}) ||
        !query.next())
        return Bad(500);
    // The balance is framed by '$' on both sides.
    return Text(QStringLiteral("$%1$").arg(query.value(0).toLongLong()));
}

ClubReply AccountService::Transfer(const Form& form, const QString& address) {
    const auto nick = form.Text("nick"), to = form.Text("to");
    const auto amount = form.Integer("R04");
    // The amount must be at least 1, the recipient must differ from the sender by nick key, and
    // the password must be present before sign-in is tried.
    if (!nick || !to || !amount || *amount < 1 || NickKey(*nick) == NickKey(*to) ||
        !form.Text("pw"))
        return Bad();
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    WriteTransaction transaction(database_, db);
    if (!transaction.Began()) return Bad(500);
    QSqlQuery query(db);
    if (!Run(query, QStringLiteral("SELECT id FROM accounts WHERE nick_key = ?"), {NickKey(*to)}))
        return Bad(500);
    // An unknown recipient gets "to". Early returns after the transaction began leave it
    // uncommitted.
    if (!query.next()) return Marker("to");
    const qint64 recipient = query.value(0).toLongLong();
    const qlonglong n = *amount;
    // The debit holds only while the balance covers it, so two transfers at once cannot overdraw.
    if (!Run(query,
             QStringLiteral("UPDATE accounts SET vels = vels - ? WHERE id = ? AND vels >= ?"),
             {n, account.id, n}))
        return Bad(500);
    // "lo" means the balance did not cover the amount.
    if (query.numRowsAffected() != 1) return Marker("lo");
    const QVariant now = Now();
    // Each transfer writes two ledger rows: the sender's negative delta and the recipient's
    // positive one, each naming the other account.
    const QString ledger =
        QStringLiteral("INSERT INTO vels_ledger (account_id, delta, reason, counterpart_id, "
                       "created_at) VALUES (?, ?, 'transfer', ?, ?)");
    if (!Run(query, QStringLiteral("UPDATE accounts SET vels = vels + ? WHERE id = ?"),
             {n, recipient}) ||
        !Run(query, ledger, {account.id, -n, recipient, now}) ||
        !Run(query, ledger, {recipient, n, account.id, now}) || !transaction.Commit())
        return Bad(500);
    return Marker("ok");
}

namespace {

// The profiles table's column of each field of profile::kFields, in its order.
constexpr std::array<const char*, profile::kFieldCount> kProfileColumns = {
    "name1", "name2", "about",    "telephone", "email_o", "website",   "skype",
    "ok",    "vk",    "telegram", "facebook",  "twitter", "instagram", "youtube"};

// Stored text of a profile value: the placeholder means empty; nothing that could cut a record.
QString ProfileText(const QString& value) {
    // For example "a$b~c" is stored as "a_b_c", and a lone "#" is stored as empty.
    if (value == QLatin1String("#")) return {};
    QString text = value;
    for (QChar& c : text)
        if (c == QLatin1Char('~') || c == QLatin1Char('$') || c == QLatin1Char('*') ||
            c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return text;
}

} // namespace

ClubReply AccountService::ReadProfile(const Form& form) {
    const auto nick = form.Text("nick");
    if (!nick) return Bad();
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QString columns;
    for (const char* column : kProfileColumns)
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", p.")) + QLatin1String(column);
    QSqlQuery query(db);
    // The LEFT JOIN lets an account without a profile row read as empty fields. An unknown nick
    // gets "no".
    if (!Run(query,
             QStringLiteral("SELECT a.id, p.") + columns +
                 QStringLiteral(" FROM accounts a LEFT JOIN profiles p ON p.account_id = a.id "
                                "WHERE a.nick_key = ?"),
             {NickKey(*nick)}))
        return Bad(500);
    if (!query.next()) return Marker("no");
    QStringList fields;
    // Column 0 is the account id, so the profile values start at column 1.
    for (int i = 1; i <= static_cast<int>(profile::kFieldCount); ++i)
        fields << Wire(query.value(i).toString(), profile::kSeparator);
    return Text(QLatin1Char('$') + fields.join(QLatin1Char(profile::kSeparator)));
}

ClubReply AccountService::SaveProfile(const Form& form, const QString& address) {
    QVariantList values;
    QString assignments;
    for (std::size_t i = 0; i < profile::kFieldCount; ++i) {
        const auto value = form.Text(profile::kFields[i].request);
        if (!value) return Bad();
        const QString text = ProfileText(*value);
        // Length is checked after the replacement, in QString units, against each field's own
        // limit.
        if (text.size() > profile::kFields[i].longest) return Bad();
        values << text;
        assignments += QLatin1String(kProfileColumns[i]) + QStringLiteral(" = COALESCE(?, ''), ");
    }
    QSqlDatabase db;
    Account account;
    // Every field is validated before sign-in.
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    values << Now() << account.id;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    if (!transaction.Began() || !Run(query,
                                     QStringLiteral("UPDATE profiles SET ") + assignments +
                                         QStringLiteral("updated_at = ? WHERE account_id = ?"),
                                     values))
        return Bad(500);
    // No profile row to update means one is inserted. The same value list fits, because its
    // columns end with updated_at and account_id.
    if (query.numRowsAffected() != 1) {
        QString columns, marks;
        for (const char* column : kProfileColumns) {
            columns += QLatin1String(column) + QStringLiteral(", ");
            marks += QStringLiteral("COALESCE(?, ''), "); // an empty text may come as a null
        }
        if (!Run(query,
                 QStringLiteral("INSERT INTO profiles (") + columns +
                     QStringLiteral("updated_at, account_id) VALUES (") + marks +
                     QStringLiteral("?, ?)"),
                 values))
            return Bad(500);
    }
    return transaction.Commit() ? Marker("ok") : Bad(500);
}

ClubReply AccountService::SavePicture(const Form& form, const QString& address) {
    auto photo = form.Text("photo");
    if (!photo || !form.Text("nick") || !form.Text("pw")) return Bad();
    // A form that wrote "+" unescaped has turned it into a blank.
    const QByteArray base64 = photo->toLatin1().replace(' ', '+');
    const auto result =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // The decoded bytes must be present and at most `kLargestPicture` long.
    if (!result || result.decoded.isEmpty() || result.decoded.size() > kLargestPicture)
        return Bad();
    const QByteArray* decoded = &result.decoded;
    {
        QBuffer buffer;
        buffer.setData(*decoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Only a JPEG of exactly 200 by 250 pixels that decodes completely is accepted, and this
        // is checked before sign-in.
        if (reader.format() != "jpeg" || reader.size() != QSize(200, 250) || reader.read().isNull())
            return Bad();
    }
    QSqlDatabase db;
    Account account;
    if (auto refused = auth_.SignIn(form, address, &db, &account)) return *refused;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    const QVariant now = Now();
    if (!transaction.Began() ||
        !Run(query,
             QStringLiteral("UPDATE avatars SET jpeg = ?, updated_at = ? WHERE account_id = ?"),
             {*decoded, now, account.id}))
        return Bad(500);
    // If the update touched no row, the avatar is inserted within the same transaction.
    if (query.numRowsAffected() != 1 &&
        !Run(query,
             QStringLiteral("INSERT INTO avatars (account_id, jpeg, updated_at) VALUES (?, ?, ?)"),
             {account.id, *decoded, now}))
        return Bad(500);
    return transaction.Commit() ? Marker("ok") : Bad(500);
}

ClubReply AccountService::Avatar(const QString& nick) {
    QSqlDatabase db = database_.Connection();
    if (!db.isOpen()) return Bad(500);
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT v.jpeg FROM accounts a JOIN avatars v ON v.account_id = a.id "
                            "WHERE a.nick_key = ?"),
             {NickKey(nick)}))
        return Bad(500);
    // The inner join gives the same 404 for an unknown nick as for an account without a picture.
    if (!query.next()) return ClubReply{404, "no picture", "text/plain"};
    return ClubReply{200, query.value(0).toByteArray(), "image/jpeg"};
}

bool AccountService::AdminPassword(const QString& nick, const QString& password, QString* error) {
    // The new password must pass the same rule as at registration, checked after converting it to
    // cp1251.
    if (wire::CheckAccountField(wire::AccountField::kPassword,
                                Utf8ToCp1251(password.toStdString())) != wire::Lamp::kGreen) {
        *error = QStringLiteral("the password fails the account check");
        return false;
    }
    QSqlDatabase db = database_.Connection(error);
    if (!db.isOpen()) return false;
    const StoredPassword stored = HashPassword(password, passwordIterations_);
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    if (!transaction.Began() ||
        !Run(query,
             QStringLiteral("UPDATE accounts SET pw_hash = ?, pw_salt = ?, pw_iterations = ? WHERE "
                            "nick_key = ?"),
             {stored.hash, stored.salt, stored.iterations, NickKey(nick)})) {
        *error = query.lastError().text();
        return false;
    }
    // Returning here leaves the transaction uncommitted, so nothing is changed.
    if (query.numRowsAffected() != 1) {
        *error = QStringLiteral("no account with the nick %1").arg(nick);
        return false;
    }
    if (!transaction.Commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// The amount may be negative, which takes vels away from the account.
std::optional<qint64> AccountService::AdminCredit(const QString& nick, qint64 amount,
                                                  QString* error) {
    QSqlDatabase db = database_.Connection(error);
    if (!db.isOpen()) return std::nullopt;
    WriteTransaction transaction(database_, db);
    QSqlQuery query(db);
    if (!transaction.Began() ||
        !Run(query, QStringLiteral("SELECT id FROM accounts WHERE nick_key = ?"),
             {NickKey(nick)})) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next()) {
        *error = QStringLiteral("no account with the nick %1").arg(nick);
        return std::nullopt;
    }
    const qint64 id = query.value(0).toLongLong();
    // The condition refuses any change that would leave the balance below 0: a balance of 50 with
    // −80 matches no row. A failing query reports the same message.
    if (!Run(query,
             QStringLiteral("UPDATE accounts SET vels = vels + ? WHERE id = ? AND vels + ? >= 0"),
             {amount, id, amount}) ||
        query.numRowsAffected() != 1) {
        *error = QStringLiteral("the balance would fall below 0");
        return std::nullopt;
    }
    if (!Run(query,
             QStringLiteral("INSERT INTO vels_ledger (account_id, delta, reason, created_at) "
                            "VALUES (?, ?, 'admin', ?)"),
             {id, amount, Now()}) ||
        !Run(query, QStringLiteral("SELECT vels FROM accounts WHERE id = ?"), {id}) ||
        !query.next()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    const qint64 balance = query.value(0).toLongLong();
    // The result set is released before the commit, so no active statement remains.
    query.finish();
    if (!transaction.Commit()) {
        *error = db.lastError().text();
        return std::nullopt;
    }
    return balance;
}

} // namespace zorvan::club
