/*
 * Checks numeric helpers for rounding, remainders, angles, logarithms, limits and number reading
 * that depends on the locale. A slot ending in _data fills a table, and Qt Test then runs the slot
 * of the same name once per row; the remaining slots hold their cases themselves. Most doubles go
 * through QCOMPARE, which allows a relative difference of about 1e-12, while the decimal table
 * demands the exact value. Arguments that have no result must raise AppError.
 */
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/mMaths.h"

#include <QtTest>
#include <cmath>

using namespace mMaths;

namespace {
// atan(1) is a quarter of pi, so this needs no M_PI, which standard C++ does not define.
const double kPiValue = 4.0 * std::atan(1.0);
}

class TestMaths : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Expected values come from Python's decimal module; the script that made
    // them stands beside the table.
    void decimalTable_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("a");
        // Kept as text because the operation decides how it is read: a whole number for RoundTo, a
        // double for FMod.
        QTest::addColumn<QString>("b");
        // Text as well, since a row may hold the word overflow or divzero in place of a number.
        QTest::addColumn<QString>("expected");
        QFile file(TestSupport::DataPath(QStringLiteral("maths/decimal_cases.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int line = 0;
        while (!file.atEnd()) {
            const QString row = QString::fromUtf8(file.readLine()).trimmed();
            // Counted before blank and comment lines are skipped, so that the row name gives the
            // true line in the file.
            ++line;
            if (row.isEmpty() || row.startsWith(u'#'))
                continue;
            const QStringList f = row.split(u'\t');
            // Must come before the fields are indexed: a shorter row would be read past its end.
            QCOMPARE(f.size(), 4);
            QTest::addRow("line %d: %s(%s, %s)", line, qPrintable(f[0]), qPrintable(f[1]), qPrintable(f[2]))
                << f[0] << f[1].toDouble() << f[2] << f[3];
        }
    }
    void decimalTable() {
        QFETCH(QString, op);
        QFETCH(double, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        // Every operation other than RoundTo runs as FMod. The call is wrapped so that each branch
        // below decides how a failure is caught.
        auto run = [&] { return op == u"RoundTo" ? RoundTo(a, b.toInt()) : FMod(a, b.toDouble()); };
        if (expected == u"overflow") {
            QVERIFY_THROWS_EXCEPTION(AppError, run());
        } else if (expected == u"divzero") {
            try {
                run();
                QFAIL("expected a division-by-zero failure");
            } catch (const AppError& e) {
                // Caught by hand because the error number matters here; the overflow branch
                // accepts an AppError of whatever number.
                QCOMPARE(e.Number(), 11L);
            }
        } else {
            const double got = run();
            // Plain equality, since QCOMPARE would let a wrong last digit pass. Seventeen digits
            // are enough to tell neighbouring doubles apart in the message.
            QVERIFY2(got == expected.toDouble(), qPrintable(QString::number(got, 'g', 17)));
        }
    }

    void normaliseAngles_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("n360");
        QTest::addColumn<double>("n180");
        // Both ends of the 0 to 360 range can come out: positive full turns give 360, the negative
        // one below gives 0.
        QTest::newRow("360") << 360.0 << 360.0 << 0.0;
        QTest::newRow("720") << 720.0 << 360.0 << 0.0;
        QTest::newRow("-360") << -360.0 << 0.0 << 0.0;
        QTest::newRow("370") << 370.0 << 10.0 << 10.0;
        QTest::newRow("-30") << -30.0 << 330.0 << -30.0;
        // A half turn keeps the sign of the input, so 540 gives 180 and -540 gives -180, while 190
        // folds to 190 - 360 = -170.
        QTest::newRow("180") << 180.0 << 180.0 << 180.0;
        QTest::newRow("-180") << -180.0 << 180.0 << -180.0;
        QTest::newRow("190") << 190.0 << 190.0 << -170.0;
        QTest::newRow("-540") << -540.0 << 180.0 << -180.0;
        QTest::newRow("540") << 540.0 << 180.0 << 180.0;
    }
    void normaliseAngles() {
        QFETCH(double, angle);
        QFETCH(double, n360);
        QFETCH(double, n180);
        QCOMPARE(NormaliseAngle360(angle), n360);
        QCOMPARE(NormaliseAngle180(angle), n180);
    }

    void atan2() {
        // The arguments are x, then y, the reverse of std::atan2: x = -1 and y = 0 point along the
        // negative axis, which is pi.
        QCOMPARE(Atan2(-1, 0), kPiValue);
        QCOMPARE(Atan2(0, -2), -kPiValue / 2);
        QCOMPARE(Atan2(0, 2), kPiValue / 2);
        QCOMPARE(Atan2(1, 0), 0.0);
        QCOMPARE(Atan2(1, 1), kPiValue / 4);
        QCOMPARE(Atan2(-1, -1), -3 * kPiValue / 4);
        QVERIFY_THROWS_EXCEPTION(AppError, Atan2(0, 0));
    }

    void logAndPower() {
        QCOMPARE(Log10(100), 2.0);
        // Just below 3, as ln(1000) / ln(10) comes out in double precision.
        QCOMPARE(Log10(1000), 2.9999999999999996);
        QVERIFY_THROWS_EXCEPTION(AppError, Log10(0));
        QVERIFY_THROWS_EXCEPTION(AppError, Log10(-1));
        QCOMPARE(Power(2, 10), 1024.0);
        QCOMPARE(Power(-2, 3), -8.0);
        // A negative base is accepted with a whole exponent, as above, but has no real result with
        // a fractional one.
        QVERIFY_THROWS_EXCEPTION(AppError, Power(-2, 0.5));
    }

    void bounds() {
        // The order is value, lower limit, upper limit.
        QCOMPARE(Limit(5, -3, 4), 4.0);
        QCOMPARE(Limit(0, 7, 10), 7.0);
        QCOMPARE(Limit(12, 7, 10), 10.0);
        // A tie returns the first argument: visible with signed zeros.
        QVERIFY(std::signbit(Min(-0.0, 0.0)));
        // The two zeros compare equal, so the sign bit is what shows which argument came back.
        QVERIFY(!std::signbit(Min(0.0, -0.0)));
        QVERIFY(std::signbit(Max(-0.0, 0.0)));
        QCOMPARE(Min(1, 2), 1.0);
        QCOMPARE(Max(1, 2), 2.0);
    }

    void roundToSignificant_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("figures");
        QTest::addColumn<double>("expected");
        QTest::newRow("1234.5, 3") << 1234.5 << 3 << 1230.0;
        QTest::newRow("0.012345, 2") << 0.012345 << 2 << 0.012;
        // Two figures of 99.5 mean whole units, and the rounding carries into a third digit.
        QTest::newRow("99.5, 2") << 99.5 << 2 << 100.0;
        QTest::newRow("0.5, 1") << 0.5 << 1 << 0.5;
        QTest::newRow("1000, 1") << 1000.0 << 1 << 1000.0;
        // The double nearest to -2.675 lies slightly closer to zero, yet the result must follow
        // the written digits.
        QTest::newRow("-2.675, 3") << -2.675 << 3 << -2.68;
    }
    void roundToSignificant() {
        QFETCH(double, value);
        QFETCH(int, figures);
        QFETCH(double, expected);
        QCOMPARE(RoundToSignificant(value, figures), expected);
    }
    // Zero has no leading digit from which figures could be counted.
    void roundToSignificantZeroFails() { QVERIFY_THROWS_EXCEPTION(AppError, RoundToSignificant(0, 2)); }

    void parseLeadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("english");
        QTest::addColumn<double>("german");
        // A misplaced grouping sign makes the prefix no number at all.
        QTest::newRow("12.5 km") << "12.5 km" << 12.5 << 0.0;
        QTest::newRow("12,5 km") << "12,5 km" << 0.0 << 12.5;
        // In German the comma is the decimal sign, and a point after it cannot group digits.
        QTest::newRow("grouped") << "1,234.5 m" << 1234.5 << 0.0;
        QTest::newRow("km 12") << "km 12" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        QTest::newRow("-3 dB") << "-3 dB" << -3.0 << -3.0;
        // The exponent is not read: the number ends before the letter.
        QTest::newRow("3e5") << "3e5" << 3.0 << 3.0;
        QTest::newRow("500 km") << "500 km" << 500.0 << 500.0;
        // The result is 0 and not 1: the inner minus spoils the number and does not end it.
        QTest::newRow("not a number") << "1-2" << 0.0 << 0.0;
    }
    void parseLeadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, english);
        QFETCH(double, german);
        QCOMPARE(ParseLeadingNumber(text), english);
        // Set after the English check, because the German locale may govern the second reading
        // only.
        TestSupport::LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ParseLeadingNumber(text), german);
    }
};

QTEST_GUILESS_MAIN(TestMaths)
#include "tst_maths.moc"
