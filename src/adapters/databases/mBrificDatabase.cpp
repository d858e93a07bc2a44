/*
 * Imports broadcasting assignments from an Access or SQLite BRIFIC database into the program's
 * station list. Both import functions describe the wanted rows in a Selection and drive a Reader,
 * which opens the connection and runs their body inside an import frame. The first pass creates
 * one private record per terrakey, detail tables then add to those records, and the second pass
 * fills in the assignment columns and hands each record to the frame. That order is required:
 * detail rows and the second pass look records up by terrakey and fail on an unknown key, and the
 * circular text must be read before records are added.
 */
#include "adapters/databases/mBrificDatabase.h"

#include "adapters/databases/DatabaseHelpers.h"
#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mMaths.h"
#include "platform/AppError.h"
#include "platform/DbError.h"
#include "platform/IUserInterface.h"
#include "platform/cConnection.h"
#include "platform/cRecordStream.h"
#include "platform/cRecordset.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <deque>
#include <memory>

namespace mBrificDatabase {

namespace {

// The outer parentheses keep the three OR terms together when callers join this to other
// conditions with AND. The clause also limits the rows to the three intents that SetIntent
// handles.
const QString kIntentClause = QStringLiteral(
    "([intent] = 'RECORDED' COLLATE NOCASE OR [intent] = 'ADD' COLLATE NOCASE OR [intent] = 'MODIFY' COLLATE "
    "NOCASE)");

// Column values read "direct": a Null fails once converted to a number or a
// text.
double Number(const QVariant& v) {
    // The error thrown here is what makes a column mandatory: callers use NumberOr for columns
    // that may be Null and this function for the others.
    if (cRecordset::IsNull(v)) throw AppError::InvalidUseOfNull();
    double value;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        value = v.toDouble();
        break;
    case QMetaType::QString: {
        const QString text = v.toString();
        // Text must be numeric as a whole before LeadingNumber converts it, so a number followed
        // by other words raises a type mismatch instead of being cut short.
        if (!mConvert::IsNumeric(text)) throw AppError::TypeMismatch();
        value = mConvert::LeadingNumber(text);
        break;
    }
    default:
        throw AppError::TypeMismatch();
    }
    // Infinity and NaN are stopped here, so code that compares or rounds the result can count on a
    // finite number.
    if (!std::isfinite(value)) throw AppError::Overflow();
    return value;
}

// A value read with a default for Null.
double NumberOr(const QVariant& v, double fallback) {
    // The fallback stands in for Null alone. A value that is present but not numeric still raises
    // the error from Number.
    return cRecordset::IsNull(v) ? fallback : Number(v);
}

QString Text(const QVariant& v) {
    if (cRecordset::IsNull(v)) throw AppError::InvalidUseOfNull();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return mConvert::GeneralNumber(v.toDouble());
    case QMetaType::Bool:
        return mConvert::BoolText(v.toBool());
    case QMetaType::QDateTime:
        return mDataAdapters::DateTimeText(v.toDateTime());
    case QMetaType::QDate:
        // A plain date is given midnight so that it takes the same formatting path as a date with
        // a time.
        return mDataAdapters::DateTimeText(QDateTime(v.toDate(), QTime(0, 0)));
    default:
        throw AppError::TypeMismatch();
    }
}

// A Null adds nothing.
QString TextOrEmpty(const QVariant& v) {
    // Only Null becomes an empty text; a value of a type that Text does not handle still fails.
    return cRecordset::IsNull(v) ? QString() : Text(v);
}

// A comparison: a Null matches nothing; letter case is ignored.
bool Is(const QVariant& v, QLatin1StringView word) {
    // The Null test comes first because Text throws on Null. Numbers can be compared too, through
    // their text form.
    return !cRecordset::IsNull(v) && Text(v).compare(word, Qt::CaseInsensitive) == 0;
}

// A date column; an invalid date for Null.
QDate DateOf(const QVariant& v) {
    if (cRecordset::IsNull(v)) return QDate();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QString: {
        const QString text = v.toString().trimmed();
        // The first ten characters are enough for an ISO date, so "2020-03-01 00:00:00" is read as
        // 2020-03-01 and its time is dropped. If that fails, the whole trimmed text goes to
        // ParseDateText.
        QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid()) date = mConvert::ParseDateText(text);
        if (date.isValid()) return date;
        break;
    }
    default:
        break;
    }
    // Reached by text that neither parser could read and by values of other types, so an
    // unreadable date is an error while a Null is not.
    throw AppError::TypeMismatch();
}

// The index of a bearing in 10-degree steps, halves to even; -1 outside 0 to 35.
int BearingIndex(double azimuth) {
    // Examples: 44 gives 4.4 and index 4, 45 gives 4.5 and index 4, 55 gives 5.5 and index 6. From
    // 355 upwards the rounded value is 36 or more, so the result is -1 and 360 is not folded onto
    // 0. Neighbouring bearings can share an index, and then the later row overwrites the earlier
    // one.
    const double index = mConvert::RoundHalfEven(azimuth / 10);
    return index >= 0 && index <= 35 ? int(index) : -1;
}

