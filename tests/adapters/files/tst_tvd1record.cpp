/*
 * Checks the functions that lay out and validate the fixed-width fields of a TVD record. Most
 * tests are tables whose rows hold an input and the wanted text, while Failure turns a thrown
 * AppError into a string, so that passing and failing rows are compared in the same way. The
 * formatting functions are called on their own first; storingCutsAndPads then puts their results
 * into a TvdRecord, where cutting, padding and the total length of 799 bytes take effect. Qt Test
 * runs initTestCase before the other slots, so the environment is ready for them.
 */
#include "adapters/files/mTvd1Record.h"
#include "model/mConvert.h"
#include "platform/AppError.h"

#include "TestSupport.h"

#include <QtTest>

using namespace mTvd1Record;

namespace {

// A field is a start column and a width, the column counting from 1. The start plays no part in
// the formatting tests, whose results depend on the width alone.
constexpr Field kFive{1, 5};
constexpr Field kTwo{1, 2};

// The description of the check's failure; empty when it passes.
template <class Check> QString Failure(Check check) {
    // Only AppError is turned into text. Any other exception passes through and ends the test as
    // an error.
    try {
        check();
    } catch (const AppError& error) {
        // The number comes first, so even an AppError with an empty description gives a non-empty
        // string and cannot be taken for a pass.
        return QString::number(error.Number()) + u' ' + error.Description();
    }
    return QString();
}

// What Failure puts before the description when a field check throws. The wanted strings below add
// just the message to it.
const QString kCode = QString::number(kCheckFailure) + u' ';

} // namespace

class TestTvd1Record : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void sanitiseText_data();
    void sanitiseText();
    void formatFixedNumber_data();
    void formatFixedNumber();
    void formatFixedNumberKeepsThePointUnderAnyLocale();
    void storingCutsAndPads();
    void formatFixedText_data();
    void formatFixedText();
    void expandDate_data();
    void expandDate();
    void checkCoordinateField_data();
    void checkCoordinateField();
    void checkStatusField_data();
    void checkStatusField();
    void checkPolarisationField_data();
    void checkPolarisationField();
    void checkFrequencyField_data();
    void checkFrequencyField();
    void fieldTextAndValue();
};

void TestTvd1Record::sanitiseText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each control character becomes one blank, so the five characters stay five and the columns
    // do not shift.
    QTest::newRow("tab and NUL") << QStringLiteral("A\tB") + QChar(0) + u'C' << "A B C";
    // The ranges are Windows-1252 codes, not Unicode ones: the euro sign is U+20AC but byte 128
    // there. It is followed by 160, 191 and 255, which gives four blanks before the exclamation
    // mark.
    QTest::newRow("codes 128-191 and 255") << QStringView(u"\u20ac\u00a0\u00bf\u00ff!").toString() << "    !";
    // 192 and 254 are the two ends of the range that is kept; 233 and 215 lie inside it.
    QTest::newRow("codes 192-254 stay") << QStringView(u"\u00c0\u00e9\u00d7\u00fe").toString()
                                        << QStringView(u"\u00c0\u00e9\u00d7\u00fe").toString();
    QTest::newRow("plain") << "ABC xyz 123"
                           << "ABC xyz 123";
}

void TestTvd1Record::sanitiseText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SanitiseText(text), expected);
    // The same row goes through the byte version, which changes its argument in place. Text and
    // bytes must give one result, or a field would depend on the order of encoding and sanitising.
    QByteArray bytes = mConvert::ToWindows1252(text);
    SanitiseBytes(bytes);
    QCOMPARE(mConvert::FromWindows1252(bytes), expected);
}

