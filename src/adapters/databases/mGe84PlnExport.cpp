/*
 * Replaces the contents of the fmtv test tables in an Access database with the selected stations
 * that qualify as GE84 assignments. The export empties the tables, walks the global station list
 * and hands each qualifying station to a writer that adds one main row and its detail rows, tied
 * together by a shared terrakey. Deletion and insertion sit in one transaction, so a failure
 * before the commit leaves the earlier contents in place. Rows stay pending in the open recordsets
 * until the loop has ended, and must be updated before the commit.
 */
#include "adapters/databases/mGe84PlnExport.h"

#include "adapters/databases/DatabaseHelpers.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/cCoordinatedCountries.h"
#include "model/mConvert.h"
#include "model/mCoordinates.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"
#include "platform/DbError.h"
#include "platform/IUserInterface.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"

#include <QElapsedTimer>

namespace mGe84PlnExport {

namespace {

// The counter is raised before each use, so the first row written carries 990000001.
constexpr qint32 kFirstTerrakey = 990000000;

// The tables in the order they are emptied, after the "test_" prefix.
const char* const kTables[] = {"fmtv_terra", "fmtv_ant_diag", "fmtv_ant_hgt", "fmtv_coord", "fmtv_op_prd"};

// Gives the bracketed name used in SQL text: "fmtv_coord" becomes "[test_fmtv_coord]".
QString TableName(const char* table) {
    return QStringLiteral("[test_") + QLatin1String(table) + u']';
}

// Both band limits are inclusive: 87.5 and 108 themselves pass. The test says nothing about
// selection, which the caller checks first.
bool Qualifies(const cBCStation& s) {
    return s.RecordType() == srtInternational && s.AssignmentStatus() == basTemporary &&
           s.Frequency() >= 87.5 && s.Frequency() <= 108;
}

// A known value, else Null.
QVariant KnownOrNull(double value) {
    return value > UnsetValue ? QVariant(value) : QVariant();
}

// A record's date as "DD-MM-YYYY"; Null when it holds none (a stored text
// that is no date is named in a warning).
QVariant HyphenDate(const cBCStation& s, mDataAdapters::RecordDate which) {
    const QDate date = mDataAdapters::ExportedDate(s, which);
    if (!date.isValid()) return {};
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// The largest of the set effective heights, else the record's own maximum;
// the record is left as it is.
double LargestEffectiveHeight(const cBCStation& s) {
    // Starting from UnsetValue lets a bearing without a height lose against any set one; if the
    // result is still UnsetValue, no bearing had a height.
    double largest = UnsetValue;
    for (int i = 0; i < 36; ++i)
        largest = std::max(largest, s.EffHgt(i));
    return largest > UnsetValue ? largest : s.EffHgtMax();
}

// Degrees, minutes and seconds of a position text without symbols
// ("000W3000", "51N3000"); all 0 for an empty text.
struct Dms {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
};
Dms SplitPosition(const QString& text, int degreeDigits) {
    // After the degrees come one hemisphere letter and four digits, hence the 5: "000W3000" has 3
    // + 5 = 8 characters. Anything shorter yields zeros instead of a partial reading.
    if (text.size() < degreeDigits + 5) return {};
    const QStringView t(text);
    // The letter at index degreeDigits is skipped, so the sign is lost here and the caller must
    // store the hemisphere itself. With 3 degree digits, "012W3045" gives 12, 30 and 45.
    return {t.left(degreeDigits).toInt(), t.mid(degreeDigits + 1, 2).toInt(),
            t.mid(degreeDigits + 3, 2).toInt()};
}

// The recordsets that receive rows. The fifth table, fmtv_op_prd, is only emptied and therefore
// has no member here.
struct Tables {
    cRecordset terra;
    cRecordset antDiag;
    cRecordset antHgt;
    cRecordset coord;
};

// Adds the rows of one station without saving them; the caller runs Update on all four recordsets
// after the last station. The terrakey must be new for each call, since it is the only link
// between the main row and its details.
void WriteAssignment(Tables& t, const cBCStation& s, qint32 terrakey) {
    cRecordset& r = t.terra;
    r.AddNew();
    r.setValue(QStringLiteral("terrakey"), terrakey);
    r.setValue(QStringLiteral("intent"), QStringLiteral("ADD"));
    r.setValue(QStringLiteral("fragment"), QStringLiteral("GE84"));
    // Identifiers longer than nine characters are cut to their first nine.
    r.setValue(QStringLiteral("assgn_id"), s.AssignmentID().left(9));
    r.setValue(QStringLiteral("adm_ref_id"), s.AdministrationReference());
    r.setValue(QStringLiteral("notice_typ"), QStringLiteral("T01"));
    r.setValue(QStringLiteral("adm"), s.Administration());
    r.setValue(QStringLiteral("ctry"), s.Country());
    r.setValue(QStringLiteral("addr_code"), QStringLiteral("A"));
    r.setValue(QStringLiteral("freq_assgn"), s.Frequency());
    r.setValue(QStringLiteral("d_adm_ntc"), HyphenDate(s, mDataAdapters::RecordDate::Entry));
    r.setValue(QStringLiteral("d_inuse"), HyphenDate(s, mDataAdapters::RecordDate::InUse));
    r.setValue(QStringLiteral("stn_cls"), QStringLiteral("BC"));
    r.setValue(QStringLiteral("tran_sys"), s.ModulationSystem());
    r.setValue(QStringLiteral("bdwdth"), s.Bandwidth());
    r.setValue(QStringLiteral("hgt_agl"), KnownOrNull(s.AntennaHeight()));
    r.setValue(QStringLiteral("eff_hgtmax"), KnownOrNull(LargestEffectiveHeight(s)));
    // Adding 30 dB turns a level relative to 1 kW into one relative to 1 W, so 10 becomes 40. The
    // unset test has to come before the addition, otherwise the marker plus 30 would be stored as
    // a real power.
    const double totalERP = s.TotalERP();
    r.setValue(QStringLiteral("erp_dbw"), totalERP > UnsetValue ? QVariant(totalERP + 30) : QVariant());
    r.setValue(QStringLiteral("erp_h_dbw"), s.ERPH() > UnsetValue ? QVariant(s.ERPH() + 30) : QVariant());
    r.setValue(QStringLiteral("erp_v_dbw"), s.ERPV() > UnsetValue ? QVariant(s.ERPV() + 30) : QVariant());
    r.setValue(QStringLiteral("polar"), s.PolarisationToChar());
    // The same answer sets the ant_dir column and decides whether diagram rows follow, which keeps
    // the two in agreement.
    const bool directional = s.IsDirectional();
    r.setValue(QStringLiteral("ant_dir"), directional ? QStringLiteral("D") : QStringLiteral("ND"));
    r.setValue(QStringLiteral("site_name"), s.SiteName());
    // An unset position leaves every position column Null.
    if (s.Longitude() > UnsetValue && s.Latitude() > UnsetValue) {
        const Dms longitude = SplitPosition(s.GetLongitudeString(false), 3);
        r.setValue(QStringLiteral("long_deg"), longitude.degrees);
        // The hemisphere comes from the signed value because the degrees carry no sign: -0.5 is
        // stored as 0 degrees, 30 minutes, "W". Exactly 0 counts as east.
        r.setValue(QStringLiteral("long_ew"), s.Longitude() >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
        r.setValue(QStringLiteral("long_min"), longitude.minutes);
        r.setValue(QStringLiteral("long_sec"), longitude.seconds);
        const Dms latitude = SplitPosition(s.GetLatitudeString(false), 2);
        r.setValue(QStringLiteral("lat_deg"), latitude.degrees);
        r.setValue(QStringLiteral("lat_ns"), s.Latitude() >= 0 ? QStringLiteral("N") : QStringLiteral("S"));
        r.setValue(QStringLiteral("lat_min"), latitude.minutes);
        r.setValue(QStringLiteral("lat_sec"), latitude.seconds);
        // Unlike the degree, minute and second columns, the radian and decimal columns keep the
        // sign.
        r.setValue(QStringLiteral("long_rdn"), mCoordinates::DegToRad(s.Longitude()));
        r.setValue(QStringLiteral("lat_rdn"), mCoordinates::DegToRad(s.Latitude()));
        r.setValue(QStringLiteral("long_dec"), s.Longitude());
        r.setValue(QStringLiteral("lat_dec"), s.Latitude());
    }
    r.setValue(QStringLiteral("site_alt"), KnownOrNull(s.SiteAltitude()));
    r.setValue(QStringLiteral("is_notice"), QStringLiteral("TRUE"));
    r.setValue(QStringLiteral("remarks"), s.Comments());

    // Writes a row for every bearing from 0 to 350 degrees, with a Null height where none is set.
    for (int i = 0; i < 36; ++i) {
        t.antHgt.AddNew();
        t.antHgt.setValue(QStringLiteral("terrakey"), terrakey);
        t.antHgt.setValue(QStringLiteral("azm"), 10 * i);
        t.antHgt.setValue(QStringLiteral("eff_hgt"), KnownOrNull(s.EffHgt(i)));
    }

    if (directional) {
        const int p = s.Polarisation();
        const auto diagram = [&](int i, const char* polar, double attenuation) {
            t.antDiag.AddNew();
            t.antDiag.setValue(QStringLiteral("terrakey"), terrakey);
            t.antDiag.setValue(QStringLiteral("azm"), 10 * i);
            t.antDiag.setValue(QStringLiteral("polar"), QLatin1String(polar));
            t.antDiag.setValue(QStringLiteral("attn"), attenuation);
        };
        // Mixed polarisation yields an H and a V row per bearing, 72 in all; a purely horizontal
        // or vertical station yields 36.
        for (int i = 0; i < 36; ++i) {
            if (p == bcpHorizontal || p == bcpMixed) diagram(i, "H", s.HRPH(i));
            if (p == bcpVertical || p == bcpMixed) diagram(i, "V", s.HRPV(i));
        }
    }

    for (const cCoordinatedCountry& member : s.CoordinatedCountries()) {
        t.coord.AddNew();
        t.coord.setValue(QStringLiteral("terrakey"), terrakey);
        t.coord.setValue(QStringLiteral("adm"), member.Country());
        t.coord.setValue(QStringLiteral("coord_prov"), QStringLiteral("COORD"));
        t.coord.setValue(QStringLiteral("coord_st"), QStringLiteral("NOT COORDINATED"));
        t.coord.setValue(QStringLiteral("src_status"), QStringLiteral("ITU"));
        t.coord.setValue(QStringLiteral("decl_affct"), QStringLiteral("ITU"));
    }
}

} // namespace

// Returns true once the commit and the final messages are done, even if no station qualified;
// returns false when the connection does not open or an exception was caught.
bool ExportGe84PlnDatabase(const QString& sFile) {
    // Marks the current stage for the failure text. The numbers are labels and do not always rise:
    // 90 follows 100.
    int step = 0;
    cConnection cn;
    bool inTransaction = false;
    try {
        step = 10;
        cn.Open(mDataAdapters::AccessConnectionString(sFile));
        if (cn.State() != cConnection::adStateOpen) {
            UserInterface().Beep();
            MainServices().SetStatusText(QStringLiteral("Cannot open connection to '") + sFile + u'\'');
            return false;
        }
        // Checked before the transaction begins, so a read-only database is refused before any
        // table is emptied.
        if (cn.IsReadOnly()) throw DbError::AccessWriteRefused();

        step = 20;
        cn.BeginTrans();
        inTransaction = true;
        for (const char* table : kTables) {
            cRecordset deletion;
            deletion.Open(QStringLiteral("DELETE * FROM ") + TableName(table), cn);
        }
        step = 30;
        qint32 terrakey = kFirstTerrakey;

        step = 40;
        // Declared inside the try block, so the recordsets are destroyed before the handler rolls
        // back and closes the connection, which is declared outside it.
        Tables t;
        const auto open = [&cn](cRecordset& rs, const char* table) {
            rs.Open(QStringLiteral("SELECT * FROM ") + TableName(table), cn, cRecordset::adOpenStatic,
                    cRecordset::adLockOptimistic);
        };
        open(t.terra, kTables[0]);
        open(t.antDiag, kTables[1]);
        open(t.antHgt, kTables[2]);
        open(t.coord, kTables[3]);

        step = 50;
        // Throwing here also undoes the deletions above, through the rollback in the handler.
        if (!g_BCStations)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        qint32 selected = 0;
        qint32 exported = 0;
        QElapsedTimer progress;
        const qint32 count = g_BCStations->Count();
        // Positions in the station list count from 1 to Count inclusive.
        for (qint32 position = 1; position <= count; ++position) {
            const cBCStation& station = g_BCStations->Item(position);
            if (!station.Selected()) continue;
            ++selected;
            if (!Qualifies(station)) continue;
            step = 60;
            mDataAdapters::ShowProgress(progress, QStringLiteral("Exporting record: "), exported + 1);
            ++terrakey;
            step = 70;
            WriteAssignment(t, station, terrakey);
            ++exported;
            // Back to the loop's own stage, so a failure while reading the next station is not
            // reported as a write failure.
            step = 50;
        }

        // Every row is saved, then the whole run is committed at once.
        step = 100;
        for (cRecordset* rs : {&t.terra, &t.antDiag, &t.antHgt, &t.coord})
            rs->Update();
        cn.CommitTrans();
        // Cleared right after the commit, so a failure in the messages below does not attempt a
        // rollback of finished work.
        inTransaction = false;

        step = 90;
        MainServices().SetStatusText(QStringLiteral("Exported ") + QString::number(exported) +
                                     QStringLiteral(" record(s) to database"));
        // Shown only when stations were selected but none passed Qualifies; by then the emptied
        // tables are already committed.
        if (exported == 0 && selected > 0)
            UserInterface().MessageBox(QStringLiteral("Mark the assignments as international and temporary."),
                                       IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning,
                                       QStringLiteral("GE84PLN export"));
        return true;
    } catch (...) {
        // The description is taken before the rollback, which may itself throw, so the original
        // failure is the one reported.
        const QString description = mDataAdapters::FailureDescription(std::current_exception());
        if (inTransaction) {
            try {
                cn.RollbackTrans();
            } catch (...) {
                // The connection closes below; nothing was committed.
            }
        }
        cn.Close();
        MainServices().AddError(mDataAdapters::FailureText(description, step));
    }
    return false;
}

} // namespace mGe84PlnExport
