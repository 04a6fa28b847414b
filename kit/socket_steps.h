#pragma once
// The socket steps every stream connection of the game takes the same way: the duel session and
// the tournament table connection both read and close through these. Qt Network only, so that
// the headless bots run without a window.
#include <string>

class QTcpSocket;

namespace zorvan {

// Everything the socket has received so far.
std::string ReadAvailable(QTcpSocket& socket);

// Closes a socket whose signals the caller no longer listens to. What was written still leaves:
// a connected socket closes itself once its buffer is empty and is deleted then; any other is
// dropped at once.
void CloseAfterWrites(QTcpSocket* socket);

} // namespace zorvan
