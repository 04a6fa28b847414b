#include "server/table_ports.h"

#include <QTcpSocket>

namespace zorvan::club {

bool TablePorts::ListenAll(const QHostAddress& address, int base) {
    servers_.clear();
    if (base < 1 || base + kTableCount > 65535) return false;
    for (int table = 1; table <= kTableCount; ++table) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(address, static_cast<quint16>(base + table))) {
            servers_.clear();
            return false;
        }
        QObject::connect(server.get(), &QTcpServer::newConnection, this,
                         [this, table, raw = server.get()] {
                             while (QTcpSocket* socket = raw->nextPendingConnection())
                                 handler_(table, socket);
                         });
        servers_.push_back(std::move(server));
    }
    base_ = base;
    return true;
}

bool TablePorts::Listen(const QHostAddress& address, int base) {
    if (base != 0) return ListenAll(address, base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(address, 0)) return false;
        const int first = probe.serverPort();
        probe.close();
        if (ListenAll(address, first - 1)) return true;
    }
    return false;
}

} // namespace zorvan::club
