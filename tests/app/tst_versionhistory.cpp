/*
 * Checks the built-in version history and filter notes as text with CR LF line ends. SplitBlocks
 * cuts the history into one block per version, which two tests use to check headers, order, dates
 * and the tag of every entry. The notes are compared line by line with a full copy, and the joined
 * text is checked at its seam. The last test shows the text in a pane and through a callback.
 * Adding a version means updating the counts and the build list here as well.
 */
#include "TestSupport.h"
#include "app/mVersionHistory.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Used both to build expected text and to cut the real text, so a history with bare LF line ends
// would fail these tests.
const QString CrLf = QStringLiteral("\r\n");

// One version of the history: its first line, then the lines below it without their line ends.
struct Block {
    QString header;
    QStringList entries;
};

// Relies on the history ending in an empty line, which blocksNewestFirst checks before calling it.
// It is a plain function returning a value, so it cannot use the QVERIFY macros, which return
// without one.
QList<Block> SplitBlocks(const QString& history) {
    QList<Block> blocks;
    QString body = history;
    // Without this the split would yield one more block at the end, with an empty header and no
    // entries.
    body.chop(4); // the CR LF CR LF after the last block
    for (const QString& text : body.split(CrLf + CrLf)) {
        QStringList lines = text.split(CrLf);
        // Braced initialisation is evaluated from left to right, so takeFirst() has already
        // removed the header when the rest is copied as entries. Splitting always gives at least
        // one line, even for empty text, so there is a first one to take.
        blocks.append(Block{lines.takeFirst(), lines});
    }
    return blocks;
}

} // namespace

class TestVersionHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void blocksNewestFirst() {
        const QString history = mVersionHistory::GetVersionHistory();
        QVERIFY(history.endsWith(CrLf + CrLf));
        // Three line ends in a row would mean two empty lines between blocks. SplitBlocks would
        // then carry the extra line end into the next block as an empty header.
        QVERIFY(!history.contains(CrLf + CrLf + CrLf));
        const QList<Block> blocks = SplitBlocks(history);
        // Stops the test on a wrong count, so first(), last() and the index into the build list
        // below stay in range.
        QCOMPARE(blocks.size(), 28);
        QCOMPARE(blocks.first().header, QStringLiteral("Version 1.05 Build 507 (25-06-17)"));
        QCOMPARE(blocks.last().header, QStringLiteral("Version 1.01 Build 313 (15-11-13)"));

