/*
 * Checks the mConvert functions that turn text into numbers, numbers into text, and convert
 * Windows-1252 bytes and dates. Qt Test runs each private slot as a test; a slot whose name ends
 * in _data fills a table first, and the slot of the same name then runs once per row, fetching
 * columns by name and type. Several tests call the function a second time under a German locale,
 * where the comma is the decimal sign, to pin down which functions follow the locale and which
 * must ignore it. Two rounding rules are kept apart here: ToLong sends halves to the even
 * neighbour, FormatNumber sends them away from zero.
 */
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/mConvert.h"

#include <QtTest>

#include <limits>

using namespace mConvert;

class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void windows1252_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("codePoint");
        QTest::newRow("euro 0x80") << 0x80 << 0x20AC;
        QTest::newRow("S caron 0x8A") << 0x8A << 0x0160;
        QTest::newRow("Y diaeresis 0x9F") << 0x9F << 0x0178;
        QTest::newRow("e acute 0xE9") << 0xE9 << 0x00E9;
        // Byte 0x81 has no character in Windows-1252, so it passes through as the code point of
        // the same value and must come back as the same byte. U+0080 gets no such treatment in the
        // next test, because byte 0x80 already stands for the euro sign.
        QTest::newRow("undefined 0x81 round-trips") << 0x81 << 0x0081;
        QTest::newRow("ascii") << int('A') << int('A');
    }
    void windows1252() {
        QFETCH(int, byte);
        QFETCH(int, codePoint);
        const QByteArray bytes(1, char(byte));
        const QString text = FromWindows1252(bytes);
        QCOMPARE(text.size(), 1);
        QCOMPARE(int(text.at(0).unicode()), codePoint);
        QCOMPARE(ToWindows1252(text), bytes);
    }
    void windows1252Unencodable() {
        // Greek alpha, a C1 control that 1252 uses for a glyph, and a character
        // outside the basic plane each become one "?".
        const QString text = QStringLiteral("a\u03B1\u0080") + QString::fromUcs4(U"\U0001F600") + u'z';
        // The emoji is a surrogate pair, so the text holds six UTF-16 units but only five
        // characters. A conversion working unit by unit would write four question marks instead of
        // three.
        QCOMPARE(ToWindows1252(text), QByteArray("a???z"));
    }

    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("unit after") << "12.5 km" << 12.5;
        QTest::newRow("leading blanks") << "   -3.25dB" << -3.25;
        QTest::newRow("no number") << "km 12" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // The comma ends the number under the German locale too, since both calls in the test must
        // give 2. LeadingNumber knows only the point as decimal sign.
        QTest::newRow("comma stops") << "2,5" << 2.0;
        QTest::newRow("exponent") << "1.5E3x" << 1500.0;
        // An exponent letter counts only when digits follow it; otherwise the number ends before
        // the letter and 7 remains.
        QTest::newRow("bare exponent letter") << "7e" << 7.0;
        QTest::newRow("point only start") << ".5" << 0.5;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("plus sign") << "+7.25" << 7.25;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("blanks after whole") << "42  " << 42.0;
        QTest::newRow("negative exponent") << "1.5e-3" << 0.0015;
        // D works as an exponent letter like E, so this reads as 2.5 times 100.
        QTest::newRow("D exponent") << "2.5D2" << 250.0;
        QTest::newRow("more digits than a double holds") << "0.30000000000000004441" << 0.1 + 0.2;
        QTest::newRow("beyond the double range") << "1e400" << std::numeric_limits<double>::infinity();
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(LeadingNumber(text), expected);
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(LeadingNumber(text), expected);
    }

    void toWhole_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // A half goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Rounding half
        // up would give 3 for the first.
        QTest::newRow("2.5 to even") << 2.5 << 2;
        QTest::newRow("3.5 to even") << 3.5 << 4;
        QTest::newRow("-2.5 to even") << -2.5 << -2;
        QTest::newRow("2.6") << 2.6 << 3;
        QTest::newRow("-0.4") << -0.4 << 0;
    }
    void toWhole() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(ToLong(value), expected);
    }
    // The limit is that of a 32-bit integer, 2147483647, even on platforms where long is wider. A
    // value beyond it must raise AppError and not wrap round.
    void toWholeOverflow() { QVERIFY_THROWS_EXCEPTION(AppError, ToLong(3e9)); }

    void formatNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 half away") << 2.5 << "0" << "3";
        QTest::newRow("0 negative half") << -2.5 << "0" << "-3";
        QTest::newRow("0.0") << 98.75 << "0.0" << "98.8";
        // 2.0005 has no exact binary form, so the half has to be judged on the decimal digits.
        // Rounding the stored binary value directly could land on 2.000.
        QTest::newRow("0.000 decimal half") << 2.0005 << "0.000" << "2.001";
        QTest::newRow("0.000 pads") << 7.0 << "0.000" << "7.000";
        QTest::newRow("00") << 5.0 << "00" << "05";
        QTest::newRow("00 wide value") << 123.0 << "00" << "123";
        QTest::newRow("000.000") << 1.23456 << "000.000" << "001.235";
        // The semicolon splits the pattern into a part for positive and a part for negative
        // values, each with its sign written out. For -12.35 the size 12.35 rounds to 12.4 and the
        // sign comes from the second part, so it appears once.
        QTest::newRow("signed positive") << 3.04 << "+00.0;-00.0" << "+03.0";
        QTest::newRow("signed negative") << -12.35 << "+00.0;-00.0" << "-12.4";
        QTest::newRow("grouping") << 1234567.5 << "#,##0" << "1,234,568";
        QTest::newRow("grouping small") << 999.0 << "#,##0" << "999";
        QTest::newRow("rounds up a digit") << 9.96 << "0.0" << "10.0";
        // The sign is decided after rounding: -0.01 becomes 0.0 at one decimal, and a minus in
        // front of a zero must not remain.
        QTest::newRow("negative to zero") << -0.01 << "0.0" << "0.0";
        QTest::newRow("zero") << 0.0 << "0.000" << "0.000";
        // The result has 21 digits, more than a 64-bit integer can hold, so the digits can't be
        // produced through one.
        QTest::newRow("large") << 1e20 << "0" << "100000000000000000000";
    }
    void formatNumber() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumber(value, pattern), expected);
    }
    void formatNumberLocale() {
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        // The comma and point in a pattern mark the places of the separators, not the characters
        // to print. With the last argument true the German signs are used, so the grouping comma
        // comes out as a point.
        QCOMPARE(FormatNumber(1234567.25, u"#,##0", true), QStringLiteral("1.234.567"));
        QCOMPARE(FormatNumber(2.5, u"0.000", true), QStringLiteral("2,500"));
        QCOMPARE(FormatNumber(2.5, u"0.000"), QStringLiteral("2.500")); // not asked: "."
    }

    void generalNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("fraction") << 0.1 << "0.1";
        // The sum is stored as roughly 0.30000000000000004; cutting to 15 significant digits
        // removes the tail.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -1234.5 << "-1234.5";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        // Whole numbers switch to exponent form from 1E+15 on, while the 15-digit value above is
        // still written out. At the small end 0.0001 stays fixed and 0.00001 switches. The
        // exponent has a sign and at least two digits.
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("large rounded") << 123456789012345678.0 << "1.23456789012346E+17";
        QTest::newRow("small fixed") << 0.0001 << "0.0001";
        QTest::newRow("small exponent") << 0.00001 << "1E-05";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("negative whole") << -42.0 << "-42";
        QTest::newRow("15 significant digits") << 2.0 / 3 << "0.666666666666667";
        QTest::newRow("fraction rounded") << 1234.56789012345678 << "1234.56789012346";
        QTest::newRow("negative small exponent") << -1.5e-7 << "-1.5E-07";
        QTest::newRow("three-digit exponent") << 1.5e300 << "1.5E+300";
    }
    void generalNumber() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(GeneralNumber(value), expected);
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(GeneralNumber(value), expected);
    }

    void dates() {
        QCOMPARE(DateText(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
        QCOMPARE(DateText(QDate()), QString());
        // The day comes first, so this is 7 March. Single digits are accepted for day and month,
        // but a date missing from the calendar or one in year-first order gives an invalid QDate.
        QCOMPARE(ParseDateText(u"07/03/2024"), QDate(2024, 3, 7));
        QCOMPARE(ParseDateText(u"7/3/2024"), QDate(2024, 3, 7));
        QVERIFY(!ParseDateText(u"31/02/2024").isValid());
        QVERIFY(!ParseDateText(u"2024-03-07").isValid());
        QVERIFY(!ParseDateText(u"").isValid());
        QCOMPARE(ZeroDate(), QDate(1899, 12, 30));
        // Day zero is 30 December 1899, so 1 January 1900 is day 2. Date serial numbers counted
        // from another start would be shifted.
        QCOMPARE(ZeroDateTime().date().daysTo(QDate(1900, 1, 1)), 2);
    }

    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("german");
        QTest::newRow("integer") << "42" << true << true;
        // Blanks around the number are allowed, but the whole remaining text must be a number,
        // unlike in LeadingNumber. The German column is false because the point is not the decimal
        // sign there.
        QTest::newRow("blanks around") << " -3.5 " << true << false;
        QTest::newRow("comma decimal") << "3,5" << false << true;
        QTest::newRow("exponent") << "1e5" << true << true;
        QTest::newRow("trailing text") << "12 km" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("point alone") << "." << false << false;
    }
    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QFETCH(bool, german);
        QCOMPARE(IsNumeric(text), plain);
        TestSupport::LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(IsNumeric(text, true), german);
    }
};

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