// A key that is a whole number, or a text that reads as one in its
// shortest form ("12", not "012" or "12.0").
bool IsWholeNumber(const QVariant& v, qint64& number) {
    // The integer 12, the double 12.0 and the text "12" all yield 12, so a key finds its record
    // even when two tables store it in different column types. The output number has a meaning
    // only when the result is true.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        number = v.toLongLong();
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing. The test is
        // written as a negation so that NaN, for which any comparison is false, is rejected as
        // well.
        if (!(std::fabs(d) < 1e15) || d != std::trunc(d)) return false;
        number = qint64(d);
        return true;
    }
    case QMetaType::QString: {
        bool ok = false;
        const QString text = v.toString();
        number = text.toLongLong(&ok);
        // Converting back and comparing rejects spellings such as "012" or "+12", which remain
        // text keys distinct from 12.
        return ok && QString::number(number) == text;
    }
    default:
        return false;
    }
}

// A column of one stream found by its name once, at its first reading; a
// name the stream lacks fails as reading it by name does.
class Column {
public:
    // One Column must serve streams with the same column layout only, because the index found at
    // the first reading is kept for good.
    explicit Column(QString name) : m_Name(std::move(name)) {}
    QVariant Of(const cRecordStream& rs) {
        // The lookup happens on the first row and not at construction, so a result without rows
        // never asks for the name.
        if (m_Index < 0) m_Index = rs.RequireField(m_Name);
        return rs.Value(m_Index);
    }

private:
    QString m_Name;
    int m_Index = -1;
};

// A record of the result between its enumeration and its addition, with the
// warnings about its detail rows.
struct Pending {
    // AddRecords empties this pointer once the record has been handled, so a null Station marks a
    // key already used in the second pass.
    std::shared_ptr<cBCStation> Station;
    // Collected while details and assignment columns are read, and reported only if the record is
    // accepted, because the messages need the key it receives in the list.
    QStringList Warnings;
};

// The conditions of the assignment rows, with the values bound to them.
struct Selection {
    QString Table;
    QString Where;
    // Must stay in the order of the question marks in Where: whoever appends a condition appends
    // its values at the same time.
    QVariantList Values;

    QString Statement(const QString& columns) const {
        return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") + Table +
               QStringLiteral("] WHERE ") + Where;
    }
    // The rows of a detail table that belong to the selected assignments.
    QString DetailStatement(const QString& detailTable) const {
        // The sub-select repeats the same Where text, so the same Values list can be bound to this
        // statement unchanged.
        return QStringLiteral("SELECT * FROM [") + detailTable + QStringLiteral("] WHERE [terrakey] IN (") +
               Statement(QStringLiteral("[terrakey]")) + QStringLiteral(")");
    }
};

// " AND ([ctry] IN (?,...))" for an active country filter, its codes bound.
void AddCountryClause(Selection& selection) {
    // Only the first entry decides whether the filter is active: an empty list, an empty first
    // code or "*" leaves the selection without a country condition.
    if (g_CountryFilter.isEmpty() || g_CountryFilter.first().isEmpty() ||
        g_CountryFilter.first() == QLatin1String("*"))
        return;
    // One mark is produced per code, so two codes give "IN (?,?)" with two bound values. Binding
    // keeps the codes out of the SQL text, where quotes in them would alter the statement.
    QStringList marks;
    for (const QString& code : std::as_const(g_CountryFilter)) {
        marks << QStringLiteral("?");
        selection.Values << code;
    }
    selection.Where +=
        QStringLiteral(" AND ([ctry] COLLATE NOCASE IN (") + marks.join(u',') + QStringLiteral("))");
}

// Only the last letters of the name are compared, in any case. Every other name is treated as
// SQLite by Run.
bool IsAccessFile(const QString& fileName) {
    const QString lower = fileName.toLower();
    return lower.right(5) == QLatin1String("accdb") || lower.right(3) == QLatin1String("mdb");
}

// What both readers share: the connection, the circular, the private records
// by terrakey, the coordination and remarks tables, the rules of position,
// dates and intent, and the second pass. Step numbers are kept only by the
// LF/MF reader.
class Reader {
public:
    // With numbered set to false the Step calls in the shared methods do nothing, so the FM/TV
    // import can use the same methods without recording step numbers.
    Reader(const QString& fileName, bool numbered)
        : m_FileName(fileName), m_Numbered(numbered),
          m_Frame(QStringLiteral("BRIFIC"), QString(), sdsBRIFIC, false) {
        m_Frame.setProgressPrefix(QStringLiteral("Reading record with index: "));
        m_Frame.setSummaryPrefix(QStringLiteral("Database query returned "));
    }

