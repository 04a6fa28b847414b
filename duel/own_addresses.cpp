/*
 * Builds what the address boxes show. It collects the IPv4 addresses of the machine's active
 * interfaces, then lays them out as text and hint per box: local ones first, then the external
 * address and the loop address.
 */
#include "duel/own_addresses.h"

#include "storage/words.h"

#include <QNetworkInterface>

namespace zorvan {

std::vector<AddressBox> OwnAddressBoxes(const std::vector<QString>& local, const QString& external,
                                        const QString& externalHint) {
    std::vector<AddressBox> boxes;
    // Four at most, so that the external and the loop address always have their boxes.
    for (const QString& a : local)
        if (boxes.size() < kAddressBoxes - 2) boxes.push_back({a, {}});
    // Local addresses beyond the fourth are dropped rather than pushing these two out. With no
    // local address the result holds 2 boxes; with seven it holds 6.
    boxes.push_back({external, externalHint});
    boxes.push_back(
        {QStringLiteral("127.0.0.1"), QString::fromStdString(std::string(Word(W::Loop)))});
    return boxes;
}

std::vector<QString> LocalIpv4Addresses() {
    std::vector<QString> out;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        // Skips interfaces that are down or loopback. The check below also drops loop addresses
        // found on other interfaces, and IPv6 entries are ignored.
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                out.push_back(e.ip().toString());
    }
    return out;
}

} // namespace zorvan
