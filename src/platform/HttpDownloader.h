#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Synchronous HTTP and HTTPS downloads. Each call runs a local event loop
// until the reply is complete or the timeout passes, always asking for the
// newest version rather than a cached copy.
namespace HttpDownloader {

struct Result {
    bool ok = false;          // a complete reply with a 2xx status
    int httpStatus = 0;       // 0 when no HTTP reply arrived
    QByteArray body;          // the reply's bytes (also on HTTP errors)
    QString errorText;        // why it failed, for the log
    bool unreachable = false; // no HTTP reply: no name lookup, connection or answer
};

inline constexpr int DefaultTimeoutMs = 30000;

// GET the address and return the reply in memory. With connectTimeoutMs
// above 0 the request also fails ("The server could not be reached") when
// it has not been sent within that time: no name lookup, no connection.
Result Get(const QUrl& url, int timeoutMs = DefaultTimeoutMs, int connectTimeoutMs = 0);

// GET the address into a local file, written atomically: a failed download
// leaves any previous file as it was.
bool DownloadToFile(const QUrl& url, const QString& localFile, int timeoutMs = DefaultTimeoutMs,
                    QString* errorText = nullptr);

} // namespace HttpDownloader