    // Runs the body in the frame; the connection opens first. A connection
    // that reports itself closed ends the import with a status text and
    // fails.
    bool Run(const std::function<void()>& body) {
        // Set from inside the body, which then returns normally. The frame may therefore report
        // success, and the flag is what turns the final result into a failure.
        bool closed = false;
        const bool ok = m_Frame.Run([&](cImportFrame&) {
            try {
                Step(20);
                const bool access = IsAccessFile(m_FileName);
                Step(30);
                Step(access ? 40 : 60);
                m_Connection.Open(access ? mDataAdapters::AccessConnectionString(m_FileName)
                                         : mDataAdapters::SQLiteConnectionString(m_FileName));
                Step(80);
                if (m_Connection.State() != cConnection::adStateOpen) {
                    closed = true;
                    return;
                }
                body();
            } catch (const AppError& e) {
                // This one error number is taken to mean that no usable driver was found, so the
                // user gets a hint naming the database type. The exception is thrown on afterwards
                // so that the frame still sees the failure.
                if (e.Number() == DbError::UnspecifiedFailure)
                    UserInterface().MessageBox(
                        IsAccessFile(m_FileName)
                            ? QStringLiteral(
                                  "Please install and configure a driver for Microsoft Access (see help)")
                            : QStringLiteral("Please install and configure a driver for SQLite (see help)"));
                throw;
            }
        });
        // The two indexes hold positions in m_Records, so all three are emptied together. The
        // streams are locals of the methods called by the body and have gone out of scope by the
        // time the connection is closed.
        m_Records.clear();
        m_ByNumber.clear();
        m_ByText.clear();
        m_Connection.Close();
        if (closed) {
            UserInterface().Beep();
            MainServices().SetStatusText(QStringLiteral("Cannot open connection to '") + m_FileName +
                                         QStringLiteral("'"));
        }
        return ok && !closed;
    }

    // Public because the import functions also set steps between their own statements.
    void Step(int number) {
        if (m_Numbered) m_Frame.Step(number);
    }

    // "BRIFIC circular: ", the largest circ_no, " published: " and its date.
    void ReadCircular() {
        Step(230);
        cRecordStream rs;
        Step(240);
        rs.Open(QStringLiteral("SELECT MAX([circ_no]) FROM [circ]"), m_Connection);
        // Copied out of the stream before the same stream is opened again for the second query.
        const QVariant newest = rs.Value(0);
        Step(250);
        rs.Open(QStringLiteral("SELECT * FROM [circ] WHERE [circ_no] = ?"), m_Connection, {newest});
        Step(270);
        const QVariant published = rs.Value(QStringLiteral("d_pub"));
        // A d_pub column of a date type is shown in the short format of the user's locale, while a
        // text column is shown as stored. AddRecords passes the finished text along with each
        // record.
        QString text = QStringLiteral("BRIFIC circular: ") +
                       TextOrEmpty(rs.Value(QStringLiteral("circ_no"))) + QStringLiteral(" published: ");
        if (published.typeId() == QMetaType::QDateTime || published.typeId() == QMetaType::QDate)
            text += QLocale().toString(DateOf(published), QLocale::ShortFormat);
        else
            text += TextOrEmpty(published);
        m_Circular = text;
    }

