#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Synchronous HTTP and HTTPS downloads. Each call runs a local event loop
// until the reply is complete or the timeout passes, always asking for the
// newest version rather than a cached copy.
namespace HttpDownloader {

struct Result {
    bool ok = false;        // a complete reply with a 2xx status
    int httpStatus = 0;     // 0 when no HTTP reply arrived
    QByteArray body;        // the reply's bytes (also on HTTP errors)
    QString errorText;      // why it failed, for the log
};

inline constexpr int DefaultTimeoutMs = 30000;

// GET the address and return the reply in memory.
Result Get(const QUrl& url, int timeoutMs = DefaultTimeoutMs);

// GET the address into a local file, written atomically: a failed download
// leaves any previous file as it was.
bool DownloadToFile(const QUrl& url, const QString& localFile, int timeoutMs = DefaultTimeoutMs,
                    QString* errorText = nullptr);

} // namespace HttpDownloader
