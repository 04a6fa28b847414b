#pragma once
// What the service handlers share: the request fields read by their form, and the reply makers.
#include "protocol/requests.h"
#include "protocol/wire_format.h"
#include "server/club_service.h"
#include "storage/cp1251.h"

#include <QDateTime>
#include <QVariant>

#include <set>
#include <string>

namespace zorvan::club {

using services::kGameCode;

inline ClubReply Text(const QString& text) {
    ClubReply reply;
    reply.body = QByteArray::fromStdString(Utf8ToCp1251(text.toStdString(), '?'));
    return reply;
}

inline ClubReply Marker(const char* marker) {
    return ClubReply{200, marker};
}
inline ClubReply Bad(int status = 400) {
    return ClubReply{status, "bad"};
}

inline QVariant Now() {
    return QDateTime::currentDateTimeUtc();
}

inline QString NickKey(const QString& nick) {
    return nick.toLower();
}

// A text for one field of a blank-separated record.
inline QString Wire(const QString& text, char separator = ' ') {
    return QString::fromStdString(wire::FieldText(text.toStdString(), separator));
}

inline QString Real(double value) {
    return QString::fromStdString(wire::ServerRealText(value));
}

// The names of a body's fields: ASCII and alike in both forms, they tell which request it is.
inline std::set<std::string> FieldNames(const QByteArray& body) {
    std::set<std::string> names;
    for (const auto& [name, value] : wire::DecodeRawBody(body.toStdString()))
        names.insert(name);
    return names;
}

// The fields of a request body, read by the form the request is sent in.
class Form {
  public:
    Form(const QByteArray& body, bool fieldList)
        : fields_(fieldList ? wire::DecodeFieldList(body.toStdString())
                            : wire::DecodeRawBody(body.toStdString())),
          fieldList_(fieldList) {}

    // The value as CP1251 bytes, as the account checks read it.
    std::optional<std::string> Bytes(std::string_view name) const {
        const auto value = wire::FindField(fields_, name);
        if (!value) return std::nullopt;
        return fieldList_ ? Utf8ToCp1251(*value, '?') : std::string(*value);
    }

    std::optional<QString> Text(std::string_view name) const {
        const auto value = wire::FindField(fields_, name);
        if (!value) return std::nullopt;
        return QString::fromStdString(fieldList_ ? std::string(*value) : Cp1251ToUtf8(*value));
    }

    std::optional<long long> Integer(std::string_view name) const {
        const auto value = Bytes(name);
        return value ? wire::ParseInteger(*value) : std::nullopt;
    }

    void StripFinalStar() {
        if (!fields_.empty() && !fields_.back().second.empty() &&
            fields_.back().second.back() == '*')
            fields_.back().second.pop_back();
    }

  private:
    wire::FormFields fields_;
    bool fieldList_;
};

// The account a request signed in as.
struct Account {
    qint64 id = 0;
    QString nick;
    QString nickKey;
};

} // namespace zorvan::club