    // First pass: a private record for every selected assignment. Returns
    // the number of rows.
    qint64 EnumerateKeys(const Selection& selection) {
        Step(340);
        MainServices().SetStatusText(QStringLiteral("Enumerating terrakeys"));
        cRecordStream rs;
        Step(310);
        rs.Open(selection.Statement(QStringLiteral("[terrakey]")), m_Connection, selection.Values);
        qint64 rows = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            Step(360);
            const QVariant key = rs.Value(0);
            Step(370);
            // Detail rows are matched by terrakey alone, so two assignments with the same key
            // could not be told apart; a duplicate ends the enumeration with an error.
            if (Find(key))
                throw AppError(
                    457, QStringLiteral("This key is already associated with an element of this collection"));
            // The slot is the size before the append, which is the position the new element takes:
            // the first record gets 0.
            const int slot = int(m_Records.size());
            m_Records.push_back(Pending{std::make_shared<cBCStation>(), {}});
            qint64 number;
            if (IsWholeNumber(key, number))
                m_ByNumber.insert(number, slot);
            else
                m_ByText.insert(Text(key), slot);
            ++rows;
        }
        // Callers stop when this is below 1, which skips the detail tables and the second pass
        // without reporting an error.
        return rows;
    }

    // Runs the rows of a detail table through `row` with the record of each.
    template <class RowFn>
    void ReadDetails(const Selection& selection, const QString& table, const QString& progress, int openStep,
                     RowFn row) {
        // The row function is taken by value, so state inside it, such as the Column objects
        // captured by mutable lambdas, lasts for one table. It may be called several times for the
        // same record, in the order the database returns the rows; no sorting is requested.
        Step(openStep);
        cRecordStream rs;
        rs.Open(selection.DetailStatement(table), m_Connection, selection.Values);
        MainServices().SetStatusText(progress);
        // The column position is looked up once before the loop, which spares a search by name on
        // each row.
        const int terrakey = rs.RequireField(QStringLiteral("terrakey"));
        for (; !rs.Eof(); rs.MoveNext())
            row(rs, Record(rs.Value(terrakey)));
    }

    // The record of a terrakey: keys compare as their text, whole numbers
    // without making it.
    Pending* Find(const QVariant& terrakey) {
        // A whole number never falls through to the text index: EnumerateKeys files each key by
        // the same test, so both sides must keep using IsWholeNumber. The pointer returned stays
        // valid until Run clears the records.
        qint64 number;
        if (IsWholeNumber(terrakey, number)) {
            const auto found = m_ByNumber.constFind(number);
            return found == m_ByNumber.cend() ? nullptr : &m_Records[std::size_t(*found)];
        }
        const auto found = m_ByText.constFind(Text(terrakey));
        return found == m_ByText.cend() ? nullptr : &m_Records[std::size_t(*found)];
    }

    // For rows that must belong to an enumerated assignment. A terrakey that the first pass did
    // not see raises an error instead of being passed over.
    Pending& Record(const QVariant& terrakey) {
        Pending* record = Find(terrakey);
        if (!record) throw AppError::InvalidArgument();
        return *record;
    }

    // One administration's coordination: pending until a row reads
    // "COORD COMPLETED", rejected once a row reads "OBJECTION BY".
    void ReadCoordination(const Selection& selection, const QString& table) {
        ReadDetails(selection, table, QStringLiteral("Reading coordination data"), 680,
                    [this](const cRecordStream& rs, Pending& record) {
                        Step(720);
                        // Each row is first turned into an entry of its own. It is stored as it is
                        // when the administration is new to the record, and otherwise only used to
                        // update the stored entry.
                        auto entry = std::make_shared<cCoordinatedCountry>();
                        Step(730);
                        const QString administration = Text(rs.Value(QStringLiteral("adm")));
                        Step(740);
                        const QString status = Text(rs.Value(QStringLiteral("coord_st"))).trimmed();
                        Step(750);
                        entry->setCountry(administration);
                        Step(760);
                        // Everything except "COORD COMPLETED" counts as pending, including
                        // "OBJECTION BY", so an objection on its own is both pending and rejected.
                        entry->setCoordinationPending(
                            status.compare(QLatin1String("COORD COMPLETED"), Qt::CaseInsensitive) != 0);
                        Step(770);
                        entry->setCoordinationRejected(
                            status.compare(QLatin1String("OBJECTION BY"), Qt::CaseInsensitive) == 0);
                        cCoordinatedCountries& countries = record.Station->CoordinatedCountries();
                        Step(780);
                        if (!countries.InCollection(administration)) {
                            Step(790);
                            countries.Add(entry, administration);
                            return;
                        }
                        cCoordinatedCountry& stored = countries.Item(administration);
                        Step(810);
                        // Merging only moves flags one way: pending can be cleared and rejected
                        // can be set, never the reverse. An "OBJECTION BY" row and a "COORD
                        // COMPLETED" row for one administration thus give not pending and
                        // rejected, whichever comes first.
                        if (!entry->CoordinationPending() && stored.CoordinationPending()) {
                            Step(830);
                            stored.setCoordinationPending(false);
                        } else if (entry->CoordinationPending() && entry->CoordinationRejected()) {
                            Step(860);
                            stored.setCoordinationRejected(true);
                        }
                    });
    }

    // The last remark returned stands.
    void ReadRemarks(const Selection& selection, const QString& table) {
        ReadDetails(selection, table, QStringLiteral("Reading remarks data"), 1090,
                    [this](const cRecordStream& rs, Pending& record) {
                        Step(1130);
                        // Each row replaces the comment set by the one before it. The query has no
                        // ORDER BY, so with several remarks the database decides which is last. A
                        // Null remark raises an error.
                        record.Station->setComments(Text(rs.Value(QStringLiteral("rmk_text"))));
                    });
    }

    // Second pass: each row completes its record, which goes through the
    // distance filter into the list under the next free key.
    template <class FillFn> void AddRecords(const Selection& selection, FillFn fill) {
        Step(1190);
        cRecordStream rs;
        // The same conditions and values as in the first pass are used, now with all columns, so
        // the rows are expected to carry the keys already enumerated.
        rs.Open(selection.Statement(QStringLiteral("*")), m_Connection, selection.Values);
        const int terrakey = rs.RequireField(QStringLiteral("terrakey"));
        for (; !rs.Eof(); rs.MoveNext()) {
            Step(1210);
            m_Frame.ShowProgress(m_Frame.ValidCount());
            Step(1220);
            m_Frame.NewKey();
            Step(1230);
            Pending& record = Record(rs.Value(terrakey));
            if (!record.Station) throw AppError::InvalidArgument(); // a key returned twice
            cBCStation& station = *record.Station;
            fill(rs, record);
            // Read before Add is called, because the warnings below must refer to the key this
            // record is stored under and not to the one that follows it.
            const qint32 index = g_NextIndex;
            Step(1650);
            // When the record is not accepted, its warnings are dropped with it.
            if (m_Frame.Add(record.Station, m_Circular)) {
                Step(1670);
                for (const QString& warning : std::as_const(record.Warnings))
                    MainServices().AddRecordMessage(true, index, warning, station.SiteName(),
                                                    station.Frequency());
            }
            // Gives up the private reference and marks the key as used. It has to come after the
            // warnings, which still read the site name and frequency through the station.
            record.Station.reset();
        }
    }

    // Values shared by both tables of assignments.
    struct Common {
        // Collected completely before a caller sets anything on its station. Intent is kept as the
        // raw column value because SetIntent does the interpreting.
        QString AssignmentID, AdministrationReference, Administration, Country, SiteName, EntryDate;
        QDate Updated;
        double Latitude = 0, Longitude = 0;
        QVariant Intent;
    };

    // The text columns read here must not be Null, or the row fails. The seconds may be Null and
    // count as 0, and the two dates may be Null as well.
    Common ReadCommon(const cRecordStream& rs) {
        Common c;
        Step(1240);
        c.AssignmentID = Text(rs.Value(QStringLiteral("assgn_id")));
        Step(1250);
        c.AdministrationReference = Text(rs.Value(QStringLiteral("adm_ref_id")));
        Step(1280);
        c.SiteName = m_Frame.SharedText(Text(rs.Value(QStringLiteral("site_name"))).trimmed());
        Step(1290);
        c.Longitude = mConvert::LeadingNumber(Text(rs.Value(QStringLiteral("long_deg")))) +
                      mConvert::LeadingNumber(Text(rs.Value(QStringLiteral("long_min")))) / 60 +
                      NumberOr(rs.Value(QStringLiteral("long_sec")), 0) / 3600;
        Step(1300);
        // The sign is applied to the finished sum so that minutes and seconds point the same way
        // as the degrees: 7 degrees, 30 minutes, 36 seconds is 7 + 0.5 + 0.01 = 7.51, and "W"
        // makes it -7.51. Any other value, Null included, leaves it positive.
        if (Is(rs.Value(QStringLiteral("long_ew")), QLatin1StringView("W"))) c.Longitude = -c.Longitude;
        Step(1310);
        c.Latitude = mConvert::LeadingNumber(Text(rs.Value(QStringLiteral("lat_deg")))) +
                     mConvert::LeadingNumber(Text(rs.Value(QStringLiteral("lat_min")))) / 60 +
                     NumberOr(rs.Value(QStringLiteral("lat_sec")), 0) / 3600;
        Step(1320);
        if (Is(rs.Value(QStringLiteral("lat_ns")), QLatin1StringView("S"))) c.Latitude = -c.Latitude;
        Step(1330);
        c.EntryDate = mConvert::DateText(DateOf(rs.Value(QStringLiteral("d_rcv"))));
        Step(1340);
        // Null gives an invalid date, which SetLastModified recognises and leaves unset.
        c.Updated = DateOf(rs.Value(QStringLiteral("d_updated")));
        Step(1350);
        c.Administration = m_Frame.SharedText(Text(rs.Value(QStringLiteral("adm"))));
        Step(1360);
        c.Country = m_Frame.SharedText(Text(rs.Value(QStringLiteral("ctry"))));
        c.Intent = rs.Value(QStringLiteral("intent"));
        return c;
    }

    // "MODIFY" and "ADD" are published (update code "M", "A"), "RECORDED"
    // recorded.
    void SetIntent(cBCStation& station, const QVariant& intent) {
        // An intent other than these three would leave update code and status untouched. The FM/TV
        // import may replace the status afterwards, so this has to run before that.
        Step(1410);
        if (Is(intent, QLatin1StringView("MODIFY"))) {
            station.setUpdateCode(QStringLiteral("M"));
            station.setAssignmentStatus(basPublished);
        } else if (Is(intent, QLatin1StringView("ADD"))) {
            station.setUpdateCode(QStringLiteral("A"));
            station.setAssignmentStatus(basPublished);
        } else if (Is(intent, QLatin1StringView("RECORDED"))) {
            station.setUpdateCode(QString());
            station.setAssignmentStatus(basRecorded);
        }
    }

    // Local midnight of the date, made once per date: building a local time
    // looks up the time zone.
    void SetLastModified(cBCStation& station, const QDate& updated) {
        // An assignment without an update date keeps whatever date the station already has.
        if (!updated.isValid()) return;
        auto known = m_Midnights.constFind(updated);
        if (known == m_Midnights.constEnd())
            known = m_Midnights.insert(updated, QDateTime(updated, QTime(0, 0)));
        station.setLastModifiedDate(*known);
    }

    cConnection& Connection() { return m_Connection; }