        // Builds from newest to oldest, one for each of the 28 blocks. A new version goes in
        // front, together with the count and first header above.
        const QList<int> builds = {507, 497, 496, 495, 494, 491, 490, 489, 468, 443, 437, 432, 413, 412,
                                   400, 389, 368, 359, 346, 330, 326, 323, 322, 321, 320, 315, 314, 313};
        // Anchored at both ends, so stray text around a header fails. The groups are major number,
        // two-digit minor number, build and date.
        const QRegularExpression header(
            QStringLiteral("^Version (\\d)\\.(\\d\\d) Build (\\d+) \\((\\d\\d-\\d\\d-\\d\\d)\\)$"));
        // A start later than the dates in the list, so the first block passes the order check.
        QDate previous(2100, 1, 1);
        for (int i = 0; i < blocks.size(); ++i) {
            const QRegularExpressionMatch match = header.match(blocks[i].header);
            QVERIFY2(match.hasMatch(), qPrintable(blocks[i].header));
            const int build = match.captured(3).toInt();
            QCOMPARE(build, builds[i]);
            // Each step is the lowest build of a minor version: 437 belongs to 1.05, while 432
            // falls through to 1.04 and 389 to 1.03.
            const int minor = build >= 437 ? 5 : build >= 400 ? 4 : build >= 346 ? 3 : build >= 320 ? 2 : 1;
            QCOMPARE(match.captured(1), QStringLiteral("1"));
            // toInt() reads decimal, so "05" becomes 5 and matches the number derived from the
            // build.
            QCOMPARE(match.captured(2).toInt(), minor);
            // Qt reads a two-digit year as 19yy, so 17 becomes 1917 and the added century makes it
            // 2017. An invalid date stays invalid through addYears() and is caught by the next
            // check.
            const QDate date = QDate::fromString(match.captured(4), QStringLiteral("dd-MM-yy")).addYears(100);
            // Equal dates are allowed, because two builds may share a day; only a date later than
            // the block above fails.
            QVERIFY2(date.isValid() && date <= previous, qPrintable(blocks[i].header));
            previous = date;
            QVERIFY2(!blocks[i].entries.isEmpty(), qPrintable(blocks[i].header));
        }
    }

    void entryTags() {
        const QList<Block> blocks = SplitBlocks(mVersionHistory::GetVersionHistory());
        QHash<QString, int> tags;
        // Maps the full line, tag included, to the index of each block it occurs in. A line
        // repeated within one block would store the same index twice.
        QHash<QString, QList<int>> blocksOfLine;
        int lines = 0;
        for (int i = 0; i < blocks.size(); ++i) {
            for (const QString& entry : blocks[i].entries) {
                ++lines;
                const QString tag = entry.left(5);
                // The tag is compared with its colon and blank, so "ADD:text" without the blank is
                // refused.
                QVERIFY2(QStringList({"ADD: ", "MOD: ", "FIX: ", "REM: "}).contains(tag), qPrintable(entry));
                // Asks for text after the tag and no blanks at either end, so a line holding only
                // a tag fails.
                QVERIFY2(entry.size() > 5 && entry.trimmed() == entry, qPrintable(entry));
                ++tags[tag];
                blocksOfLine[entry].append(i);
            }
        }
        // The four tag counts below add up to this total: 106 + 76 + 54 + 2 = 238. A new entry
        // changes both the total and its tag's count.
        QCOMPARE(lines, 238);
        QCOMPARE(tags.value("ADD: "), 106);
        QCOMPARE(tags.value("MOD: "), 76);
        QCOMPARE(tags.value("FIX: "), 54);
        QCOMPARE(tags.value("REM: "), 2);

        // One correction is listed in two blocks; no other line repeats.
        QStringList repeated;
        // A hash has no fixed order, which does no harm here because exactly one line may end up
        // in the list.
        for (auto it = blocksOfLine.cbegin(); it != blocksOfLine.cend(); ++it)
            if (it.value().size() > 1) repeated.append(it.key());
        // Has to come before first(), which needs a list that is not empty.
        QCOMPARE(repeated.size(), 1);
        QVERIFY(repeated.first().startsWith(QStringLiteral("FIX: ")));
        const QList<int> where = blocksOfLine.value(repeated.first());
        QCOMPARE(where.size(), 2);
        // Two different indexes prove that the line stands in two blocks and not twice in one.
        QVERIFY(where[0] != where[1]);
    }

    void filterNotesVerbatim() {
        // Each element is one whole line of the notes; adjacent literals are joined by the
        // compiler and QString() stands for an empty line. The comparison is letter for letter,
        // with spelling, punctuation and trailing blanks, so a change to the notes has to be made
        // here too.
        const QStringList expected = {
            QStringLiteral("Export filter notes"),
            QString(),
            QStringLiteral("ATDI Station2:"),
            QStringLiteral(
                "Exports to the ATDI Station2 tables in Access or SQL Server databases. "
                "Assignment status, record type and some advanced parameters are not exported. "
                "If the option to not clear the table is selected, then records will be updated where "
                "possible. "
                "Failures can occur due to primary key issues (see error reports). "
                "n.b. The Access database format requires a 32 bit version of ODBC driver and "
                "SQL Server requires an install of the SQL Server client (see below and help menu)."),
            QString(),
            QStringLiteral("GE84PLN:"),
            QStringLiteral("Exports to the GE84PLN test tables to allow evaluation of new assignments. The "
                           "test tables are emptied prior to export. "
                           "Assignments must be 'International' with status 'Temporary' and "
                           "will be exported as GE84 notices for addition in Part A. Assignments have a "
                           "dummy terrakey indexed from 990000000."
                           "n.b. The Access database format requires a 32 bit version of ODBC driver (see "
                           "below and help menu)."),
            QString(),
            QStringLiteral("LEGBAC:"),
            QStringLiteral(
                "Exports to the LEGBAC ASCII format (BAC 032_Rev). for teh purposes of supporting the CAA. "
                "Station names have special charaters removed, and dates are set today if blank. "
                "Much of the administrative data is not set as it has an international focus."),
            QString(),
            QStringLiteral("TechReg:"),
            QStringLiteral("Exports to the TechReg tables in Access format. "
                           "The export adds new records where there is no UUID match, otherwise it updates. "
                           "Failures can occur due to primary key issues (see error reports)."
                           "n.b. The Access database format requires a 32 bit version of ODBC driver (see "
                           "below and help menu)."),
            QString(),
            QStringLiteral("T01:"),
            QStringLiteral("Exports to T01 eNotice format for publishing or recording in GE84. "
                           "Suppressions and modifications currently need manual editing to insert the "
                           "target characteristics."),
            QString(),
            QStringLiteral("Import filter notes"),
            QString(),
            QStringLiteral("ATDI Station2:"),
            QStringLiteral(
                "Imports from the ATDI Station2 tables in Access or SQL Server databases. Coordinates in the "
                "table must be '4DEC'. "
                "Assignment status and record type are not determined."
                "n.b. The Access database format requires a 32 bit version of ODBC driver and "
                "SQL Server requires an install of the SQL Server client (see below and help menu)."),
            QString(),
            QStringLiteral("EBU LEGBAC BC binary format:"),
            QStringLiteral("Imports from the format and treats station as mixed unless the model power and "
                           "total erp differ, in which case they are treated as horizontally polarised. "
                           "This format is really intended as an export only."),
            QString(),
            QStringLiteral("LS Telcom CHIRplus_BC ASCII format:"),
            QStringLiteral(
                "Imports from the format and takes in-use rather than not coordination data. "
                "Antenna radiation patterns must be exported as ASCII files using the generic format not the "
                "broadcast formats and should be stored in the same folder or in the sub-directory called "
                "'Antennas', 'Patterns' or 'Antenna Patterns'. "
                "Only the loss pattern is used and the other parameters like gain and polarisation are "
                "ignored, and is stored in 10 degree intervals using the azimuthal orientation. "
                "The pattern filename is stored and used to export to ATDI Station2 to allow the tool to "
                "read the patterns directly (the patterns must be stored in a folder it can access). "),
            QString(),
            QStringLiteral("ITU BRIFIC:"),
            QStringLiteral("BRIFIC imports supported for VHF/UHF only. "
                           "n.b. The Access database format requires a 32 bit version of ODBC driver "
                           "or the new ITU database format requires a 32 bit version of SQLite ODBC driver "
                           "(see below and help menu)."),
            QString(),
            QStringLiteral("Wiesbaden DAB:"),
            QStringLiteral(
                "Imports from the format using the non-standard 'NGR' field for position if it exists."),
            QString(),
            QStringLiteral("Vertex file format:"),
            QStringLiteral(
                "ASCII file containing a list of vertices of the form Longitude, Latitude<CR><LF> which are "
                "used to exclude assignments on the basis of distance. "
                "If many vertices are specified the import process is slowed. "
                "The first line can contain a country code, which will be used to exclude assignments."),
            QString(),
            QStringLiteral("Database drivers:"),
            QStringLiteral(
                "The Microsoft Access database driver is required for several import and export formats. "
                "Often these drivers are already installed, especially with Microsoft Office, but this "
                "application requires 32 bit drivers, which are not installed with 64 bit versions of "
                "office. "
                "Where this is the case, or in the absence of Microsoft Office, please install the 32 bit "
                "version of the Microsoft Access runtime (Access 2010 runtime is recommended). "
                "The Microsoft SQL server driver is installed with SQL Express, but if this is absent, "
                "please download and install (SQL 2008 driver is recommended). "
                "The SQLite driver installed must be a 32 bit version. For links to appropriate drivers, "
                "please see the help menu."),
        };
        const QString notes = mVersionHistory::GetFilterNotes();
        // Unlike the history, the notes end without a line end; one there would add an empty last
        // line to the split below.
        QVERIFY(!notes.endsWith(CrLf));
        const QStringList lines = notes.split(CrLf);
        // Checked before the loop, which indexes both lists with the same number.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(lines[i], expected[i]);
    }

    void wholeText() {
        const QString text = mVersionHistory::GetVersionHistoryText();
        QCOMPARE(text, mVersionHistory::GetVersionHistory() + mVersionHistory::GetFilterNotes());
        QVERIFY(text.startsWith(QStringLiteral("Version 1.05 Build 507 (25-06-17)") + CrLf));
        // The last block, an empty line, then the notes.
        const QString history = mVersionHistory::GetVersionHistory();
        // Starts at the four characters that close the history, so this shows that exactly one
        // empty line separates the last block from the notes, with no further separator added when
        // the two are joined.
        QVERIFY(text.mid(history.size() - 4)
                    .startsWith(CrLf + CrLf + QStringLiteral("Export filter notes") + CrLf));
        QVERIFY(text.endsWith(QStringLiteral("please see the help menu.")));
    }

    void showReplacesPaneText() {
        QPlainTextEdit pane;
        // Old text is put in first so that the comparison also proves it is gone. Two calls in a
        // row must leave the history there once, which appending would not.
        pane.setPlainText(QStringLiteral("Nearest site report\nline 2"));
        mVersionHistory::ShowVersionHistory(false, &pane);
        mVersionHistory::ShowVersionHistory(true, &pane);
        // The pane returns its lines divided by LF, whereas the source text uses CR LF, so both
        // are split into lists before they are compared.
        const QStringList shown = pane.toPlainText().split(QLatin1Char('\n'));
        const QStringList expected = mVersionHistory::GetVersionHistoryText().split(CrLf);
        QCOMPARE(shown, expected);

        QStringList calls;
        mVersionHistory::ShowVersionHistory(true, [&calls](const QString& text) { calls.append(text); });
        // A list with one element proves that the callback ran exactly once and got the whole text
        // in one piece, with CR LF kept.
        QCOMPARE(calls, QStringList{mVersionHistory::GetVersionHistoryText()});
    }
};

// The pane in the last test is a widget, so a full QApplication is needed.
QTEST_MAIN(TestVersionHistory)
#include "tst_versionhistory.moc"
