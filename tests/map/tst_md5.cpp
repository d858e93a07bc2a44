/*
 * Checks the digests of basMD5 against published vectors, against the md5sum program and on text
 * outside ASCII. MD5String takes text and MD5Bytes takes an array with a byte count; both must
 * give 32 upper-case hexadecimal digits, so expected values are stored in that form or converted
 * to it. A count that does not fit the array must end in an AppError.
 */
#include "TestSupport.h"

#include "map/basMD5.h"
#include "platform/AppError.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

using namespace basMD5;

class TestMd5 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The test suite of RFC 1321, in upper case.
    void rfcSuite_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("a") << "a"
                           << "0CC175B9C0F1B6A831C399E269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("message digest") << "message digest"
                                        << "F96B697D7CB7938D525A2F31AAF161D0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz"
                                  << "C3FCD3D76192E4007DFB496CCA67E13B";
        QTest::newRow("alphanumeric") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                      << "D174AB98D277D9F5A5611C2C9F419D9F";
        // Eighty characters, more than one 64-byte block, so the digest state has to carry over
        // from the first block to the second.
        QTest::newRow("digits") << QString("1234567890").repeated(8) << "57EDF4A22BE3C955AC49DA2E2107B67A";
    }
    void rfcSuite() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5String(text), digest);
        // The table holds ASCII text, whose Latin-1 bytes equal its Windows-1252 bytes, so one
        // digest serves both calls.
        const QByteArray bytes = text.toLatin1();
        QCOMPARE(MD5Bytes(bytes, bytes.size()), digest);
    }

    // Random inputs of every length from 0 to 200 bytes (the padding takes
    // one or two final blocks around 55, 56, 63, 64 and 65) against md5sum.
    void randomInputsAgainstMd5sum() {
        const QString md5sum = QStandardPaths::findExecutable(QStringLiteral("md5sum"));
        if (md5sum.isEmpty()) QSKIP("md5sum is not installed");
        // The fixed seed gives the same bytes on each run, so a failing length can be reproduced.
        QRandomGenerator random(20261214);
        for (int length = 0; length <= 200; ++length) {
            QByteArray bytes(length, Qt::Uninitialized);
            for (char& b : bytes)
                b = char(random.bounded(256));
            QProcess process;
            process.start(md5sum, {});
            QVERIFY(process.waitForStarted());
            process.write(bytes);
            // md5sum reads standard input to its end; with the channel left open it would keep
            // waiting and waitForFinished would time out.
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished());
            // The 32 lower-case digits come first in the output, ahead of the file name.
            const QString expected = QString::fromLatin1(process.readAllStandardOutput().left(32)).toUpper();
            QVERIFY2(MD5Bytes(bytes, length) == expected, qPrintable(QString::number(length)));
            // A longer array digests only the bytes counted.
            QCOMPARE(MD5Bytes(bytes + "tail", length), expected);
        }
    }

    // Text is digested in its Windows-1252 bytes, not UTF-8 or UTF-16.
    void textInWindows1252() {
        QCOMPARE(MD5String(QStringLiteral("\u00e9t\u00e9")),
                 QStringLiteral("70B06E3087350C8C4FC3F13E741879F3"));
        // The euro sign is the single byte 80 hex in Windows-1252 and has no Latin-1 code, so this
        // case tells those two encodings apart.
        QCOMPARE(MD5String(QStringLiteral("\u20ac")), QStringLiteral("8D39DD7EEF115EA6975446EF4082951F"));
    }

    void countsOutsideTheArrayFail() {
        const QByteArray bytes("abc");
        QVERIFY_THROWS_EXCEPTION(AppError, MD5Bytes(bytes, 4));
        QVERIFY_THROWS_EXCEPTION(AppError, MD5Bytes(bytes, -1));
        // The macro above checks just the exception type; reading the error number takes a catch
        // block. QFAIL turns a normal return into a failure.
        try {
            MD5Bytes(bytes, 0x0FFFFFFF);
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.Number(), 6L);
        }
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