// Results are right-aligned in the width. A decimals value of 0 means that the number keeps the
// digits it has, not that it is rounded to a whole one.
void TestTvd1Record::formatFixedNumber_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("40, 1 decimal") << "40" << 5 << 1 << " 40.0";
    QTest::newRow("-5, 1 decimal") << "-5" << 5 << 1 << " -5.0";
    QTest::newRow("12.345, 1 decimal") << "12.345" << 5 << 1 << " 12.3";
    QTest::newRow("no decimals keeps the fraction") << "0.5" << 5 << 0 << "  0.5";
    QTest::newRow("one half, 3 decimals") << ".5" << 9 << 3 << "    0.500";
    // The half rounds away from zero, and the sign stays in front of the leading zero.
    QTest::newRow("-0.05, 1 decimal") << "-0.05" << 5 << 1 << " -0.1";
    // The 7 and the minus sign survive and the 3 is dropped, so the sign does not have to come
    // first in the value.
    QTest::newRow("7-3") << "7-3" << 5 << 0 << "   -7";
    QTest::newRow("blanks inside") << " 1 2 " << 5 << 0 << "   12";
    // A blank or empty value gives a blank field, whereas text without digits, two rows down,
    // gives 0.
    QTest::newRow("three blanks") << "   " << 5 << 0 << "     ";
    QTest::newRow("empty") << "" << 3 << 1 << "   ";
    QTest::newRow("no digits") << "abc" << 3 << 0 << "  0";
    // A number wider than its field comes back whole. The cut happens later, when TvdRecord stores
    // it.
    QTest::newRow("1.5 in 2 columns") << "1.5" << 2 << 0 << "1.5";
    QTest::newRow("-9999 in 3 columns") << "-9999" << 3 << 0 << "-9999";
}

void TestTvd1Record::formatFixedNumber() {
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatFixedNumber(value, Field{1, width}, decimals), expected);
}

void TestTvd1Record::formatFixedNumberKeepsThePointUnderAnyLocale() {
    // German writes a decimal comma, which would break the file format. The guard has a name so
    // that it lives to the end of the function; an unnamed temporary would be gone before the
    // first comparison.
    const TestSupport::LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
    QCOMPARE(FormatFixedNumber(QStringLiteral("12.345"), kFive, 1), QStringLiteral(" 12.3"));
    QCOMPARE(CheckFrequencyField(QStringLiteral("650.25"), TvdRecord::Frequency),
             QStringLiteral("  650.250"));
}

// A text longer than its field keeps its leftmost characters once stored.
void TestTvd1Record::storingCutsAndPads() {
    TvdRecord record;
    // FormatFixedNumber returns all five characters of -9999. Set then keeps the first three, so
    // -99 is stored.
    record.Set(TvdRecord::AntennaHeight,
               FormatFixedNumber(QStringLiteral("-9999"), TvdRecord::AntennaHeight, 0));
    record.Set(kTwo, FormatFixedNumber(QStringLiteral("1.5"), kTwo, 0));
    record.Set(TvdRecord::SiteName, u"SHORT");
    QCOMPARE(record.Text(TvdRecord::AntennaHeight), QStringLiteral("-99"));
    QCOMPARE(record.Text(kTwo), QStringLiteral("1."));
    QCOMPARE(record.Text(TvdRecord::SiteName), QStringLiteral("SHORT               "));
    QCOMPARE(record.Bytes().size(), 799);
}

void TestTvd1Record::formatFixedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("longer") << "ABCDEFGH"
                            << "ABCDE";
    QTest::newRow("shorter") << "AB"
                             << "AB   ";
    QTest::newRow("empty") << ""
                           << "     ";
}

void TestTvd1Record::formatFixedText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FormatFixedText(text, kFive), expected);
}

void TestTvd1Record::expandDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "25122004"
                          << "25/12/2004";
    // An empty date stays empty instead of turning into two lone slashes.
    QTest::newRow("empty") << ""
                           << "";
}

void TestTvd1Record::expandDate() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ExpandDate(text), expected);
}

void TestTvd1Record::checkCoordinateField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // empty: fails
    QTest::newRow("latitude") << "51N3012"
                              << "51N3012";
    QTest::newRow("lower-case letter") << "51n3012"
                                       << "51n3012";
    // A blank among the digits counts as 0, so seconds of " 7" become 07. The next row shows the
    // same for a point.
    QTest::newRow("blank in the seconds") << "51N30 7"
                                          << "51N3007";
    QTest::newRow("point in the degrees") << "5.N3012"
                                          << "50N3012";
    QTest::newRow("longitude") << "001W0512"
                               << "001W0512";
    // The blank stands where the letter belongs, and there it is an error rather than a 0.
    QTest::newRow("no letter") << "51 3012"
                               << "";
    QTest::newRow("two letters") << "51N30S2"
                                 << "";
}

void TestTvd1Record::checkCoordinateField() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // An empty wanted text marks a failing row, so this table cannot describe a check that returns
    // an empty string.
    if (!expected.isEmpty()) {
        QCOMPARE(CheckCoordinateField(value), expected);
        return;
    }
    QCOMPARE(Failure([&] { CheckCoordinateField(value); }),
             kCode + QStringLiteral("The record contains a geographic coordinate \"") + value +
                 QStringLiteral("\"\r\nwhich is invalid"));
}

