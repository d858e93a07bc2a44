/*
 * Answers HTTP requests with canned replies, driven by socket signals. Incoming bytes gather in a
 * buffer per socket until the blank line that ends the headers; the request is then parsed, logged
 * and answered by path. Listen must succeed before BaseUrl gives a usable address.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_Server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

bool LoopbackHttpServer::Listen() {
    // Port 0 lets the system choose a free port, which BaseUrl reads back.
    return m_Server.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::BaseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_Server.serverPort()));
}

void LoopbackHttpServer::SetReply(const QString& path, const Reply& reply) {
    m_Replies.insert(path, reply);
}

void LoopbackHttpServer::OnConnection() {
    while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Buffers are keyed by socket pointer, so the entry must go before a new socket can
            // reuse the address.
            m_Buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::OnReadable(QTcpSocket* socket) {
    QByteArray& buffer = m_Buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // The headers may arrive in pieces; the bytes so far stay buffered for the next readyRead.
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    request.url = BaseUrl().resolved(QUrl::fromEncoded(request.target));
    m_Requests.append(request);

    // The path excludes the query, so /ok?a=1 finds the reply set for /ok.
    const Reply reply = m_Replies.value(request.url.path(), m_Default);
    if (reply.silent)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
}
