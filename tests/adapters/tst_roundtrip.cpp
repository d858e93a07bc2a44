/*
 * Drives the import and export adapters through the station list they share with the tests,
 * m_Stations. matrix crosses eight formats with eight kinds of record: MakeRecord builds the
 * record, Write and Read pick the adapter, and Compare judges the result by what TraitsOf says the
 * format can hold. LeftOutBecause names the pairs where the export must refuse the record instead.
 * The other tests take single formats and edge cases, using direct SQLite queries, patched bytes
 * or Python scripts where the adapters alone could hide an error. The list is made anew before
 * each test and again between writing and reading, so that what is counted came from the file.
 */
#include "../platform/tst_dbfixture.h"
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "ScriptedUserInterface.h"
#include "TestSupport.h"
#include "adapters/databases/mAtdiDatabase.h"
#include "adapters/databases/mGe84PlnExport.h"
#include "adapters/databases/mTechRegDatabase.h"
#include "adapters/files/mChesterFiles.h"
#include "adapters/files/mCsvExport.h"
#include "adapters/files/mENoticeFiles.h"
#include "adapters/files/mEbuFiles.h"
#include "adapters/files/mEwxExport.h"
#include "adapters/files/mKmlExport.h"
#include "adapters/files/mLegbacFiles.h"
#include "adapters/files/mStatListFiles.h"
#include "controls/antenna_plot/AntennaPlot.h"
#include "controls/antenna_plot/mPatternFiles.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"

#include <QtEndian>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sqlite3.h>