void TestTvd1Record::checkStatusField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("passes");
    QTest::newRow("blank") << " " << true;
    QTest::newRow("O") << "O" << true;
    QTest::newRow("N") << "N" << true;
    QTest::newRow("lower-case o") << "o" << true;
    QTest::newRow("X") << "X" << false;
}

void TestTvd1Record::checkStatusField() {
    QFETCH(QString, value);
    QFETCH(bool, passes);
    // On a mismatch the inner QCOMPARE returns from the lambda only, but the failure is already
    // recorded. For a bad value the check throws before anything is compared, and the message is
    // judged below.
    const QString failure = Failure([&] { QCOMPARE(CheckStatusField(value), value); });
    QCOMPARE(failure, passes ? QString()
                             : kCode + QStringLiteral("The record contains \"") + value +
                                   QStringLiteral("\"\r\nwhich is an invalid status type"));
}

void TestTvd1Record::checkPolarisationField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("passes");
    QTest::newRow("lower-case h") << "h" << true;
    QTest::newRow("V") << "V" << true;
    QTest::newRow("M") << "M" << true;
    // Unlike the status field, the polarisation may not be blank.
    QTest::newRow("blank") << " " << false;
    QTest::newRow("C") << "C" << false;
}

void TestTvd1Record::checkPolarisationField() {
    QFETCH(QString, value);
    QFETCH(bool, passes);
    const QString failure = Failure([&] { QCOMPARE(CheckPolarisationField(value), value); });
    QCOMPARE(failure, passes ? QString()
                             : kCode + QStringLiteral("The record contains \"") + value +
                                   QStringLiteral("\"\r\nwhich is an invalid polarisation type"));
}

void TestTvd1Record::checkFrequencyField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // "blank" or "invalid": fails
    QTest::newRow("650.0000") << "650.0000"
                              << "  650.000";
    QTest::newRow("170") << "170"
                         << "  170.000";
    // The range is applied to the value rounded to three decimals: 862.0004 becomes 862.000 and
    // passes, while 862.01 further down stays above the limit. The last row shows the same at the
    // lower end, 169.9995 becoming 170.000.
    QTest::newRow("862.0004 rounds to 862") << "862.0004"
                                            << "  862.000";
    QTest::newRow("empty") << ""
                           << "blank";
    QTest::newRow("blanks") << "         "
                            << "blank";
    QTest::newRow("negative") << "-474"
                              << "invalid";
    QTest::newRow("FM") << "98.5"
                        << "invalid";
    QTest::newRow("862.01") << "862.01"
                            << "invalid";
    QTest::newRow("0") << "0"
                       << "invalid";
    QTest::newRow("169.9995 rounds to 170") << "169.9995"
                                            << "  170.000";
}

void TestTvd1Record::checkFrequencyField() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QString result;
    // Failure drops the return value of the check, so the result leaves through the captured
    // variable. If a good row throws, it stays empty and the last comparison fails.
    const QString failure = Failure([&] { result = CheckFrequencyField(value, TvdRecord::Frequency); });
    if (expected == QLatin1String("blank"))
        QCOMPARE(failure, kCode + QStringLiteral("The record contains a blank frequency"));
    else if (expected == QLatin1String("invalid"))
        QCOMPARE(failure, kCode + QStringLiteral("The record contains \"") + value +
                              QStringLiteral("\"\r\nwhich is an invalid frequency"));
    else
        QCOMPARE(result, expected);
}

void TestTvd1Record::fieldTextAndValue() {
    QByteArray line("TVD1");
    // This makes 4 + 34 + 5 + 1 + 4 = 48 bytes, far short of a record, so the constructor has to
    // pad to 799. The NUL ends the field text, which drops GONE, and the blank before SITE is
    // trimmed.
    line += QByteArray(34, ' ') + QByteArray(" SITE", 5) + '\0' + "GONE";
    const TvdRecord record(line);
    QCOMPARE(record.Bytes().size(), 799);
    QCOMPARE(record.FieldText(TvdRecord::SiteName), QStringLiteral("SITE"));
    QVERIFY(record.IsBlank(TvdRecord::Latitude));
    // A blank number field reads as 0, so IsBlank is needed to tell it from a real zero.
    QCOMPARE(record.Value(TvdRecord::Latitude), 0.0);
    QCOMPARE(TvdRecord(QByteArray(900, '1')).Bytes(), QByteArray(799, '1'));
}

// A core application is enough here, so no display is needed. The moc file has to be included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTvd1Record)
#include "tst_tvd1record.moc"
