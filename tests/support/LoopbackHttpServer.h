#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// An HTTP stand-in on 127.0.0.1 that serves canned replies by path and
// records every request. It runs on the test's own thread: a synchronous
// client's local event loop serves it.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        bool silent = false; // accept the request and never answer
    };
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QUrl url;          // target resolved against the base address
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    bool Listen();
    QUrl BaseUrl() const;
    void SetReply(const QString& path, const Reply& reply);
    void SetDefaultReply(const Reply& reply) { m_Default = reply; }
    const QList<Request>& Requests() const { return m_Requests; }
    void ClearRequests() { m_Requests.clear(); }

private:
    void OnConnection();
    void OnReadable(class QTcpSocket* socket);

    QTcpServer m_Server;
    QHash<QString, Reply> m_Replies;
    Reply m_Default{404, "Not found", "text/plain", false};
    QList<Request> m_Requests;
    QHash<class QTcpSocket*, QByteArray> m_Buffers;
};