// Every format the system both writes and reads: a record is written, read
// back into an empty list and compared field by field. An unset value stays
// unset, a set value comes back within the format's precision, and a record
// the format cannot hold is left out with a warning naming the field. The
// exports that nothing reads back are read by independent readers.
namespace {

// The accented letter is one byte in Windows-1252 and two in UTF-8, so a format that mixes up its
// encodings fails the site name comparison.
const QString kSiteName = QStringLiteral("Lyon Fourvi\u00e8re");

// matrix_data runs from the first to the last value, so a new format belongs between them or needs
// the loop changed. It also needs its case in TraitsOf, Write and Read.
enum Format { fStationFile, fEbuBinary, fLegbac, fENotice, fAtdi, fTechReg, fChester, fStatList };

// What a format keeps of a record.
struct Traits {
    // TraitsOf fills the struct by position. A new field in the middle would shift the flags after
    // it, and the compiler accepts one bool for another.
    const char* Name;
    double Frequency;      // MHz; each format holds its own band
    double Position;       // degrees
    double Height;         // metres
    bool UnsetHeights;     // an unset height comes back unset
    bool UnsetAltitude;    // an unset site altitude comes back unset
    bool Components;       // ERPH and ERPV are kept apart from the total
    bool EffectiveHeights; // the 36 effective heights are kept
    bool PartialHeights;   // some of them unset, the others kept
    bool Patterns;         // the horizontal pattern is kept
};

// Stat List, EBU binary and ATDI hold one total power, one pattern and
// integral heights; unset heights become 0 in the EBU binary file, while
// Stat List keeps the record's own unset value. TechReg reads a Null site
// height as 0 and keeps one radiation set. Positions go to the second
// (LEGBAC, eNotice, Chester 97, TechReg) or to single precision (EBU
// binary, Stat List, ATDI).
Traits TraitsOf(Format format) {
    switch (format) {
    case fStationFile:
        return {"station file", 98.1, 1e-9, 1e-9, true, true, true, true, false, true};
    case fEbuBinary:
        // A float near 180 has steps of about 1.5e-5 degrees, so 1e-4 leaves room for the
        // conversions. The 0.5 for heights is the most that rounding to whole metres can change.
        return {"EBU binary", 98.1, 1e-4, 0.5, false, false, false, false, false, true};
    case fLegbac:
        // One second is 1/3600 or about 2.8e-4 degrees. Rounding to the nearest second is
        // therefore off by at most 1.4e-4, just inside this tolerance.
        return {"LEGBAC", 98.1, 1.5e-4, 0.5, true, true, true, true, true, true};
    case fENotice:
        return {"eNotice", 98.1, 1.5e-4, 1e-9, true, true, true, true, true, true};
    case fAtdi:
        return {"ATDI", 98.1, 1e-4, 0.5, true, true, false, true, false, true};
    case fTechReg:
        return {"TechReg", 98.1, 1.5e-4, 1e-9, true, false, true, false, false, true};
    case fChester:
        // Chester 97 is tried with a UHF television frequency, the other formats with an FM one.
        // MakeRecord chooses the bandwidth to match.
        return {"Chester 97", 474, 1.5e-4, 0.5, true, true, true, true, true, true};
    case fStatList:
        return {"Stat List", 98.1, 1e-4, 0.5, true, true, false, true, true, true};
    }
    // Reached only for a value outside the enum. Name is then null and each flag false.
    return {};
}

// Each case starts from the ordinary record and changes just what its name says, so a failing row
// points at one property.
enum Case {
    cOrdinary,
    cUnsetPosition,
    cUnsetHeights,
    cPartialHeights,
    cDecimalHeights,
    cExtreme,
    cMixedPatterns,
    cNoErp
};
// Indexed by Case, so the order must follow the enum. The names appear in the row titles of
// matrix.
const char* const kCaseNames[] = {
    "ordinary",        "unset position", "unset heights",  "partial effective heights",
    "decimal heights", "extreme values", "mixed patterns", "no ERP"};

// UnsetValue is -9999 and below any real value stored here, so one comparison is enough.
// Not-a-number also counts as unset, because the comparison is false for it.
bool Known(double value) {
    return value > UnsetValue;
}

std::shared_ptr<cBCStation> MakeRecord(Case which, double frequency) {
    auto s = std::make_shared<cBCStation>();
    s->setSelected(true);
    s->setSiteName(kSiteName);
    s->setStationName(kSiteName);
    s->setCountry(QStringLiteral("F"));
    s->setAdministration(QStringLiteral("F"));
    s->setRecordType(srtLicensed);
    s->setAssignmentStatus(basPublished);
    s->setFrequency(frequency);
    // Frequencies above 108 MHz get the 8 MHz of a television channel, the others the 300 kHz of
    // FM.
    s->setBandwidth(frequency > 108 ? 8000 : 300);
    // Both positions are whole seconds: 45.7625 is 45 degrees 45 minutes 45 seconds, and 4.8225 is
    // 4 degrees 49 minutes 21 seconds. Formats that keep seconds therefore lose nothing here.
    s->setLatitude(45.7625);
    s->setLongitude(4.8225);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(3);
    s->setAntennaHeight(50);
    s->setSiteAltitude(300);
    // Each bearing gets its own height, 200 to 235 m, so values that come back shifted by one
    // bearing are noticed.
    for (int i = 0; i < 36; ++i)
        s->setEffHgt(i, 200 + i);
    switch (which) {
    case cOrdinary:
        break;
    case cUnsetPosition:
        s->setLatitude(UnsetValue);
        s->setLongitude(UnsetValue);
        break;
    case cUnsetHeights:
        s->setAntennaHeight(UnsetValue);
        s->setSiteAltitude(UnsetValue);
        for (int i = 0; i < 36; ++i)
            s->setEffHgt(i, UnsetValue);
        // The stored maximum is unset along with the 36 heights, so that no earlier maximum stays
        // behind for a record without heights.
        s->setEffHgtMax(UnsetValue);
        break;
    case cPartialHeights:
        // Unsets the odd bearings and keeps 200, 202 and so on up to 234, so set and unset values
        // alternate all the way round.
        for (int i = 1; i < 36; i += 2)
            s->setEffHgt(i, UnsetValue);
        break;
    case cDecimalHeights:
        // Decimals that formats with whole metres have to round: 37.5 lies exactly between two of
        // them, so the tolerance of 0.5 is used in full.
        s->setAntennaHeight(37.5);
        s->setSiteAltitude(123.45);
        break;
    case cExtreme:
        // Southern latitude, three digits of longitude and high values test signs and column
        // widths together. Both angles are whole minutes, so the resolution of the format does not
        // matter.
        s->setLatitude(-89.5);
        s->setLongitude(179.75);
        s->setSiteAltitude(4807);
        s->setAntennaHeight(300);
        s->setERPH(30);
        break;
    case cMixedPatterns:
        s->setPolarisation(bcpMixed);
        s->setERPV(1);
        // The pattern repeats the losses 0 to 9 dB, and both components get the same one. A format
        // with a single pattern can therefore still return the right maximum for each bearing.
        for (int i = 0; i < 36; ++i) {
            s->setHRPH(i, i % 10);
            s->setHRPV(i, i % 10);
        }
        break;
    case cNoErp:
        s->setERPH(UnsetValue);
        break;
    }
    // Must follow the switch, because the cases change the heights the maximum is computed from.
    // Compare later uses this maximum for the station file.
    s->ComputeEffHgtMax();
    return s;
}

// The record is left out with a warning naming the field.
QString LeftOutBecause(Format format, Case which) {
    // An empty answer means that the record has to come through. The texts are the start of the
    // warning, and matrix adds the common ending.
    if (which == cUnsetPosition && format == fStatList) return QStringLiteral("Position not set");
    if (which == cUnsetPosition && format == fChester)
        return QStringLiteral("The record contains a geographic coordinate \"\" which is invalid");
    // The station file, eNotice and ATDI accept a record without power, and Compare then expects
    // the total to come back unset. TechReg has no such row in the matrix.
    if (which == cNoErp) {
        if (format == fChester) return QStringLiteral("Horizontal and vertical ERP not set");
        if (format == fStatList || format == fEbuBinary || format == fLegbac)
            return QStringLiteral("ERP not set");
    }
    return QString();
}

// Returns the error text, or an empty string on success, so a caller can compare the result with
// QString(). One call may hold several statements, as SQLite runs them in turn.
QString Exec(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            result = QString::fromUtf8(error);
        // The message belongs to SQLite and has been copied into the result by now. Freeing a null
        // pointer does nothing, so the success path needs no branch.
        sqlite3_free(error);
    } else {
        result = QStringLiteral("cannot open ") + path;
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    // Closing null has no effect.
    sqlite3_close(db);
    return result;
}

// The first row of a query; Null as an invalid value.
QVariantList Row(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    QVariantList row;
    // The chain stops at the first step that fails, and the list stays empty. No message comes
    // back, so callers check the size or use value(), which tolerates a missing column.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            // Null needs its own branch because SQLite would deliver it as 0.0 when asked for a
            // number. The GE84PLN test depends on telling the two apart.
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_TEXT:
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                break;
            default:
                // Integers come back as doubles as well, and the callers convert them with toInt.
                row << sqlite3_column_double(stmt, c);
            }
        }
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // open statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

// Runs python3 with the script and arguments; its standard output as JSON.
QJsonDocument Python(const QString& script, const QStringList& arguments, QString* problem) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The callers compare this exact text to skip the test instead of failing it, so the wording
    // must stay the same in each place.
    if (python.isEmpty()) {
        *problem = QStringLiteral("python3 is not installed");
        return {};
    }
    QProcess process;
    // With -c the script itself takes no file, and the arguments after it arrive from sys.argv[1]
    // on.
    process.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    // A result is wanted within 30 seconds and with exit code 0. A Python exception ends with
    // another code, and its traceback becomes the problem text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *problem = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // Output that is not JSON gives a null document, so the caller sees an empty array or object
    // and its comparisons fail.
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

} // namespace

