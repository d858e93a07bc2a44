/*
 * Checks the text composed for a record message and the list that the message ends up in. Rows of
 * index, name and frequency go through the static RecordMessageText, while one test sends messages
 * through MainServices() and reads them back from a local RecordingMainServices.
 */
#include "RecordingMainServices.h"
#include "TestSupport.h"

#include <QtTest>

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void recordMessageText_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no index") << -1 << "Hilltop" << 98.14 << "Hilltop 98.1 MHz - text";
        // Index 0 counts as a real index and gets the brackets; the rows without brackets pass -1.
        QTest::newRow("index 0 is bracketed") << 0 << "Hilltop" << 98.1 << "0 (Hilltop 98.1 MHz) - text";
        QTest::newRow("index 17") << 17 << "Hilltop" << 98.1 << "17 (Hilltop 98.1 MHz) - text";
        QTest::newRow("empty name keeps the blank") << 17 << "" << 98.1 << "17 ( 98.1 MHz) - text";
        QTest::newRow("frequency 0") << -1 << "X" << 0.0 << "X 0.0 MHz - text";
        // 1.25 is exact in binary, so 1.3 pins rounding a half upwards, where half-to-even would
        // give 1.2.
        QTest::newRow("name not trimmed") << -1 << " X " << 1.25 << " X  1.3 MHz - text";
    }
    void recordMessageText() {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(double, frequency);
        QFETCH(QString, expected);
        QCOMPARE(IMainServices::RecordMessageText(id, QStringLiteral("text"), name, frequency), expected);
    }

    void frequencyUsesLocaleDecimalSign() {
        // The guard must live until the comparison is done, as the decimal comma comes from its
        // locale.
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(IMainServices::RecordMessageText(-1, QStringLiteral("t"), QStringLiteral("A"), 98.14),
                 QStringLiteral("A 98,1 MHz - t"));
    }

    void recordMessageGoesToTheRightBuffer() {
        // Must exist before the MainServices() calls, whose messages are expected in its lists:
        // true leads to Errors, false to Reports.
        RecordingMainServices services;
        MainServices().AddRecordMessage(true, 3, QStringLiteral("bad"), QStringLiteral("A"), 1);
        MainServices().AddRecordMessage(false, 3, QStringLiteral("Adding record"), QStringLiteral("A"), 1);
        QCOMPARE(services.Errors, QStringList{QStringLiteral("3 (A 1.0 MHz) - bad")});
        QCOMPARE(services.Reports, QStringList{QStringLiteral("3 (A 1.0 MHz) - Adding record")});
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
