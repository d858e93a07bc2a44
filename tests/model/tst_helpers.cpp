/*
 * Pins the exact results of the small text, file path and system helpers in mString, mFile and
 * mDebug. Table-driven slots cover padding, path splitting and extension changes, while the others
 * call the helpers directly. Many cases fix edge behaviour that callers may rely on, such as what
 * is cut from a text that is too long or what a path without a separator gives. File checks work
 * in a temporary folder, and locale-dependent ones set their own locale.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/mDebug.h"
#include "model/mFile.h"
#include "model/mString.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void pad_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("short with zero") << "7" << 3 << QChar(u'0') << "007" << "700";
        QTest::newRow("short with blank") << "AB" << 5 << QChar(u' ') << "   AB" << "AB   ";
        // A text that is too long is cut on the side where the fill would go: PadLeft keeps the
        // last 3 characters and PadRight the first 3.
        QTest::newRow("too long") << "ABCD" << 3 << QChar(u' ') << "BCD" << "ABC";
        QTest::newRow("exact width") << "ABC" << 3 << QChar(u' ') << "ABC" << "ABC";
        // Five characters exceed the width of 4, but the trimmed AB does not, so AB is what gets
        // padded.
        QTest::newRow("blanks trimmed first") << "  AB " << 4 << QChar(u'*') << "**AB" << "AB**";
        // Trimmed, ABC already fills the width. The cut is then made from the untrimmed text, so a
        // blank survives in both results.
        QTest::newRow("untrimmed when full") << " ABC " << 3 << QChar(u' ') << "BC " << " AB";
    }
    void pad() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QChar, fill);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(mString::PadLeft(text, width, fill), left);
        QCOMPARE(mString::PadRight(text, width, fill), right);
    }

    void xmlEscape() {
        // The input mixes a tab, a letter inside Latin-1, the XML special characters and a letter
        // beyond Latin-1. The first two become blanks and the last a question mark; the apostrophe
        // is not escaped.
        const QString in = QStringLiteral("a\t\u00E9&<>\"'b\u03B1");
        QCOMPARE(mString::XmlEscape(in), QStringLiteral("a  &amp;&lt;&gt;&quot;'b?"));
        QCOMPARE(mString::ToPrintableAscii(in), QStringLiteral("a  &<>\"'b?"));
        // ToPrintableAscii replaces one character by one, so positions in the text stay valid.
        QCOMPARE(mString::ToPrintableAscii(in).size(), in.size());
    }

    void textHelpers() {
        QCOMPARE(mString::NumericChars(QStringLiteral("E21a.5")), QStringLiteral("21.5"));
        QCOMPARE(mString::NumericChars(QStringLiteral("abc")), QString());
        // The second argument is a set of single characters, not a phrase, and case counts: the
        // small a is replaced and the capital A stays.
        QCOMPARE(mString::ReplaceChars(QStringLiteral("a,b;c,A"), QStringLiteral(",;a"), QStringLiteral("_")),
                 QStringLiteral("__b_c_A"));
        // The text is cut at the first null and then trimmed, which suits fixed-size buffers
        // padded with nulls.
        QCOMPARE(mString::TrimAtNull(QStringLiteral(" HOST") + QString(5, QChar(u'\0'))), QStringLiteral("HOST"));
        QCOMPARE(mString::TrimAtNull(QStringLiteral(" name ")), QStringLiteral("name"));
        QCOMPARE(mFile::CutAtNull(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")), QStringLiteral("ab"));
    }

    // German writes the decimal sign as a comma, so its lists need the semicolon. The inner block
    // ends the English guard before the German one starts.
    void csvListSeparator() {
        {
            TestSupport::LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedKingdom));
            QCOMPARE(mString::CsvListSeparator(), QStringLiteral(","));
        }
        TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(mString::CsvListSeparator(), QStringLiteral(";"));
    }

    void uuid() {
        static const QRegularExpression braced(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        const QString full = mString::NewUUIDString(QString());
        QVERIFY2(braced.match(full).hasMatch(), qPrintable(full));
        // The argument lists the characters to drop. The full form has 38 characters; without 2
        // braces and 4 hyphens, 32 hex digits remain.
        const QString bare = mString::NewUUIDString(QStringLiteral("{}-"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(bare).hasMatch());
        QVERIFY(bare != mString::NewUUIDString(QStringLiteral("{}-")));
        cBCStation station;
        station.CreateUUID();
        QCOMPARE(station.UUID().size(), 32);
    }

    void systemNames() {
        // The names depend on the machine, so only their general form can be checked.
        QVERIFY(!mString::UserName().isEmpty());
        QVERIFY(mString::ComputerName().size() <= 15);
        QVERIFY(!mDebug::InIDE());
    }

    void paths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "C:\\data\\file.txt" << "C:\\data" << "file.txt";
        QTest::newRow("posix") << "/home/u/file.txt" << "/home/u" << "file.txt";
        // Either kind of slash separates, whichever comes last, and the trailing blank is trimmed.
        QTest::newRow("mixed") << "C:\\data/sub\\f.cvr " << "C:\\data/sub" << "f.cvr";
        // Without a separator GetPath gives the trimmed name itself, not an empty text.
        QTest::newRow("bare name") << " file.txt" << "file.txt" << "file.txt";
    }
    void paths() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(mFile::GetPath(path), folder);
        QCOMPARE(mFile::GetFileName(path), name);
    }

    void changeExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("expected");
        // The new extension is written in lower case while the rest of the path keeps its case.
        QTest::newRow("replace") << "C:\\x\\file.CVR" << "TXT" << "C:\\x\\file.txt";
        // The point is searched for in the whole path, so one in a folder name counts and
        // everything after it is replaced.
        QTest::newRow("point in folder") << "C:\\a.b\\file" << "TXT" << "C:\\a.txt";
        QTest::newRow("no point") << "file" << "kml" << "file.kml";
        // An empty extension takes the point away too.
        QTest::newRow("remove") << "report.CSV" << "" << "report";
        QTest::newRow("remove none") << "report" << "" << "report";
    }
    void changeExtension() {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QFETCH(QString, expected);
        QCOMPARE(mFile::ChangeExtension(path, ext), expected);
    }

    void fileExists() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("OUTPUT")));
        QFile f(dir.filePath(QStringLiteral("OUTPUT/ILS001.txt")));
        // Opening for writing creates the empty file that the patterns below look for.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString root = dir.path();
        QVERIFY(mFile::FileExists(root + QStringLiteral("\\OUTPUT\\ILS???.txt")));
        QVERIFY(mFile::FileExists(root + QStringLiteral("/OUTPUT/*.txt")));
        QVERIFY(mFile::FileExists(root + QStringLiteral("/OUTPUT/ILS001.txt")));
        // A folder counts as existing too.
        QVERIFY(mFile::FileExists(root + QStringLiteral("/OUTPUT")));
        QVERIFY(!mFile::FileExists(root + QStringLiteral("/OUTPUT/VOR???.txt")));
        // A question mark stands for exactly one character, so two of them do not match the three
        // digits of ILS001.
        QVERIFY(!mFile::FileExists(root + QStringLiteral("/OUTPUT/ILS??.txt")));
        QVERIFY(!mFile::FileExists(QString()));
    }

    void compactPath() {
        const QFont font(QStringLiteral("Arial"), 9);
        const QFontMetrics fm(font);
        const QString path = QStringLiteral("C:\\Planning\\Coordination\\Neighbours\\2026\\very_long_folder\\plan.cvr");
        QCOMPARE(mFile::CompactPath(path, fm, 5000), path);
        // The limit is measured from a shortened path in the same font, so the test holds whatever
        // font the machine substitutes for Arial. Only the ends and the width of the result are
        // checked, not how many folders it keeps.
        const int width = fm.horizontalAdvance(QStringLiteral("C:\\Planning\\...\\plan.cvr"));
        const QString compact = mFile::CompactPath(path, fm, width);
        QVERIFY(compact.endsWith(QStringLiteral("...\\plan.cvr")));
        QVERIFY(compact.startsWith(QStringLiteral("C:\\")));
        QVERIFY(fm.horizontalAdvance(compact) <= width);
    }

    void networkDrives() {
        QCOMPARE(mFile::MapNetworkDrive(QStringLiteral("\\\\server\\share")), QStringLiteral("\\\\server\\share"));
        // Nothing was mapped before this call, and success is still expected.
        QVERIFY(mFile::UnmapNetworkDrive(QStringLiteral("F:"), true));
    }
};

// QFontMetrics needs a GUI application object, so the guiless main of the other tests would not do
// here.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
