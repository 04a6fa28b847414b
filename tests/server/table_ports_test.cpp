// The table ports with base 0 on a machine where free ports are scattered: the search must find
// ten consecutive ones wherever they are, not give up after a number of guesses.
#include "server/table_ports.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorvan::club {
namespace {

// Holds ports busy for the length of a test.
struct Busy {
    std::vector<std::unique_ptr<QTcpServer>> held;
    bool Hold(int port) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return false;
        held.push_back(std::move(server));
        return true;
    }
};

// A run of `length` free ports, found by the system: the start of a stretch the tests control.
int FreeRun(int length) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
        const int first = probe.serverPort();
        probe.close();
        Busy all;
        bool free = first + length < 65535;
        for (int port = first; free && port < first + length; ++port)
            free = all.Hold(port);
        if (free) return first;
    }
    return 0;
}

bool Accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(5000);
}

TEST(TablePorts, SearchSkipsPastEveryBusyPortToTenFreeOnes) {
    const int start = FreeRun(40);
    ASSERT_NE(start, 0);
    struct Case {
        const char* name;
        std::vector<int> busy; // offsets from the start, held busy
        int base;              // the offset of the base found
    };
    const Case cases[] = {
        {"all free", {}, 0},
        {"first table busy", {1}, 1},
        {"tenth table busy", {10}, 10},
        {"every ninth busy", {1, 10, 19}, 19},
        {"every other busy, then free", {1, 3, 5, 7, 9, 11}, 11},
    };
    for (const Case& c : cases) {
        Busy busy;
        for (int offset : c.busy)
            ASSERT_TRUE(busy.Hold(start + offset)) << c.name;
        std::vector<int> tables;
        TablePorts ports([&](int table, QTcpSocket*) { tables.push_back(table); });
        ASSERT_TRUE(ports.Search(QHostAddress::LocalHost, start)) << c.name;
        EXPECT_EQ(ports.Base(), start + c.base) << c.name;
        for (int table = 1; table <= kTableCount; ++table)
            EXPECT_TRUE(Accepts(ports.Base() + table)) << c.name << " table " << table;
    }
}

TEST(TablePorts, SearchNearTheTopGoesRoundToTheStartOfTheRange) {
    Busy top;
    top.Hold(65535); // busy already when it cannot be held: the same for the search
    TablePorts ports([](int, QTcpSocket*) {});
    ASSERT_TRUE(ports.Search(QHostAddress::LocalHost, 65535 - 3));
    EXPECT_GE(ports.Base(), 1024);
    EXPECT_LT(ports.Base(), 65535 - kTableCount) << "no run fits above the start";
    EXPECT_LE(ports.Base() + kTableCount, 65535);
}

TEST(TablePorts, BaseZeroListensOnTenConsecutivePorts) {
    TablePorts ports([](int, QTcpSocket*) {});
    ASSERT_TRUE(ports.Listen(QHostAddress::LocalHost, 0));
    for (int table = 1; table <= kTableCount; ++table)
        EXPECT_TRUE(Accepts(ports.Base() + table)) << table;
    TablePorts taken([](int, QTcpSocket*) {});
    EXPECT_FALSE(taken.Listen(QHostAddress::LocalHost, ports.Base())) << "a given base is kept";
}

} // namespace
} // namespace zorvan::club
