/*
 * Tests the blocking HTTP download calls against a local server with canned replies, so no outside
 * network is needed. The replies are set once and shared, while the request log is cleared before
 * each test. Covered are a good fetch, an error status, a timeout, refused URLs, and saving to a
 * file that must survive a later failed download.
 */
#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "platform/HttpDownloader.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDownloader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Server.Listen());
        // The line break in the body would reveal any text translation on the way to memory or to
        // the file.
        m_Server.SetReply(QStringLiteral("/ok"), {200, "hello\r\nworld", "text/plain", false});
        m_Server.SetReply(QStringLiteral("/silent"), {200, {}, "text/plain", true});
    }
    // QtTest runs this before each test function; the check for exactly one recorded request
    // depends on it.
    void init() { m_Server.ClearRequests(); }

    void getReturnsBodyAndAsksForFreshCopy() {
        QUrl url = m_Server.BaseUrl();
        url.setPath(QStringLiteral("/ok"));
        url.setQuery(QStringLiteral("a=1&b=x%20y"));
        const auto r = HttpDownloader::Get(url, 5000);
        QVERIFY2(r.ok, qPrintable(r.errorText));
        QCOMPARE(r.httpStatus, 200);
        QCOMPARE(r.body, QByteArray("hello\r\nworld"));
        QCOMPARE(m_Server.Requests().size(), 1);
        const auto& req = m_Server.Requests().first();
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.target, QByteArray("/ok?a=1&b=x%20y"));
        QCOMPARE(req.headers.value("cache-control"), QByteArray("no-cache"));
    }

    void httpErrorFails() {
        QUrl url = m_Server.BaseUrl();
        // No reply is set for this path, so the server's default 404 answers.
        url.setPath(QStringLiteral("/missing"));
        const auto r = HttpDownloader::Get(url, 5000);
        QVERIFY(!r.ok);
        QCOMPARE(r.httpStatus, 404);
        QVERIFY(!r.errorText.isEmpty());
    }

    void timeoutFails() {
        QUrl url = m_Server.BaseUrl();
        url.setPath(QStringLiteral("/silent"));
        QElapsedTimer clock;
        clock.start();
        const auto r = HttpDownloader::Get(url, 300);
        QVERIFY(!r.ok);
        QCOMPARE(r.errorText, QStringLiteral("The request timed out"));
        // The limit is far above the 300 ms timeout, which leaves room for a slow machine yet
        // still catches a call that hangs.
        QVERIFY(clock.elapsed() < 5000);
    }

    void unsupportedSchemeFails() {
        QVERIFY(!HttpDownloader::Get(QUrl(QStringLiteral("file:///etc/passwd"))).ok);
        QVERIFY(!HttpDownloader::Get(QUrl()).ok);
    }

    void downloadToFileKeepsOldFileOnFailure() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("reply.txt"));
        QUrl ok = m_Server.BaseUrl();
        ok.setPath(QStringLiteral("/ok"));
        QVERIFY(HttpDownloader::DownloadToFile(ok, path, 5000));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("hello\r\nworld"));
        f.close();

        QUrl bad = m_Server.BaseUrl();
        bad.setPath(QStringLiteral("/missing"));
        QString error;
        QVERIFY(!HttpDownloader::DownloadToFile(bad, path, 5000, &error));
        QVERIFY(!error.isEmpty());
        // Reopens the path after the failed download to show that the earlier content is still
        // there.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("hello\r\nworld"));
    }

private:
    LoopbackHttpServer m_Server;
};

QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
