#include "TandemEndpoint.h"

#include "TandemSocket.h"

#include <QLocalServer>
#include <QLocalSocket>

TandemEndpoint::TandemEndpoint(QObject* parent) : QObject(parent) {}

TandemEndpoint::~TandemEndpoint() = default;

bool TandemEndpoint::listen(const QByteArray& folder)
{
    m_path = tandem::socketPathFor(folder);
    if (m_path.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        // A socket file left by a program that crashed answers nobody.
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(m_path);
        if (!m_server->listen(m_path))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TandemEndpoint::onNewConnection);
    return true;
}

void TandemEndpoint::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!tandem::peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A request is one short word: a client that sends more without a
        // line end is cut off before its bytes pile up.
        socket->setReadBufferSize(kMaxRequestLine * 4);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray request = socket->readLine().trimmed();
                if (request == "show") {
                    socket->write("ok\n");
                    socket->flush();
                    emit showRequested();
                } else if (request == "quit") {
                    // The connection stays open until the program ends, which
                    // is how the asking side learns that it has ended.
                    emit quitRequested();
                } else if (request == "hello") {
                    socket->write("kelvara\n");
                    socket->flush();
                }
            }
            if (socket->bytesAvailable() > kMaxRequestLine)
                socket->abort();
        });
    }
}