private:
    QString m_FileName;
    bool m_Numbered;
    cImportFrame m_Frame;
    QString m_Circular;
    cConnection m_Connection;
    // A deque keeps references to its elements valid while others are appended at the end, and the
    // indexes below store positions in it.
    std::deque<Pending> m_Records;
    QHash<qint64, int> m_ByNumber; // slots of whole-number keys
    QHash<QString, int> m_ByText;  // slots of other keys
    // Many assignments can share an update date, so this cache lives as long as the reader.
    QHash<QDate, QDateTime> m_Midnights;
};

// The designator of a detail or assignment row; a bandwidth of 0 is skipped
// with a warning and leaves the record as it was.
bool SetDesignator(cBCStation& station, Pending& record, double bandwidth, const QString& emissionClass,
                   const QString& terrakey) {
    // The result tells the caller whether to store the bandwidth too, so designator and bandwidth
    // are either both set or both left alone.
    if (bandwidth == 0) {
        record.Warnings << QStringLiteral("Bandwidth of 0 kHz skipped (terrakey %1)").arg(terrakey);
        return false;
    }
    station.setEmissionDesignator(EmissionDesignator(bandwidth, emissionClass));
    return true;
}

} // namespace

// An explicit fragment always wins. Otherwise only the exact ranges 170 to 240 and 470 to 962 give
// GE06D, so a narrower range such as 174 to 230 falls to GE84.
QString PlanFragment(double LowMHz, double HighMHz, const QString& BrificPlanFragment) {
    if (!BrificPlanFragment.isEmpty()) return BrificPlanFragment;
    if ((LowMHz == 170 && HighMHz == 240) || (LowMHz == 470 && HighMHz == 962))
        return QStringLiteral("GE06D");
    return QStringLiteral("GE84");
}

