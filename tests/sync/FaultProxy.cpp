/*
 * Relays HTTP from local clients to the upstream port, except that a request whose method matches
 * a Fault with times left is answered here with that status and the connection is closed. Each
 * client connection buffers bytes until one whole request (headers plus Content-Length body) has
 * arrived. It then injects a fault or sends the request upstream on a fresh connection and streams
 * the answer back.
 */
#include "tests/sync/FaultProxy.h"

namespace tavi::test {

FaultProxy::FaultProxy(quint16 upstream) : upstream_(upstream)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting clients, so all of them are
        // drained.
        while (QTcpSocket *client = server_.nextPendingConnection())
            serve(client);
    });
}

void FaultProxy::serve(QTcpSocket *client)
{
    // The buffer is shared by the lambdas below and freed when the client socket is destroyed.
    auto *request = new QByteArray;
    connect(client, &QObject::destroyed, [request] { delete request; });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QTcpSocket::readyRead, this, [this, client, request] {
        request->append(client->readAll());
        const qsizetype headerEnd = request->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        // The name is matched case-insensitively, and mid(15) skips "content-length:". trimmed()
        // drops the '\r' left by splitting on '\n', so "Content-Length: 42\r" gives 42. With no
        // such header the length is 0.
        for (const QByteArray &line : request->left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // E.g. headers ending at 100 with length 42 need 146 bytes before the request is handled.
        if (request->size() < headerEnd + 4 + length)
            return;
        const QByteArray verb = request->left(request->indexOf(' '));
        // The first matching fault with times left wins. It counts down, and injected counts every
        // answer given this way.
        for (Fault &fault : faults) {
            if (fault.verb == verb && fault.times > 0) {
                --fault.times;
                ++injected;
                client->write("HTTP/1.1 " + QByteArray::number(fault.status)
                              + " Injected\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
        }
        // Relayed on a connection of its own, closed after the answer.
        QByteArray relayed = *request;
        // Inserted right after the request line, so upstream closes once it has answered, and that
        // close triggers the disconnected handler below.
        relayed.insert(request->indexOf("\r\n") + 2, "Connection: close\r\n");
        // Cleared so that a later request on the same client connection starts from an empty
        // buffer.
        request->clear();
        // Parented to the client, so it goes when the client is deleted on disconnect.
        auto *upstream = new QTcpSocket(client);
        connect(upstream, &QTcpSocket::connected, upstream, [upstream, relayed] { upstream->write(relayed); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
            client->write(upstream->readAll());
            client->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress::LocalHost, upstream_);
    });
}

} // namespace tavi::test