class tst_RoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matrix_data();
    void matrix();

    void atdiRowWithoutPositionKeepsTheRowsAfterIt();
    void atdiOverflowNamesItsStep_data();
    void atdiOverflowNamesItsStep();
    void connectionNotOpenIsAFailure_data();
    void connectionNotOpenIsAFailure();
    void ge84PlnPositionColumns_data();
    void ge84PlnPositionColumns();
    void statListRadiansOfUnsetReadUnset();
    void chesterBlankEffectiveHeightStaysUnset();
    void legbacHeightTooWideEvenWhole();
    void techRegSiteWithoutCommissioningRow();
    void techRegExportAddsTheCommissioningRow();

    void exportsReadByIndependentReaders_data();
    void exportsReadByIndependentReaders();

    void fullRangeSpvAngles();

private:
    bool Write(Format format, const QString& path);
    bool Read(Format format, const QString& path);
    QString TechRegDatabase();
    void Compare(Format format, Case which, const cBCStation& original, const cBCStation& read);

    // Holds all files that the tests write and is removed with the test object.
    QTemporaryDir m_Dir;
    std::unique_ptr<cBCStations> m_Stations;
    // Numbers the file names. Qt Test uses one object for all slots and rows, so the count goes on
    // and no row finds the database or file of an earlier one.
    int m_Files = 0;
};

void tst_RoundTrip::initTestCase() {
    TestSupport::InitTestEnvironment();
    QVERIFY(m_Dir.isValid());
}

void tst_RoundTrip::init() {
    TestSupport::ResetGlobals();
    m_Stations = TestSupport::NumberedStations();
}

void tst_RoundTrip::cleanup() {
    TestSupport::ResetGlobals();
    m_Stations.reset();
}

QString tst_RoundTrip::TechRegDatabase() {
    // Each call builds a new SQLite file from the schema, whatever its extension says. Rows added
    // by one test are therefore not there for the next.
    const QString path = m_Dir.filePath(QStringLiteral("techreg%1.accdb").arg(++m_Files));
    const QString error = DbFixture::MakeSQLiteFile(QStringLiteral("techreg/schema.sql"), path);
    // An empty path tells the caller that the database could not be made.
    return error.isEmpty() ? path : QString();
}

bool tst_RoundTrip::Write(Format format, const QString& path) {
    switch (format) {
    case fStationFile:
        // Zero or more counts as success and a negative result as failure. Read treats
        // LoadStations the same way.
        return m_Stations->SaveStations(path) >= 0;
    case fEbuBinary:
        return mEbuFiles::ExportEbuBinaryFile(path);
    case fLegbac:
        // The date is fixed, here and in the other formats that take one, so the content of the
        // file does not depend on the day of the run.
        return mLegbacFiles::WriteLegbacFile(path, QDate(2024, 5, 6));
    case fENotice:
        return mENoticeFiles::WriteENoticeFile(path, QStringLiteral("F"), QStringLiteral("a@b.fr"),
                                               QDateTime(QDate(2024, 5, 6), QTime(12, 0)));
    case fAtdi:
        // The export fills an existing table, so the database is created at the path first.
        // TechReg needs the same, but there matrix has already made the file through
        // TechRegDatabase.
        return DbFixture::MakeSQLiteFile(QStringLiteral("atdi/station2.sql"), path).isEmpty() &&
               mAtdiDatabase::ExportAtdiDatabase(path, true);
    case fTechReg:
        return mTechRegDatabase::ExportTechRegDatabase(path);
    case fChester:
        return mChesterFiles::ExportChester97File(path, false);
    case fStatList:
        return mStatListFiles::WriteStatListFile(path, QString(), QDate(2024, 5, 6));
    }
    return false;
}

bool tst_RoundTrip::Read(Format format, const QString& path) {
    switch (format) {
    case fStationFile:
        return m_Stations->LoadStations(path, false) >= 0;
    case fEbuBinary:
        return mEbuFiles::ImportEbuBinaryFile(path);
    case fLegbac:
        return mLegbacFiles::ImportLegbacFile(path);
    case fENotice:
        return mENoticeFiles::ImportENoticeFile(path);
    case fAtdi:
        return mAtdiDatabase::ImportAtdiDatabase(path);
    case fTechReg:
        // The import takes only a band and one radiation set. 98.1 MHz lies within 87.5 to 108,
        // and the tests write the Annex 4 columns.
        return mTechRegDatabase::ImportTechRegDatabase(path, 87.5, 108, QStringLiteral("An4"), false);
    case fChester:
        return mChesterFiles::ImportChester97File(path, false);
    case fStatList:
        return mStatListFiles::ImportStatListFile(path, false);
    }
    return false;
}

void tst_RoundTrip::matrix_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("which");
    // Eight formats by eight cases would give 64 rows; the three left out below for TechReg make
    // it 61.
    for (int format = fStationFile; format <= fStatList; ++format)
        for (int which = cOrdinary; which <= cNoErp; ++which) {
            // The TechReg position text holds two digits of degrees (UK
            // positions): the extreme longitude has no place there. A
            // TechReg radiation set is taken only whole (antenna height and
            // power): without one the record reads back without radiation,
            // with a warning (the TechReg tests cover the fallback).
            if (format == fTechReg && (which == cExtreme || which == cUnsetHeights || which == cNoErp))
                continue;
            QTest::addRow("%s: %s", TraitsOf(Format(format)).Name, kCaseNames[which]) << format << which;
        }
}