QString EmissionDesignator(double BandwidthKHz, const QString& EmissionClass) {
    const bool mega = BandwidthKHz >= 1000;
    const QString letter = mega ? QStringLiteral("M") : QStringLiteral("K");
    QString text = mConvert::GeneralNumber(mMaths::RoundToSignificant(BandwidthKHz / (mega ? 1000 : 1), 3));
    if (text.contains(u'.'))
        text.replace(u'.', letter);
    else
        text += letter;
    return text + EmissionClass;
}

bool ImportBrificFmTvDatabase(const QString& FileName, double LowMHz, double HighMHz,
                              const QString& BrificPlanFragment, const QString& BrificStationClass) {
    Reader reader(FileName, false);
    return reader.Run([&] {
        const QString fragment = PlanFragment(LowMHz, HighMHz, BrificPlanFragment);
        // The three values match the three question marks in order, and BETWEEN includes both
        // limits. The country codes and the station class are appended after them, each along with
        // its own condition.
        Selection selection{
            QStringLiteral("fmtv_terra"),
            QStringLiteral("([fragment] = ? COLLATE NOCASE) AND [freq_assgn] BETWEEN ? AND ? AND ") +
                kIntentClause,
            {fragment, LowMHz, HighMHz}};
        AddCountryClause(selection);
        if (!BrificStationClass.isEmpty()) {
            selection.Where += QStringLiteral(" AND [stn_cls] = ? COLLATE NOCASE");
            selection.Values << BrificStationClass;
        }
        reader.ReadCircular();
        // With nothing selected the import ends here normally, before any detail table is opened.
        if (reader.EnumerateKeys(selection) < 1) return;

        // The mutable lambda lets its Column objects remember their positions from the first row
        // on.
        reader.ReadDetails(
            selection, QStringLiteral("fmtv_ant_diag"), QStringLiteral("Reading antenna masks"), 0,
            [azm = Column(QStringLiteral("azm")), polarColumn = Column(QStringLiteral("polar")),
             attn = Column(QStringLiteral("attn"))](const cRecordStream& rs, Pending& record) mutable {
                const int index = BearingIndex(Number(azm.Of(rs)));
                // A bearing without an index is passed over silently here, whereas the effective
                // heights below leave a warning.
                if (index < 0) return;
                const QVariant polar = polarColumn.Of(rs);
                // The attenuation is converted only for "H" and "V" rows, so a Null in a row with
                // another polarisation does no harm.
                if (Is(polar, QLatin1StringView("H")))
                    record.Station->setHRPH(index, Number(attn.Of(rs)));
                else if (Is(polar, QLatin1StringView("V")))
                    record.Station->setHRPV(index, Number(attn.Of(rs)));
            });
        reader.ReadDetails(
            selection, QStringLiteral("fmtv_ant_hgt"), QStringLiteral("Reading antenna heights"), 0,
            [azm = Column(QStringLiteral("azm")),
             effHgt = Column(QStringLiteral("eff_hgt"))](const cRecordStream& rs, Pending& record) mutable {
                // Bearing and height are both converted before the range test, so a Null height
                // raises an error even at a bearing that would be skipped. A bearing of 360 gives
                // no index and ends up in the warning.
                const double azimuth = Number(azm.Of(rs));
                const double height = Number(effHgt.Of(rs));
                const int index = BearingIndex(azimuth);
                if (index < 0) {
                    record.Warnings << QStringLiteral("Effective antenna height at bearing %1 skipped "
                                                      "(terrakey %2)")
                                           .arg(mConvert::GeneralNumber(azimuth),
                                                Text(rs.Value(QStringLiteral("terrakey"))));
                    return;
                }
                record.Station->setEffHgt(index, height);
            });
        reader.ReadCoordination(selection, QStringLiteral("fmtv_coord"));
        reader.ReadRemarks(selection, QStringLiteral("fmtv_rmks"));

        // This fragment overrides the status taken from the intent and sets the operational value
        // to 1 instead of -1.
        const bool notified = fragment.compare(QLatin1String("NTFD_RR"), Qt::CaseInsensitive) == 0;
        reader.AddRecords(selection, [&](const cRecordStream& rs, Pending& record) {
            cBCStation& station = *record.Station;
            // Read and convert first, then set in the given order.
            const double frequency = Number(rs.Value(QStringLiteral("freq_assgn")));
            const Reader::Common c = reader.ReadCommon(rs);
            const double siteAltitude = NumberOr(rs.Value(QStringLiteral("site_alt")), UnsetValue);
            const double antennaHeight = NumberOr(rs.Value(QStringLiteral("hgt_agl")), UnsetValue);
            const QVariant polar = rs.Value(QStringLiteral("polar"));
            // Subtracting 30 changes the reference from 1 W to 1 kW, a factor of 1000: 40 dBW,
            // which is 10 kW, becomes 10.
            const double totalErp = Number(rs.Value(QStringLiteral("erp_dbw"))) - 30;
            const QVariant h = rs.Value(QStringLiteral("erp_h_dbw"));
            const QVariant v = rs.Value(QStringLiteral("erp_v_dbw"));
            // Null is tested first so that UnsetValue is stored exactly; subtracting 30 from it
            // would break the comparisons with UnsetValue further down.
            const double erpH = cRecordset::IsNull(h) ? UnsetValue : Number(h) - 30;
            const double erpV = cRecordset::IsNull(v) ? UnsetValue : Number(v) - 30;
            const double effHgtMax = NumberOr(rs.Value(QStringLiteral("eff_hgtmax")), UnsetValue);
            const double bandwidth = Number(rs.Value(QStringLiteral("bdwdth")));
            const QString inUse = mConvert::DateText(DateOf(rs.Value(QStringLiteral("d_inuse"))));
            const QString emissionClass = TextOrEmpty(rs.Value(QStringLiteral("emi_cls")));
            const QString terrakey = Text(rs.Value(QStringLiteral("terrakey")));
            // The polar column decides when it holds M, V or H. Otherwise the component powers do:
            // horizontal 10 with vertical unset gives bcpHorizontal, both present give bcpMixed,
            // and neither gives bcpNone. This relies on real powers lying above UnsetValue.
            int polarisation;
            if (Is(polar, QLatin1StringView("M")))
                polarisation = bcpMixed;
            else if (Is(polar, QLatin1StringView("V")))
                polarisation = bcpVertical;
            else if (Is(polar, QLatin1StringView("H")))
                polarisation = bcpHorizontal;
            else if (erpH > UnsetValue)
                polarisation = erpV > UnsetValue ? bcpMixed : bcpHorizontal;
            else
                polarisation = erpV > UnsetValue ? bcpVertical : bcpNone;

            station.setPLANAPDX(QStringLiteral("1"));
            station.setRecordType(srtInternational);
            reader.SetIntent(station, c.Intent);
            // Must follow SetIntent, which would otherwise overwrite the notified status.
            if (notified) station.setAssignmentStatus(basNotified);
            station.setOperational(notified ? 1 : -1);
            const bool hasBandwidth = SetDesignator(station, record, bandwidth, emissionClass, terrakey);
            station.setAssignmentID(c.AssignmentID);
            station.setAdministrationReference(c.AdministrationReference);
            station.setSelected(true);
            station.setAdministration(c.Administration);
            station.setCountry(c.Country);
            station.setSiteName(c.SiteName);
            station.setFrequency(frequency);
            station.setLatitude(c.Latitude);
            station.setLongitude(c.Longitude);
            station.setTotalERP(totalErp);
            station.setERPV(erpV);
            station.setERPH(erpH);
            station.setPolarisation(polarisation);
            station.setEffHgtMax(effHgtMax);
            station.setSiteAltitude(siteAltitude);
            station.setAntennaHeight(antennaHeight);
            // Skipped for a bandwidth of 0, for which SetDesignator has already recorded a
            // warning.
            if (hasBandwidth) station.setBandwidth(bandwidth);
            station.setEntryDate(c.EntryDate);
            station.setInUseDate(inUse);
            reader.SetLastModified(station, c.Updated);
        });
    });
}

