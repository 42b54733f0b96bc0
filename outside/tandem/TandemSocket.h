#pragma once

#include <QByteArray>
#include <QString>

class QLocalSocket;

namespace tandem {

// The local socket on which the kelvara of a program folder listens: in a
// folder only the user can enter, named after a hash of the folder. Empty
// when no such private folder can be had.
QString socketPathFor(const QByteArray& folder);

// True when the process at the other end of a connected socket runs as the
// same user as this one.
bool peerIsSameUser(const QLocalSocket& socket);
// The process id of the other end of a connected socket, or 0.
long peerProcessId(const QLocalSocket& socket);

} // namespace tandem