void tst_RoundTrip::matrix() {
    QFETCH(int, format);
    QFETCH(int, which);
    const Traits traits = TraitsOf(Format(format));
    const auto original = MakeRecord(Case(which), traits.Frequency);
    if (format == fENotice) original->setRecordType(srtInternational);
    // Chester 97 reads a blank emission designator as the band's.
    if (format == fChester) original->setEmissionDesignator(QStringLiteral("8M00"));
    // The list shares the original, and an export may change the record it works on, for example
    // by deriving a value. The copy is taken after the adjustments for the format and before the
    // export, so Compare sees what was meant to be written.
    const std::unique_ptr<cBCStation> copy = original->Clone();
    m_Stations->Add(original, NextStationKey());

    // Both recorders have to exist before Write, because the adapters report to them while they
    // run.
    RecordingMainServices services;
    ScriptedUserInterface ui;
    QString path = m_Dir.filePath(QStringLiteral("roundtrip%1").arg(++m_Files));
    if (format == fTechReg) {
        path = TechRegDatabase();
        QVERIFY(!path.isEmpty());
    }
    QVERIFY(Write(Format(format), path));
    const QString reason = LeftOutBecause(Format(format), Case(which));
    if (!reason.isEmpty()) {
        // Exactly one warning must give the reason and name the site. Nothing was written for the
        // record, so the row ends without reading the file back.
        const QStringList warnings = services.Errors.filter(reason + QStringLiteral(", record not exported"));
        QVERIFY2(warnings.size() == 1, qPrintable(services.Errors.join(u'\n')));
        QVERIFY(warnings[0].contains(kSiteName));
        return;
    }
    // ATDI warns that it leaves partial effective heights out.
    const QStringList expected =
        format == fAtdi && which == cPartialHeights
            ? QStringList{services.Errors.value(0)}.filter(QStringLiteral("Effective heights not all set"))
            : QStringList();
    // The wanted list takes its text from the message itself, but only if it holds the known
    // phrase. A different message, or a second one, makes the lists differ.
    QCOMPARE(services.Errors, expected);

    // From here on the list is a new one, so the single record counted below can only come from
    // the file. The recorded errors are not cleared and still include those of the export.
    m_Stations = TestSupport::NumberedStations();
    QVERIFY2(Read(Format(format), path), qPrintable(services.Errors.join(u'\n')));
    // Warnings about the record may come; a failure names its line.
    QVERIFY2(services.Errors.filter(QStringLiteral(" at line ")).isEmpty(),
             qPrintable(services.Errors.join(u'\n')));
    QCOMPARE(m_Stations->Count(), 1);
    Compare(Format(format), Case(which), *copy, m_Stations->Item(1));
}

void tst_RoundTrip::Compare(Format format, Case which, const cBCStation& original, const cBCStation& read) {
    const Traits t = TraitsOf(format);
    // An unset value stays unset where the format can say so; a set one
    // comes back within the tolerance.
    const auto same = [](const char* field, double expected, double actual, double tolerance,
                         bool keepsUnset) {
        // For an unset original the format decides: if it can store "unset", a value that comes
        // back is an error, otherwise whatever comes back is accepted.
        if (!Known(expected)) {
            if (keepsUnset)
                QVERIFY2(!Known(actual),
                         qPrintable(QStringLiteral("%1: %2 for unset").arg(field).arg(actual)));
            return;
        }
        // A set value must come back set. Without that test an unset result would only show up as
        // a large difference.
        QVERIFY2(Known(actual) && std::abs(actual - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1: %2 for %3").arg(field).arg(actual).arg(expected)));
    };
    // Fixed-width formats fill the name with blanks, which do not count as a change.
    QCOMPARE(read.SiteName().trimmed(), kSiteName);
    same("latitude", original.Latitude(), read.Latitude(), t.Position, true);
    // A failed check inside the lambda leaves the lambda only. Asking for the state after a call
    // ends Compare at the first wrong field, instead of burying it under those that follow.
    if (QTest::currentTestFailed()) return;
    same("longitude", original.Longitude(), read.Longitude(), t.Position, true);
    if (QTest::currentTestFailed()) return;
    same("frequency", original.Frequency(), read.Frequency(), 1e-4, true);
    // ATDI rounds the antenna height to 0.1 m and the altitude to whole metres.
    same("antenna height", original.AntennaHeight(), read.AntennaHeight(), t.Height, t.UnsetHeights);
    if (QTest::currentTestFailed()) return;
    same("site altitude", original.SiteAltitude(), read.SiteAltitude(), t.Height, t.UnsetAltitude);
    if (QTest::currentTestFailed()) return;
    // Power is compared to within 0.05 dB, the most that rounding to one decimal can change. An
    // unset total has to stay unset in each format that accepts such a record.
    same("total ERP", original.TotalERP(), read.TotalERP(), 0.05, true);
    if (QTest::currentTestFailed()) return;
    if (t.Components) {
        same("ERPH", original.ERPH(), read.ERPH(), 0.05, true);
        same("ERPV", original.ERPV(), read.ERPV(), 0.05, true);
        if (QTest::currentTestFailed()) return;
    }
    // Partial heights are compared one by one only if the format keeps gaps. The branch after this
    // one is therefore reached by the partial case alone, for the station file and ATDI.
    if (t.EffectiveHeights && (which != cPartialHeights || t.PartialHeights)) {
        for (int i = 0; i < 36; ++i) {
            same("effective height", original.EffHgt(i), read.EffHgt(i), 0.5, t.UnsetHeights);
            if (QTest::currentTestFailed()) return;
        }
    } else if (t.EffectiveHeights && t.UnsetHeights) {
        // ATDI holds all 36 or none; the station file fills an unset
        // bearing with the maximum. Never another value.
        for (int i = 0; i < 36; ++i) {
            const double h = read.EffHgt(i);
            // Three outcomes are allowed: unset, the original height, or the maximum where the
            // original was unset. With 200 to 234 m on the even bearings, an odd one may read as
            // unset or 234, but not as 210.
            QVERIFY2(!Known(h) || std::abs(h - original.EffHgt(i)) <= 0.5 ||
                         (!Known(original.EffHgt(i)) && h == original.EffHgtMax()),
                     qPrintable(QString::number(i)));
        }
    }
    // The mixed case is the one that sets a pattern. For the others there is nothing to compare.
    if (t.Patterns && original.IsDirectional()) {
        QVERIFY(read.IsDirectional());
        for (int i = 0; i < 36; ++i)
            QVERIFY2(std::abs(read.HrpMax(i) - original.HrpMax(i)) <= 0.05, qPrintable(QString::number(i)));
    }
}

// A row without position (as the export writes it) keeps the rows after it.
void tst_RoundTrip::atdiRowWithoutPositionKeepsTheRowsAfterIt() {
    const QString path = m_Dir.filePath(QStringLiteral("rows.db3"));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("atdi/station2.sql"), path), QString());
    // The middle row has Null for both coordinates, for the gain and for the aperture. The rows
    // around it are complete, so a reader that stops or skips at the Null shows in the count.
    QCOMPARE(
        Exec(path, QStringLiteral(
                       "INSERT INTO STATION2 (CALL_SIGN, ADDRESS, Frequency, Bandwidth, TYPE_COORD, COORD_X, "
                       "COORD_Y, NOMINAL_POWER, Gain, Aperture, H_ANTENNA, POLAR) VALUES "
                       "('A', 'First', 98.1, 300, '4DEC', 1.5, 45.5, 1000, 0, 0, 50, 'H'),"
                       "('B', 'Nowhere', 98.2, 300, '4DEC', NULL, NULL, 1000, NULL, NULL, 50, 'H'),"
                       "('C', 'Last', 98.3, 300, '4DEC', 2.5, 46.5, 1000, 0, 0, 50, 'H');")),
        QString());
    RecordingMainServices services;
    QVERIFY(mAtdiDatabase::ImportAtdiDatabase(path));
    QVERIFY2(services.Errors.isEmpty(), qPrintable(services.Errors.join(u'\n')));
    QCOMPARE(m_Stations->Count(), 3);
    const cBCStation& nowhere = m_Stations->Item(2);
    QCOMPARE(nowhere.Latitude(), UnsetValue);
    QCOMPARE(nowhere.Longitude(), UnsetValue);
    // A Null gain stays unset on the station, yet the power is still worked out from the nominal
    // 1000 W, which is 1 kW or 0 dBkW.
    QCOMPARE(nowhere.AntennaGain(), UnsetValue);
    QCOMPARE(nowhere.TotalERP(), 0.0); // 1000 W, no gain
    QCOMPARE(m_Stations->Item(3).Latitude(), 46.5);
}

