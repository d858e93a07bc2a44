/*
 * Fetches web addresses while the caller waits. Get starts the request, then blocks in a local
 * event loop that ends when the reply finishes; two timers can force that end by aborting the
 * reply. What the reply holds afterwards, together with the timers' flags, becomes the Result.
 * DownloadToFile builds on Get and touches the disk after a 2xx reply, not before.
 */
#include "platform/HttpDownloader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace HttpDownloader {

Result Get(const QUrl& url, int timeoutMs, int connectTimeoutMs) {
    Result result;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        result.errorText = QStringLiteral("Unsupported address: %1").arg(url.toDisplayString());
        return result;
    }
    if (!QCoreApplication::instance()) {
        result.errorText = QStringLiteral("No application event loop");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // abort() makes the reply emit finished, and that signal is what ends the loop. The flag
    // records that the timer was the cause.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The connect timer stops once the request has gone out.
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool notConnected = false;
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, [&] {
        notConnected = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    timer.start(timeoutMs);
    if (connectTimeoutMs > 0) connectTimer.start(connectTimeoutMs);
    // A reply that has already finished would not emit finished again, so entering the loop then
    // would wait for the whole timeout. User input stays queued meanwhile, so clicks cannot start
    // further commands during the wait.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    connectTimer.stop();

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Must be tested first: an abort by the connect timer also leaves OperationCanceledError,
    // which the next branch would report as a timeout.
    if (notConnected) {
        result.errorText = QStringLiteral("The server could not be reached");
    } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        result.errorText = QStringLiteral("The request timed out");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.errorText = reply->errorString();
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.errorText = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else {
        result.ok = true;
    }
    // No status line came back: the name, the host or the answer failed.
    result.unreachable = !result.ok && result.httpStatus == 0;
    delete reply;
    return result;
}

bool DownloadToFile(const QUrl& url, const QString& localFile, int timeoutMs, QString* errorText) {
    const Result r = Get(url, timeoutMs);
    QString error = r.errorText;
    bool ok = r.ok;
    if (ok) {
        QSaveFile file(localFile);
        // The steps stop at the first failure. A short write, say 900 of 1000 bytes, skips
        // commit(), and QSaveFile then discards its temporary file.
        ok = file.open(QIODevice::WriteOnly) && file.write(r.body) == r.body.size() && file.commit();
        if (!ok) error = file.errorString();
    }
    if (errorText) *errorText = error;
    return ok;
}

} // namespace HttpDownloader
