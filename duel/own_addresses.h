#pragma once
// What the Welcome dialog's six read-only address boxes show after "To receive the
// IP-addresses": the machine's own IPv4 addresses, the external one and the loop address, so
// that the host can tell the guest where to connect.
#include <QString>

#include <vector>

namespace zorvan {

struct AddressBox {
    QString Text;
    QString Hint;
};

inline constexpr int kAddressBoxes = 6;

// Up to four local IPv4 addresses (not the loop), then `external` with `externalHint` (kept even
// when empty: the request may fail), then "127.0.0.1" with the hint "Loop".
std::vector<AddressBox> OwnAddressBoxes(const std::vector<QString>& local, const QString& external,
                                        const QString& externalHint);
// The machine's IPv4 addresses from its interfaces, loop excluded, in interface order.
std::vector<QString> LocalIpv4Addresses();

} // namespace zorvan