// The step is the number after "at line" in the message. It ties each overflow to the conversion
// of its own field rather than to the export as a whole.
void tst_RoundTrip::atdiOverflowNamesItsStep_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("step");
    QTest::newRow("latitude") << "latitude" << 840;
    QTest::newRow("longitude") << "longitude" << 850;
    QTest::newRow("nominal power") << "power" << 870;
    QTest::newRow("altitude") << "altitude" << 900;
}

void tst_RoundTrip::atdiOverflowNamesItsStep() {
    QFETCH(QString, field);
    QFETCH(int, step);
    const QString path = m_Dir.filePath(QStringLiteral("overflow%1.db3").arg(++m_Files));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("atdi/station2.sql"), path), QString());
    const auto s = MakeRecord(cOrdinary, 98.1);
    // 1e39 is a valid double but above the largest float, about 3.4e38. It fails only when it is
    // narrowed to single precision.
    if (field == u"latitude") s->setLatitude(1e39);
    if (field == u"longitude") s->setLongitude(1e39);
    // The unit is dBkW, so converting to watts means raising 10 to the power of 100000, which is
    // beyond even a double.
    if (field == u"power") s->setERPH(1e6);
    // 40000 is above 32767, the largest signed 16-bit integer.
    if (field == u"altitude") s->setSiteAltitude(40000);
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    ScriptedUserInterface ui;
    QVERIFY(!mAtdiDatabase::ExportAtdiDatabase(path, true));
    QCOMPARE(services.Errors.size(), 1);
    QVERIFY2(services.Errors[0].contains(QStringLiteral("Overflow")), qPrintable(services.Errors[0]));
    QVERIFY2(services.Errors[0].endsWith(QStringLiteral(" at line ") + QString::number(step)),
             qPrintable(services.Errors[0]));
}

void tst_RoundTrip::connectionNotOpenIsAFailure_data() {
    QTest::addColumn<QString>("adapter");
    QTest::newRow("ATDI import") << "atdi import";
    QTest::newRow("ATDI export") << "atdi export";
}

// A cancelled login leaves the connection closed: a failure, not success.
// (The BRIFIC reader and the GE84PLN export open files, whose connection
// opens or fails with an error.)
void tst_RoundTrip::connectionNotOpenIsAFailure() {
    QFETCH(QString, adapter);
    m_Stations->Add(MakeRecord(cOrdinary, 98.1), NextStationKey());
    RecordingMainServices services;
    ScriptedUserInterface ui; // cancels the password prompt
    // The string names a user but gives no password, so the adapter has to ask. One prompt is
    // expected, from the import as well as from the export.
    const QString source = QStringLiteral("DRIVER=SQLite3;Database=x.db3;UID=planner");
    const bool result = adapter == u"atdi import" ? mAtdiDatabase::ImportAtdiDatabase(source)
                                                  : mAtdiDatabase::ExportAtdiDatabase(source, true);
    QVERIFY(!result);
    QCOMPARE(ui.Prompts.size(), 1);
    // This failure goes to the status text and not to the list of errors, unlike the overflows
    // above.
    QCOMPARE(services.Status, QStringLiteral("Cannot open connection to '") + source + u'\'');
    QVERIFY(services.Errors.isEmpty());
}

void tst_RoundTrip::ge84PlnPositionColumns_data() {
    QTest::addColumn<bool>("placed");
    QTest::newRow("unset position: every position column Null") << false;
    QTest::newRow("set position") << true;
}