bool ImportBrificLfMfDatabase(const QString& FileName) {
    Reader reader(FileName, true);
    return reader.Run([&] {
        reader.Step(200);
        // The plan is fixed in the text, so the value list starts empty and holds just the country
        // codes, if there are any.
        Selection selection{QStringLiteral("lfmf_terra"),
                            QStringLiteral("([fragment] = 'GE75' COLLATE NOCASE) AND ") + kIntentClause,
                            {}};
        AddCountryClause(selection);
        reader.ReadCircular();
        reader.Step(300);
        if (reader.EnumerateKeys(selection) < 1) return;

        reader.ReadDetails(selection, QStringLiteral("lfmf_oper_r13"),
                           QStringLiteral("Reading operating charateristics"), 460,
                           [&](const cRecordStream& rs, Pending& record) {
                               cBCStation& station = *record.Station;
                               reader.Step(500);
                               const QVariant period = rs.Value(QStringLiteral("op_prd_cde"));
                               // HJ and HN are the day and night periods, as the labels of the
                               // test points below show. Their powers go into the horizontal and
                               // vertical ERP fields, so for these stations the two fields hold
                               // day and night power and not polarisations.
                               if (Is(period, QLatin1StringView("HJ"))) {
                                   reader.Step(510);
                                   station.setERPH(Number(rs.Value(QStringLiteral("pwr_dbw"))) - 30);
                               } else if (Is(period, QLatin1StringView("HN"))) {
                                   reader.Step(530);
                                   station.setERPV(Number(rs.Value(QStringLiteral("pwr_dbw"))) - 30);
                               }
                               reader.Step(550);
                               const double bandwidth = Number(rs.Value(QStringLiteral("bdwdth")));
                               reader.Step(560);
                               // A Null height becomes 1 here and not UnsetValue. Height,
                               // bandwidth and designator are set by each row whatever its period,
                               // so with several rows the last one stands, except that a bandwidth
                               // of 0 keeps the earlier bandwidth and designator.
                               station.setAntennaHeight(NumberOr(rs.Value(QStringLiteral("ant_hgt_m")), 1));
                               reader.Step(570);
                               const QString emissionClass = TextOrEmpty(rs.Value(QStringLiteral("emi_cls")));
                               if (SetDesignator(station, record, bandwidth, emissionClass,
                                                 Text(rs.Value(QStringLiteral("terrakey")))))
                                   station.setBandwidth(bandwidth);
                           });
        reader.ReadCoordination(selection, QStringLiteral("lfmf_coord"));
        reader.ReadDetails(selection, QStringLiteral("lfmf_ref"), QStringLiteral("Reading test point data"),
                           930, [&](const cRecordStream& rs, Pending& record) {
                               reader.Step(980);
                               // A Null azimuth, distance or field value leaves its place in the
                               // text empty, so the number of commas stays the same.
                               const QString azimuth = TextOrEmpty(rs.Value(QStringLiteral("azm")));
                               QString text =
                                   Is(rs.Value(QStringLiteral("op_prd_cde")), QLatin1StringView("HJ"))
                                       ? QStringLiteral("Day_")
                                       : QStringLiteral("Night_");
                               reader.Step(1030);
                               // An HJ row with azimuth 120, distance 300, eu 60 and GW gives
                               // "Day_120,120,300,Eu = 60 (Groundwave),10". Any period other than
                               // HJ is labelled night and anything other than GW skywave, Null
                               // included.
                               text += azimuth + u',' + azimuth + u',' +
                                       TextOrEmpty(rs.Value(QStringLiteral("dist_u"))) +
                                       QStringLiteral(",Eu = ") +
                                       TextOrEmpty(rs.Value(QStringLiteral("eu"))) + QStringLiteral(" (") +
                                       (Is(rs.Value(QStringLiteral("gw_sw")), QLatin1StringView("GW"))
                                            ? QStringLiteral("Groundwave")
                                            : QStringLiteral("Skywave")) +
                                       QStringLiteral("),10");
                               reader.Step(1040);
                               const QString old = record.Station->AuxiliaryString();
                               // Several test points of one assignment are joined with "|", in the
                               // order the rows arrive, without a separator at the start or end.
                               record.Station->setAuxiliaryString(old.isEmpty() ? text : old + u'|' + text);
                           });
        reader.ReadRemarks(selection, QStringLiteral("lfmf_rmks"));

        reader.AddRecords(selection, [&](const cRecordStream& rs, Pending& record) {
            cBCStation& station = *record.Station;
            reader.Step(1270);
            // The plan gives its frequencies in kHz.
            const double frequency = Number(rs.Value(QStringLiteral("freq_assgn"))) / 1000;
            // Frequency and shared columns are converted before the first setter runs, so a row
            // with a bad value in them fails before this pass has changed its station.
            const Reader::Common c = reader.ReadCommon(rs);
            reader.Step(1380);
            station.setAssignmentID(c.AssignmentID);
            reader.Step(1390);
            station.setPLANAPDX(QStringLiteral("1"));
            reader.Step(1400);
            station.setRecordType(srtInternational);
            reader.SetIntent(station, c.Intent);
            reader.Step(1510);
            station.setAdministrationReference(c.AdministrationReference);
            reader.Step(1520);
            station.setSelected(true);
            reader.Step(1530);
            station.setAdministration(c.Administration);
            reader.Step(1540);
            station.setCountry(c.Country);
            reader.Step(1550);
            station.setSiteName(c.SiteName);
            reader.Step(1560);
            station.setFrequency(frequency);
            reader.Step(1570);
            station.setLatitude(c.Latitude);
            reader.Step(1580);
            station.setLongitude(c.Longitude);
            reader.Step(1590);
            // Fixed for this table, unlike the FM/TV import, where the value depends on the plan
            // fragment.
            station.setOperational(-1);
            reader.Step(1600);
            station.setEntryDate(c.EntryDate);
            reader.Step(1610);
            reader.SetLastModified(station, c.Updated);
            reader.Step(1620);
        });
        reader.Step(1720);
    });
}

} // namespace mBrificDatabase
