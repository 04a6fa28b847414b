#pragma once
// The ten table ports, base + 1 .. base + 10. All ten are taken at the start so that the base is
// this server's; a table another server hosts has its port shut, so that a client never reaches a
// table that is not here. Each new connection goes to the handler with its table number.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zorvan::club {

inline constexpr int kTableCount = 10;

class TablePorts : public QObject {
  public:
    using Handler = std::function<void(int table, QTcpSocket* socket)>;
    explicit TablePorts(Handler handler) : handler_(std::move(handler)) {}

    // Listens on base + 1 .. base + 10; with base 0 on any ten consecutive free ports.
    bool Listen(const QHostAddress& address, int base);
    // The first ten consecutive free ports from base `from` + 1 on, round the whole range.
    bool Search(const QHostAddress& address, int from);
    int Base() const { return base_; }
    // Stops accepting on the table's port, or listens on it again; false when it cannot.
    void Shut(int table);
    bool Open(int table);

  private:
    // -1 when all ten listen; else the table whose port was busy, with none kept.
    int ListenAll(const QHostAddress& address, int base);

    Handler handler_;
    std::vector<std::unique_ptr<QTcpServer>> servers_;
    QHostAddress address_;
    int base_ = 0;
};

} // namespace zorvan::club