void tst_RoundTrip::ge84PlnPositionColumns() {
    QFETCH(bool, placed);
    const QString path = m_Dir.filePath(QStringLiteral("ge84pln%1.mdb").arg(++m_Files));
    QCOMPARE(DbFixture::MakeSQLiteFile(QStringLiteral("ge84pln/ge84pln.sql"), path), QString());
    const auto s = MakeRecord(placed ? cOrdinary : cUnsetPosition, 98.1);
    s->setRecordType(srtInternational);
    s->setAssignmentStatus(basTemporary);
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    ScriptedUserInterface ui;
    QVERIFY(mGe84PlnExport::ExportGe84PlnDatabase(path));
    const QVariantList row =
        Row(path, QStringLiteral("SELECT long_deg, long_ew, long_min, long_sec, lat_deg, "
                                 "lat_ns, lat_min, lat_sec, long_rdn, lat_rdn, long_dec, "
                                 "lat_dec, site_name FROM test_fmtv_terra"));
    // The indexes below run up to 12. A failed query gives an empty list and stops here instead of
    // reading past its end.
    QCOMPARE(row.size(), 13);
    QCOMPARE(row[12].toString(), kSiteName);
    if (!placed) {
        // Columns 0 to 11 hold the position in degrees, minutes and seconds, in radians and in
        // decimals. The site name in column 12 has already shown that the row was written.
        for (int c = 0; c < 12; ++c)
            QVERIFY2(!row[c].isValid(), qPrintable(QString::number(c)));
        return;
    }
    // 4.8225 is 4 degrees and 49.35 minutes, and 0.35 minutes are 21 seconds, east of Greenwich.
    // In the same way 45.7625 gives 45, 45 and 45.
    QCOMPARE(row[0].toInt(), 4);
    QCOMPARE(row[1].toString(), QStringLiteral("E"));
    QCOMPARE(row[2].toInt(), 49);
    QCOMPARE(row[3].toInt(), 21);
    QCOMPARE(row[4].toInt(), 45);
    QCOMPARE(row[6].toInt(), 45);
    QCOMPARE(row[7].toInt(), 45);
    QVERIFY(std::abs(row[10].toDouble() - 4.8225) < 1e-9);
    QVERIFY(std::abs(row[11].toDouble() - 45.7625) < 1e-9);
}

// A file written before unset positions were left out holds the radians of
// -9999: read as unset, not as a place.
void tst_RoundTrip::statListRadiansOfUnsetReadUnset() {
    m_Stations->Add(MakeRecord(cOrdinary, 98.1), NextStationKey());
    RecordingMainServices services;
    const QString path = m_Dir.filePath(QStringLiteral("old.stn"));
    QVERIFY(mStatListFiles::WriteStatListFile(path, QString(), QDate(2024, 5, 6)));
    QByteArray bytes = TestSupport::ReadBytes(path);
    // Two blocks of 160 bytes are expected. The fixed offsets below count from the start of the
    // second one and would hit other fields if the layout changed.
    QCOMPARE(bytes.size(), 320);
    // -9999 degrees are about -174.5 radians, a number that a float holds without trouble, so only
    // the reader can recognise it.
    const float radians = float(mCoordinates::DegToRad(UnsetValue));
    // The position is stored as two little-endian floats of four bytes, one right after the other.
    // Both get the same value, so their order does not matter here.
    qToLittleEndian<float>(radians, bytes.data() + 160 + 21);
    qToLittleEndian<float>(radians, bytes.data() + 160 + 25);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes the buffered bytes out before the import opens the same path.
    file.close();
    m_Stations = TestSupport::NumberedStations();
    QVERIFY(mStatListFiles::ImportStatListFile(path, false));
    QCOMPARE(m_Stations->Count(), 1);
    // Converting the float back gives only roughly -9999, too far off for QCOMPARE. The test
    // passes only if the reader puts the exact UnsetValue in its place.
    QCOMPARE(m_Stations->Item(1).Latitude(), UnsetValue);
    QCOMPARE(m_Stations->Item(1).Longitude(), UnsetValue);
}

// Write, read, write gives the same line: the blank element stays blank.
void tst_RoundTrip::chesterBlankEffectiveHeightStaysUnset() {
    const auto s = MakeRecord(cPartialHeights, 474);
    // A blank designator would be read as the one of the band and written the second time, so the
    // two files would differ for a reason that has nothing to do with heights.
    s->setEmissionDesignator(QStringLiteral("8M00"));
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    const QString first = m_Dir.filePath(QStringLiteral("first.txt"));
    const QString second = m_Dir.filePath(QStringLiteral("second.txt"));
    QVERIFY(mChesterFiles::ExportChester97File(first, false));
    m_Stations = TestSupport::NumberedStations();
    QVERIFY(mChesterFiles::ImportChester97File(first, false));
    // Index 1 is one of the odd bearings that the partial case leaves unset.
    QCOMPARE(m_Stations->Item(1).EffHgt(1), UnsetValue);
    QVERIFY(mChesterFiles::ExportChester97File(second, false));
    // The second export works on the records just read. Comparing the files byte by byte finds any
    // change made on the way, not just a filled gap.
    QCOMPARE(TestSupport::ReadBytes(second), TestSupport::ReadBytes(first));
}

// Whole metres that still do not fit leave the record out with a warning.
void tst_RoundTrip::legbacHeightTooWideEvenWhole() {
    const auto s = MakeRecord(cOrdinary, 98.1);
    s->setAntennaHeight(999.5); // 1000 m: four digits in three columns
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    const QString path = m_Dir.filePath(QStringLiteral("wide.txt"));
    // Leaving a record out is not a failure of the export: it still reports success, and only the
    // warning shows that the record is not in the file.
    QVERIFY(mLegbacFiles::WriteLegbacFile(path, QDate(2024, 5, 6)));
    QCOMPARE(services.Errors.filter(QStringLiteral("Antenna height 1000 is too wide for 3 column(s)")).size(),
             1);
}

