/*
 * Puts one date text into both date fields of a single station and sends that station through four
 * exports in turn: eNotice, GE84PLN, LEGBAC and TVD1. After each export the test reads the result
 * back from disk, compares the date in that format's own notation, and compares the warnings
 * collected since the export before. The station and the recorded errors are shared by all four
 * steps, so the errors are emptied after each one and the change of frequency for TVD1 comes last.
 */
#include "../../platform/tst_dbfixture.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mGe84PlnExport.h"
#include "adapters/files/mChesterFiles.h"
#include "adapters/files/mENoticeFiles.h"
#include "adapters/files/mLegbacFiles.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

// A record's entry and in-use dates as the exchange exports write them: a
// stored date is read alike under every locale, and a stored text that is no
// date is named in a warning on the record.
class TestExportDates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void datesWritten_data();
    void datesWritten();

private:
    // Shared by all data rows; the output files have fixed names, so each row writes over those of
    // the row before.
    QTemporaryDir m_Dir;
    // Holds the collection for one data row. init() makes a new one each time, so there is a
    // single station to export.
    std::unique_ptr<cBCStations> m_Stations;
};

void TestExportDates::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void TestExportDates::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void TestExportDates::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

void TestExportDates::datesWritten_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("date"); // invalid: none written
    QTest::addColumn<bool>("named");
    const QDate none;
    const QDate feb1(1997, 2, 1);
    const QDate christmas(2004, 12, 25);
    // The whole table is repeated for each locale with the same expected values. Under the US
    // locale this shows that 01/02/1997 stays 1 February and does not turn into 2 January.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Starts a row and fills its locale column, leaving three values for the caller to stream.
        // The locale name in the title keeps the titles distinct, as in "de_DE: ISO". The explicit
        // reference return type is needed because the caller goes on writing into the same row.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", qPrintable(locale.name()), name) << locale;
        };
        row("DD/MM/YYYY") << "01/02/1997" << feb1 << false;
        // The forms a CEPT and a CHIRplus file give.
        row("day, month's short name, year") << "1 Feb 1997" << feb1 << false;
        row("in-use date of CHIRplus") << "25 Dec 2004" << christmas << false;
        row("month's name in capitals") << "25 DEC 2004" << christmas << false;
        row("month's full name") << "1 February 1997" << feb1 << false;
        row("weekday and month's full name") << "Saturday, 1 February 1997" << feb1 << false;
        row("ISO") << "2004-12-25" << christmas << false;
        row("dots, day first") << "01.02.1997" << feb1 << false;
        row("blanks around") << " 1 Feb 1997 " << feb1 << false;
        // Empty and blank texts count as no date given: nothing is written for them, and no
        // warning names them either.
        row("empty") << "" << none << false;
        row("blanks") << "  " << none << false;
        row("words") << "soon" << none << true;
        row("no such day") << "31/02/1997" << none << true;
        row("two-digit year") << "01/02/97" << none << true;
        // Month names are read in English only, so this text is refused even in the rows that run
        // under the German locale.
        row("month's name in German") << "1 Februar 1997" << none << true;
    }
}

