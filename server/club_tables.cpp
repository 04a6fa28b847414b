// The web part of the online tables. Seats cannot be taken until the tables play, so every seat
// reads empty and a request for one is refused.
#include "server/club_form.h"
#include "server/club_service.h"
#include "server/table_ports.h"

namespace zorvan::club {

namespace {
const QString kEmptySeat = QStringLiteral("X 0 0 0 X X X X");
} // namespace

ClubReply ClubService::Tables(const QByteArray& body) {
    if (body.size() > kLargestBody) return Bad();
    const std::set<std::string> names = FieldNames(body);
    auto has = [&names](const char* name) { return names.count(name) > 0; };
    const bool seatRequest = has("clienton1") || has("clienton2");
    const Form form(body, !seatRequest);
    const auto gid = form.Integer("gid");
    if (!gid || *gid != 60) return Bad();
    const auto table = form.Integer("num");
    const bool tableNumber = table && *table >= 1 && *table <= kTableCount;
    if (has("readtable10")) {
        QString text;
        for (int t = 1; t <= kTableCount; ++t)
            text += QStringLiteral("$%1 %2 %3 2 0 # %4 %4*")
                        .arg(t)
                        .arg(Wire(options_.tableHost))
                        .arg(options_.tableBase + t)
                        .arg(kEmptySeat);
        return Text(text);
    }
    if (has("serverinforead")) {
        const QString state = options_.tableBase > 0 ? QStringLiteral("Y") : QStringLiteral("N");
        return Text(QStringLiteral("$%1 %2").arg(state, Wire(options_.welcome)));
    }
    if (has("readclient1") || has("readclient2")) {
        if (!tableNumber) return Bad();
        return Text(QLatin1Char('$') + kEmptySeat);
    }
    if (seatRequest) {
        const auto can = form.Integer("can");
        if (!tableNumber || !can || *can < 0 || *can > 2) return Bad();
        return Marker("no");
    }
    return Bad();
}

} // namespace zorvan::club