// A licensed site not yet commissioned is read without the in-use values,
// and the rows after it are read on.
void tst_RoundTrip::techRegSiteWithoutCommissioningRow() {
    const QString path = TechRegDatabase();
    QVERIFY(!path.isEmpty());
    // Both sites are complete in the site table, but only Running has a row in Commissioning.
    // Licensed comes first, so a reader that stops at the missing row would lose Running too.
    QCOMPARE(
        Exec(path,
             QStringLiteral(
                 "INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR, [Lat/Long], "
                 "[An4 Ae Ht], [An4 Pol], [An4 ERP Tot], [An4 ERP HP or MF]) VALUES "
                 "('Licensed', 'Hill', 'Hill', 98.1, 'TQ3080', '00W06 21 51N30 42', 50, 'HP only', 2, 2),"
                 "('Running', 'Vale', 'Vale', 98.5, 'TQ3181', '00W06 21 51N30 42', 50, 'HP only', 2, 2);"
                 "INSERT INTO Commissioning (Station, Area, Site, Frequency, NGR, [In-Use ERP Total], "
                 "[Date of Commissioning]) VALUES ('Running', 'Vale', 'Vale', 98.5, 'TQ3181', 2, "
                 "'2020-01-02');")),
        QString());
    RecordingMainServices services;
    ScriptedUserInterface ui;
    QVERIFY(mTechRegDatabase::ImportTechRegDatabase(path, 87.5, 108, QStringLiteral("An4"), false));
    QVERIFY2(services.Errors.isEmpty(), qPrintable(services.Errors.join(u'\n')));
    QCOMPARE(m_Stations->Count(), 2);
    const cBCStation& licensed = m_Stations->Item(1);
    QCOMPARE(licensed.StationName(), QStringLiteral("Licensed"));
    QCOMPARE(licensed.Operational(), 0);
    QCOMPARE(licensed.InUseDate(), QString());
    // The table holds kilowatts and the station dBkW: 2 kW are about 3.01 dBkW.
    QVERIFY(std::abs(licensed.ERPH() - 10 * std::log10(2.0)) < 1e-9);
    QCOMPARE(m_Stations->Item(2).Operational(), 1);
    // The database holds the date with the year first, and the station gives it with the day
    // first: 2020-01-02 becomes 2 January 2020.
    QCOMPARE(m_Stations->Item(2).InUseDate(), QStringLiteral("02/01/2020"));
}

// The export adds the missing Commissioning row of a matched site row.
void tst_RoundTrip::techRegExportAddsTheCommissioningRow() {
    const QString path = TechRegDatabase();
    QVERIFY(!path.isEmpty());
    // The site row holds just the columns that identify it, and Commissioning starts empty.
    QCOMPARE(Exec(path, QStringLiteral("INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR) "
                                       "VALUES ('Hill', 'Hill', 'Hill', 98.1, 'TQ3080');")),
             QString());
    const auto s = MakeRecord(cOrdinary, 98.1);
    // The names, the frequency and the grid reference repeat those of the inserted row, so that
    // the export finds it.
    s->setSiteName(QStringLiteral("Hill"));
    s->setStationName(QStringLiteral("Hill"));
    s->setGridReference(QStringLiteral("TQ3080"));
    // MakeRecord gives a licensed record. This one has to be in use, with a date, to have
    // something for the Commissioning table.
    s->setRecordType(srtInUse);
    s->setInUseDate(QStringLiteral("03/04/2021"));
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    ScriptedUserInterface ui;
    QVERIFY(mTechRegDatabase::ExportTechRegDatabase(path));
    QVERIFY2(services.Errors.isEmpty(), qPrintable(services.Errors.join(u'\n')));
    QCOMPARE(services.Status, QStringLiteral("Exported 1 record(s) to database"));
    // An aggregate query returns one row even for an empty table. A missing record therefore shows
    // as a count of 0, and the maxima give the values of the single row.
    const QVariantList row = Row(path, QStringLiteral("SELECT COUNT(*), MAX(Station), MAX(Area), MAX(NGR), "
                                                      "MAX([In-Use Ae Ht]) FROM Commissioning"));
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toString(), QStringLiteral("Hill"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("Hill"));
    QCOMPARE(row.value(3).toString(), QStringLiteral("TQ3080"));
    // The antenna height of 50 m set by MakeRecord has to arrive in the in-use column.
    QCOMPARE(row.value(4).toDouble(), 50.0);
}

void tst_RoundTrip::exportsReadByIndependentReaders_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << "csv";
    QTest::newRow("KML") << "kml";
    QTest::newRow("EWX") << "ewx";
}