void TestExportDates::datesWritten() {
    QFETCH(QLocale, locale);
    QFETCH(QString, stored);
    QFETCH(QDate, date);
    QFETCH(bool, named);
    TestSupport::LocaleGuard guard(locale);
    RecordingMainServices services;
    ScriptedUserInterface ui;

    // Qualifies for every export below.
    auto s = std::make_shared<cBCStation>();
    s->setSiteName(QStringLiteral("Hilltop"));
    s->setFrequency(98.1);
    s->setRecordType(srtInternational);
    s->setAssignmentStatus(basTemporary);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(10);
    s->setTotalERP(10);
    s->setEntryDate(stored);
    s->setInUseDate(stored);
    m_Stations->Add(s, NextStationKey());
    // The id comes from the key, so it can be read only after the station has been added under
    // one.
    const int id = s->GetIDFromKey();

    // The warnings each export gives, one per date it writes.
    const auto warnings = [&](QStringList fields, const QString& outcome = QStringLiteral("left out")) {
        QStringList lines;
        if (named)
            for (const QString& field : fields)
                lines << IMainServices::RecordMessageText(
                    id, field + QStringLiteral(" '") + stored + QStringLiteral("' is not a date, ") + outcome,
                    QStringLiteral("Hilltop"), s->Frequency());
        return lines;
    };
    const QStringList both{QStringLiteral("Entry date"), QStringLiteral("In-use date")};
    // Hands over the errors recorded so far and leaves an empty list, so each comparison sees only
    // the warnings of the export just run.
    const auto takeErrors = [&] { return std::exchange(services.Errors, {}); };

    // eNotice: a key line for each date, none without a date.
    const QString notice = m_Dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(mENoticeFiles::WriteENoticeFile(notice, QStringLiteral("G"), QStringLiteral("a@b.c"),
                                            QDateTime(QDate(2021, 3, 4), QTime(12, 0))));
    const QString text = QString::fromLatin1(TestSupport::ReadBytes(notice));
    const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
    // An invalid date gives an empty iso text, so these two lines then look for a key with nothing
    // after it. The two checks below them make sure that the key itself is missing as well.
    QCOMPARE(text.contains(QStringLiteral("t_d_adm_ntc = ") + iso + QStringLiteral("\r\n")), date.isValid());
    QCOMPARE(text.contains(QStringLiteral("t_d_inuse = ") + iso + QStringLiteral("\r\n")), date.isValid());
    QCOMPARE(text.contains(QStringLiteral("t_d_adm_ntc")), date.isValid());
    QCOMPARE(text.contains(QStringLiteral("t_d_inuse")), date.isValid());
    QCOMPARE(takeErrors(), warnings(both));

    // GE84PLN: "DD-MM-YYYY", Null without a date.
    const QString database = m_Dir.filePath(QStringLiteral("ge84pln.mdb"));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("ge84pln/ge84pln.sql"), database), QString());
    QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(database));
    // A count of 1 shows that the station qualified, so there is a row for the query below.
    QCOMPARE(services.Status, QStringLiteral("Exported 1 record(s) to database"));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT d_adm_ntc, d_inuse FROM test_fmtv_terra", -1, &stmt, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    // Turns a database Null into a null QString, which compares equal to the empty text that an
    // invalid date formats to.
    const auto column = [&](int c) {
        return sqlite3_column_type(stmt, c) == SQLITE_NULL
                   ? QString()
                   : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    };
    const QString hyphens = date.toString(QStringLiteral("dd-MM-yyyy"));
    // Both texts are copied before the statement is finalized, because SQLite's column pointers do
    // not outlive it. The comparisons wait until the database is closed, since a failing QCOMPARE
    // leaves the function at once.
    const QString adm = column(0), inUse = column(1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QCOMPARE(adm, hyphens);
    QCOMPARE(inUse, hyphens);
    QCOMPARE(takeErrors(), warnings(both));

    // LEGBAC: the entry date in columns 9-14, the day of the export without one.
    const QString legbac = m_Dir.filePath(QStringLiteral("out.asc"));
    QVERIFY(mLegbacFiles::WriteLegbacFile(legbac, QDate(2024, 5, 14)));
    // mid() counts from 0, so offset 8 is column 9. 1 February 1997 is written as 010297, and
    // without a date the export day passed in above gives 140524.
    QCOMPARE(TestSupport::ReadBytes(legbac).mid(8, 6),
             date.isValid() ? date.toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("140524"));
    // This format writes one date only, so a bad text gives a single warning, and its wording says
    // that a substitute was written.
    QCOMPARE(takeErrors(),
             warnings({QStringLiteral("Entry date")}, QStringLiteral("the date of the export written")));

    // TVD1 (a television format): the in-use date in columns 28-35, blanks
    // without one.
    s->setFrequency(474);
    const QString tvd = m_Dir.filePath(QStringLiteral("out.tvd"));
    QVERIFY(mChesterFiles::ExportChester97File(tvd, false));
    // Offset 27 is column 28. 25 December 2004 reads 25122004, and a missing date keeps its eight
    // columns as blanks so that later columns do not shift.
    QCOMPARE(TestSupport::ReadBytes(tvd).mid(27, 8),
             date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")).toLatin1() : QByteArray(8, ' '));
    QCOMPARE(takeErrors(), warnings({QStringLiteral("In-use date")}));
}

QTEST_MAIN(TestExportDates)
#include "tst_exportdates.moc"
