/*
 * Two helpers for QTcpSocket: ReadAvailable drains what is buffered into a std::string, and
 * CloseAfterWrites ends a connection and schedules the socket's deletion.
 */
#include "kit/socket_steps.h"

#include <QTcpSocket>

namespace zorvan {

std::string ReadAvailable(QTcpSocket& socket) {
    return socket.readAll().toStdString();
}

void CloseAfterWrites(QTcpSocket* socket) {
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Hooked up before disconnecting, so a disconnect that finishes at once still deletes the
        // socket.
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->flush();
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace zorvan