// Python's CSV and XML readers under a comma-decimal locale: the letters
// outside ASCII as they are; the XML numbers with ".", the total ERP derived
// when never asked for.
void tst_RoundTrip::exportsReadByIndependentReaders() {
    QFETCH(QString, format);
    // Lives to the end of the function, so the export runs with the decimal comma, and each format
    // has to decide for itself whether to follow it.
    TestSupport::LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    const auto s = MakeRecord(cMixedPatterns, 98.1);
    s->setERPV(UnsetValue);
    // The total is unset before the export, so its 3 dBkW can only be worked out from the
    // horizontal power, the one component left.
    s->setTotalERP(UnsetValue); // never derived
    s->setERPH(3);
    m_Stations->Add(s, NextStationKey());
    RecordingMainServices services;
    const QString path = m_Dir.filePath(QStringLiteral("independent.") + format);
    if (format == u"csv") {
        RecordingAssignmentList list(*m_Stations);
        // The comma in the second title must not split the column, as the file is separated by
        // semicolons.
        list.ColumnTitles = {"Site", "ERP, dBkW"};
        list.CellText = [](const cBCStation& station, int column) {
            return column == 0 ? station.SiteName()
                               : mConvert::FormatNumber(station.TotalERP(), u"0.0", true);
        };
        QVERIFY(mCsvExport::ExportCsvFile(path, list));
        // In strict mode the Python reader raises an error on bad quoting instead of guessing, and
        // the file is decoded as Windows-1252. A wrong separator, quote or encoding thus fails the
        // script or the comparison.
        const QString script = QStringLiteral("import csv, json, sys\n"
                                              "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                              "    rows = list(csv.reader(f, delimiter=';', strict=True))\n"
                                              "sys.stdout.write(json.dumps(rows))\n");
        QString problem;
        const QJsonArray rows = Python(script, {path}, &problem).array();
        if (problem == u"python3 is not installed") QSKIP("python3 is not installed");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The list's cells as the user sees them, the decimal comma included.
        QCOMPARE(rows, (QJsonArray{QJsonArray{"Site", "ERP, dBkW"}, QJsonArray{kSiteName, "3,0"}}));
        return;
    }
    if (format == u"kml")
        QVERIFY(mKmlExport::ExportKmlFile(path, QString(), 255, true, false,
                                          QDateTime(QDate(2024, 5, 6), QTime(12, 0))));
    else
        QVERIFY(mEwxExport::ExportAtdiEwxFile(path));
    // Flattens either XML file into one object. The namespace is cut off each tag, Data elements
    // are filed under their name attribute with the text of their first child, and name elements
    // are collected in a list. For any other leaf the first text found is kept, so a repeated tag
    // does not overwrite it.
    const QString script =
        QStringLiteral("import json, sys, xml.etree.ElementTree as ET\n"
                       "root = ET.parse(sys.argv[1]).getroot()\n"
                       "out = {}\n"
                       "for e in root.iter():\n"
                       "    tag = e.tag.split('}')[-1]\n"
                       "    if tag == 'Data': out[e.get('name')] = e[0].text\n"
                       "    elif tag == 'name': out.setdefault('names', []).append(e.text)\n"
                       "    elif len(e) == 0 and e.text is not None: out.setdefault(tag, e.text)\n"
                       "sys.stdout.write(json.dumps(out))\n");
    QString problem;
    const QJsonObject values = Python(script, {path}, &problem).object();
    if (problem == u"python3 is not installed") QSKIP("python3 is not installed");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (format == u"kml") {
        QCOMPARE(values.value("NME").toString(), kSiteName);
        QCOMPARE(values.value("FRQ_MHZ").toString(), QStringLiteral("98.100"));
        QCOMPARE(values.value("ERP_DBKW").toString(), QStringLiteral("3.0"));
        QCOMPARE(values.value("RPH_DBKW").toString(), QStringLiteral("3.0"));
        // KML puts the longitude before the latitude, and the comma here separates the two
        // numbers, so both need a decimal point.
        QCOMPARE(values.value("coordinates").toString(), QStringLiteral("4.8225,45.7625"));
        // A document can have several name elements. They are listed in document order, and the
        // last one must hold the site name.
        QVERIFY(values.value("names").toArray().last().toString().contains(kSiteName));
    } else {
        QCOMPARE(values.value("ADDRESS").toString(), kSiteName);
        QCOMPARE(values.value("FREQUENCY").toString(), QStringLiteral("98.1"));
        QCOMPARE(values.value("COORD_X").toString(), QStringLiteral("4.8225"));
        QCOMPARE(values.value("COORD_Y").toString(), QStringLiteral("45.7625"));
        QCOMPARE(values.value("H_ANTENNA").toString(), QStringLiteral("50"));
        // The power is written in watts: 3 dBkW are 10 to the power of 0.3, or 1.99526 kW.
        QCOMPARE(values.value("NOMINAL_POWER").toString(), QStringLiteral("1995.26"));
    }
}

// The 72 losses of a full-range SPV file stand at -180, -175, ..., 175
// degrees, and read back at the same angles: a turn of 5 degrees shows.
void tst_RoundTrip::fullRangeSpvAngles() {
    AntennaPlot saved;
    // The loss grows by 0.25 dB with each step, from 0 at -180 to 17.75 at 175, so each angle can
    // be told by its loss. Quarters are exact in binary, which allows the comparison with ==
    // below.
    for (int angle = -180; angle < 180; angle += 5)
        saved.AddElement(angle, (angle + 180) / 5 * 0.25);
    const QString path = m_Dir.filePath(QStringLiteral("full.spv"));
    QString problem;
    QVERIFY2(saved.SaveFile(path, &problem), qPrintable(problem));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    // 72 losses of 10 characters take 720 bytes. The file may be longer, so only the minimum is
    // checked.
    QVERIFY(bytes.size() >= 720);
    // Looks at the raw fields first, so a shift made by the writer cannot be cancelled by an
    // opposite one in the reader.
    for (int k = 0; k < 72; ++k)
        QVERIFY2(mPatternFiles::FieldValue(bytes.mid(10 * k, 10)) == k * 0.25,
                 qPrintable(QString::number(k)));
    const mPatternFiles::PatternRead read = mPatternFiles::ReadPatternBytes(bytes, QStringLiteral("SPV"));
    QVERIFY(read.Loaded);
    // The reader closes the circle first: the loss of -180 again at 180.
    QCOMPARE(read.Points.size(), 73);
    QCOMPARE(read.Points[0].Angle, 180.0);
    QCOMPARE(read.Points[0].Loss, 0.0);
    // Point 0 is the closing one at 180 degrees, so the loss in field k of the file stands at
    // index k + 1.
    for (int k = 0; k < 72; ++k) {
        QCOMPARE(read.Points[k + 1].Angle, -180.0 + 5 * k);
        QCOMPARE(read.Points[k + 1].Loss, k * 0.25);
    }
}

// Uses the macro that creates a full application object, not the core one that the other two test
// programs run with.
QTEST_MAIN(tst_RoundTrip)
#include "tst_roundtrip.moc"
