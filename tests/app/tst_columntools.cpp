/*
 * Checks the text tools for a list column: wildcard matching, the rows whose cells match, and the
 * count of distinct values. MatchesPattern is covered by a table of cases, and MatchingRows is
 * checked for what it adds, trimming and the empty pattern. DistinctValues yields the data that
 * one function formats for a message and another for the clipboard, and EnumerateColumnValues
 * delivers both through the user interface, scripted here so that the texts can be read back.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "app/mColumnTools.h"
#include "platform/AppError.h"

#include <QtTest>

class TestColumnTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The rules the cases pin down: the whole text has to match and case is ignored; a star takes
    // any run, even an empty one, a question mark one character, a hash one digit, and square
    // brackets one character from a list or range, or outside it after an exclamation mark.
    void matchesPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star matches everything") << "Paris"
                                                 << "*" << true;
        QTest::newRow("star matches empty") << ""
                                            << "*" << true;
        QTest::newRow("empty pattern matches only empty") << "x"
                                                          << "" << false;
        QTest::newRow("question mark, upper case") << "ABC"
                                                   << "a?c" << true;
        QTest::newRow("question mark, lower case") << "abc"
                                                   << "a?c" << true;
        QTest::newRow("whole text must match") << "abcd"
                                               << "a?c" << false;
        QTest::newRow("question mark needs a character") << "ac"
                                                         << "a?c" << false;
        QTest::newRow("star in the middle") << "Radio Paris Inter"
                                            << "radio*inter" << true;
        // The first "bc" after the a leaves "bc" over, so the star has to give up that match and
        // take those two characters itself.
        QTest::newRow("star backtracks") << "abcbc"
                                         << "a*bc" << true;
        QTest::newRow("star backtracks, no match") << "abcbd"
                                                   << "a*bc" << false;
        // The first star takes "F " and the second ".5 ".
        QTest::newRow("two stars") << "F 98.5 MHz"
                                   << "*98*MHz" << true;
        QTest::newRow("hash is a digit") << "F3"
                                         << "F#" << true;
        QTest::newRow("hash rejects a letter") << "FX"
                                               << "F#" << false;
        // The point has no special meaning and matches only itself.
        QTest::newRow("digits run") << "103.700"
                                    << "###.###" << true;
        QTest::newRow("list") << "b"
                              << "[abc]" << true;
        QTest::newRow("list ignores case") << "B"
                                           << "[abc]" << true;
        QTest::newRow("not in list") << "d"
                                     << "[abc]" << false;
        QTest::newRow("negated list") << "d"
                                      << "[!abc]" << true;
        QTest::newRow("negated list rejects member") << "A"
                                                     << "[!abc]" << false;
        QTest::newRow("range") << "m"
                               << "[a-z]" << true;
        QTest::newRow("range rejects digit") << "5"
                                             << "[a-z]" << false;
        QTest::newRow("hyphen at list end is literal") << "-"
                                                       << "[a-]" << true;
        QTest::newRow("wildcards inside a list are literal") << "*"
                                                             << "[*?]" << true;
        // An empty list is skipped, so the pattern acts like "ab".
        QTest::newRow("empty list consumes nothing") << "ab"
                                                     << "a[]b" << true;
        QTest::newRow("country code") << "F"
                                      << "[FD]" << true;
    }
    void matchesPattern() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(mColumnTools::MatchesPattern(text, pattern), matches);
    }

    // A list without its closing bracket raises AppError instead of counting as no match, so a
    // caller that passes on typed patterns has to expect it.
    void unclosedListFails() {
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 mColumnTools::MatchesPattern(QStringLiteral("a"), QStringLiteral("[ab")));
    }

    void matchingRowsTrimsCellsAndIgnoresEmptyPattern() {
        const QStringList cells{QStringLiteral("  abc "), QStringLiteral("abcd"), QStringLiteral("ABC")};
        // "  abc " matches only because its blanks are trimmed; "abcd" is one character too long.
        // The result holds positions in the list of cells, counted from 0.
        QCOMPARE(mColumnTools::MatchingRows(cells, QStringLiteral("a?c")), (QList<int>{0, 2}));
        QCOMPARE(mColumnTools::MatchingRows(cells, QStringLiteral("*")), (QList<int>{0, 1, 2}));
        // An empty pattern selects no rows, unlike a star, which selects them all.
        QVERIFY(mColumnTools::MatchingRows(cells, QString()).isEmpty());
    }

    void enumerateKeepsFirstFormAndOrder() {
        ScriptedUserInterface ui;
        // Paris and " PARIS " count as one value, shown in the form met first. Order is that of
        // first appearance, not of count: the blank comes before Lyon, both with 1.
        mColumnTools::EnumerateColumnValues(
            {QStringLiteral("Paris"), QStringLiteral(" PARIS "), QString(), QStringLiteral("Lyon")});
        QCOMPARE(ui.Titles, QStringList{QStringLiteral("Distinct values")});
        QCOMPARE(ui.Icons.value(0), IUserInterface::Icon::Information);
        // The count part is padded to eight characters before the tab: "2 x" and five blanks. The
        // clipboard text below has no padding.
        QCOMPARE(ui.Messages.value(0), QStringLiteral("2 x     \t\"Paris\"\r\n"
                                                      "1 x     \t<Blank>\r\n"
                                                      "1 x     \t\"Lyon\"\r\n"));
        QCOMPARE(ui.Clipboard, QStringLiteral("2 x\t\"Paris\"\r\n1 x\t<Blank>\r\n1 x\t\"Lyon\"\r\n"));
    }

    void enumerateEmptyColumnLeavesClipboard() {
        ScriptedUserInterface ui;
        // Filled beforehand, so that an overwrite with nothing would show.
        ui.Clipboard = QStringLiteral("kept");
        mColumnTools::EnumerateColumnValues({});
        QCOMPARE(ui.Messages, QStringList{QStringLiteral("Column is empty")});
        QCOMPARE(ui.Titles, QStringList{QStringLiteral("Distinct values")});
        QCOMPARE(ui.Clipboard, QStringLiteral("kept"));
    }

    void messageCap_data() {
        QTest::addColumn<int>("distinct");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("notice");
        // The limit itself: 32 values all fit, and the notice appears only from the 33rd on.
        QTest::newRow("exactly 32") << 32 << 32 << false;
        QTest::newRow("33") << 33 << 32 << true;
    }
    void messageCap() {
        QFETCH(int, distinct);
        QFETCH(int, lines);
        QFETCH(bool, notice);
        QStringList cells;
        for (int i = 0; i < distinct; ++i)
            cells << QStringLiteral("V%1").arg(i);
        const auto values = mColumnTools::DistinctValues(cells);
        const QString message = mColumnTools::DistinctValuesMessageText(values);
        const QString clipboard = mColumnTools::DistinctValuesClipboardText(values);
        // Each value line has a tab, a quote and a V, so this counts the lines shown; the
        // clipboard is not cut and has one line break per value.
        QCOMPARE(message.count(QStringLiteral("\t\"V")), lines);
        QCOMPARE(clipboard.count(QStringLiteral("\r\n")), distinct);
        // Values run from V0, so V31 is the 32nd and last one shown. An empty line separates it
        // from the notice.
        const QString tail = QStringLiteral("\"V31\"\r\n\r\nToo many to display; see clipboard.");
        QCOMPARE(message.endsWith(tail), notice);
        if (!notice) QVERIFY(message.endsWith(QStringLiteral("\"V31\"\r\n")));
    }

    void countPartIsCutToEightCharacters() {
        QStringList cells;
        // Equal cells in a number of seven digits, enough to make the count part longer than its
        // eight characters.
        for (int i = 0; i < 1234567; ++i)
            cells << QStringLiteral("x");
        const QString message = mColumnTools::DistinctValuesMessageText(mColumnTools::DistinctValues(cells));
        // "1234567 x" has nine characters; cut to eight it loses the x and keeps the blank before
        // the tab.
        QCOMPARE(message, QStringLiteral("1234567 \t\"x\"\r\n"));
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestColumnTools)
#include "tst_columntools.moc"
