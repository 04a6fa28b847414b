#include "server/table_ports.h"

#include <QTcpSocket>

namespace zorvan::club {

namespace {

constexpr int kFirstSearched = 1024; // below are the system's ports
constexpr int kLastBase = 65535 - kTableCount;

} // namespace

int TablePorts::ListenAll(const QHostAddress& address, int base) {
    servers_.clear();
    if (base < 1 || base > kLastBase) return 0;
    for (int table = 1; table <= kTableCount; ++table) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(address, static_cast<quint16>(base + table))) {
            servers_.clear();
            return table;
        }
        QObject::connect(server.get(), &QTcpServer::newConnection, this,
                         [this, table, raw = server.get()] {
                             while (QTcpSocket* socket = raw->nextPendingConnection())
                                 handler_(table, socket);
                         });
        servers_.push_back(std::move(server));
    }
    address_ = address;
    base_ = base;
    return -1;
}

void TablePorts::Shut(int table) {
    if (table >= 1 && table <= static_cast<int>(servers_.size())) servers_[table - 1]->close();
}

bool TablePorts::Open(int table) {
    if (table < 1 || table > static_cast<int>(servers_.size())) return false;
    QTcpServer& server = *servers_[table - 1];
    return server.isListening() || server.listen(address_, static_cast<quint16>(base_ + table));
}

bool TablePorts::Search(const QHostAddress& address, int from) {
    // Every base of the range once, from `from` round to just before it. A busy port ends every
    // run that holds it, so the search goes on right after it.
    from = std::clamp(from, kFirstSearched, kLastBase);
    const int span = kLastBase - kFirstSearched + 1;
    for (int step = 0; step < span;) {
        const int base = kFirstSearched + (from - kFirstSearched + step) % span;
        const int failed = ListenAll(address, base);
        if (failed < 0) return true;
        // The next run starts after the busy port, or at the range's start when that is past
        // its end.
        step += std::max(1, std::min(failed, kLastBase - base + 1));
    }
    return false;
}

bool TablePorts::Listen(const QHostAddress& address, int base) {
    if (base != 0) return ListenAll(address, base) < 0;
    // Start where the system would put a port of its own, so that servers started side by side
    // spread over the range instead of racing for its first free run.
    QTcpServer probe;
    if (!probe.listen(address, 0)) return false;
    const int first = probe.serverPort();
    probe.close();
    return Search(address, first - 1);
}

} // namespace zorvan::club
