/*
 * Turns tab-separated text into station records. The first line is resolved once into a list of
 * known columns, and each later line is split and its fields are handed, by position, to one
 * setter switch. A record that the import frame admits then gets its antenna pattern from a
 * separate file beside the imported one, and is added last. Before each stage the frame is told a
 * step number, so a failure can be traced to the column or stage it happened in. The pattern
 * lookup depends only on the import file's path and a name, so it works outside this import too.
 */
#include "adapters/files/mChirPlusFiles.h"

#include "adapters/files/cImportFrame.h"
#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace mChirPlusFiles {

namespace {

const QString kFormatName = QStringLiteral("CHIRplus_BC ASCII file");

enum class Column {
    Unknown,
    Name,
    Frequency,
    Power,
    Longitude,
    Latitude,
    Polarisation,
    AntennaHeight,
    EffHgtMax,
    SiteAltitude,
    SfnId,
    LaunchDelay,
    AssignmentId,
    Administration,
    Country,
    AllotmentId,
    StationName,
    PatternFile,
    Azimuth,
    Elevation,
    InUseDate,
    Comments
};

// Ties a heading to the setter case that handles it and to the step set before its field is read.
// Coordinates also use numbers above their own step, so a new entry needs a gap after it if its
// case sets further steps.
struct KnownColumn {
    const char* Name;
    Column Kind;
    int Step;
};

// In the order in which the reader tests the names.
constexpr std::array<KnownColumn, 21> kColumns{{{"T_NAME", Column::Name, 180},
                                                {"T_FREQ", Column::Frequency, 190},
                                                {"T_PWR", Column::Power, 200},
                                                {"T_GEOLA", Column::Longitude, 210},
                                                {"R_GEOBR", Column::Latitude, 270},
                                                {"T_POL", Column::Polarisation, 330},
                                                {"H_ANT", Column::AntennaHeight, 340},
                                                {"T_EFFM", Column::EffHgtMax, 350},
                                                {"H_NN", Column::SiteAltitude, 360},
                                                {"SFN_ID", Column::SfnId, 370},
                                                {"ZRAD", Column::LaunchDelay, 380},
                                                {"T_BES1", Column::AssignmentId, 390},
                                                {"S_ADMIN", Column::Administration, 400},
                                                {"SLAN", Column::Country, 410},
                                                {"ALLOTMENT_ID", Column::AllotmentId, 420},
                                                {"T_PROG", Column::StationName, 430},
                                                {"T_ANTNAM", Column::PatternFile, 440},
                                                {"T_HMAINB", Column::Azimuth, 450},
                                                {"T_VMAINB", Column::Elevation, 460},
                                                {"SADAT", Column::InUseDate, 470},
                                                {"SBEM", Column::Comments, 480}}};

// Returns a pointer into the constant table, which stays valid for the whole import, or null for a
// heading that is not in it. Letter case is ignored but blanks are not: "t_freq" is found, "T_FREQ
// " is not.
const KnownColumn* Find(const QString& name) {
    for (const KnownColumn& column : kColumns)
        if (name.compare(QLatin1String(column.Name), Qt::CaseInsensitive) == 0) return &column;
    return nullptr;
}

// An in-use date as YYYY-MM-DD when the text reads as one whatever the
// locale (YYYY-MM-DD, DD.MM.YYYY, DD/MM/YYYY or an English date such as
// "25 Dec 2004"); otherwise the text unchanged.
QString InUseDateText(const QString& field) {
    // "25.12.2004" becomes "2004-12-25"; a text that does not parse is kept as it came, so nothing
    // the file held is lost.
    const QDate date = mConvert::ParseFixedDateText(field);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : field;
}

// A coordinate given as decimal degrees: sign, digits and at most one point,
// blanks around it. No exponent, so that "008E3015" (8 degrees east, 30
// minutes, 15 seconds) is read as a position text.
bool IsDecimalDegrees(QStringView field) {
    const QStringView t = field.trimmed();
    // Skips one leading sign. For "-1.5" the loop starts at the 1, and a second sign further on
    // fails the test like a letter would.
    qsizetype i = !t.isEmpty() && (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9')
            digits = true;
        else if (t[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required, so an empty field, "+" and "." are not decimal degrees and
    // go to the position-text reading.
    return digits;
}

double Number(const QString& field) {
    return mConvert::LeadingNumber(field);
}

// Stores one field in the station according to its column. If the heading line names a column
// twice, the later field overwrites the earlier one, because fields are set from left to right.
void SetField(cImportFrame& f, cBCStation& s, const KnownColumn& column, const QString& field) {
    switch (column.Kind) {
    case Column::Name:
        s.setSiteName(f.SharedText(field));
        break;
    case Column::Frequency:
        s.setFrequency(Number(field));
        break;
    case Column::Power:
        // The stored total ERP is 30 below the number in the file: a field of 60 gives 30.
        s.setTotalERP(Number(field) - 30);
        break;
    case Column::Longitude:
    case Column::Latitude: {
        // Both coordinates share this case and differ only in the text parser and the setter. The
        // steps count up from the column's own: for T_GEOLA at 210, the test is step 220, a
        // decimal value 230 and a position text 250.
        const bool longitude = column.Kind == Column::Longitude;
        f.Step(column.Step + 10);
        double value = 0;
        if (IsDecimalDegrees(field)) {
            f.Step(column.Step + 20);
            value = Number(field);
        } else {
            f.Step(column.Step + 40);
            value = longitude ? cBCStation::StringToLongitude(field) : cBCStation::StringToLatitude(field);
        }
        if (longitude)
            s.setLongitude(value);
        else
            s.setLatitude(value);
        break;
    }
    case Column::Polarisation:
        s.setPolarisation(cBCStation::StringToPolarisation(field));
        break;
    case Column::AntennaHeight:
        s.setAntennaHeight(Number(field));
        break;
    case Column::EffHgtMax:
        s.setEffHgtMax(Number(field));
        break;
    case Column::SiteAltitude:
        s.setSiteAltitude(Number(field));
        break;
    case Column::SfnId:
        s.setSFNID(f.SharedText(field));
        break;
    case Column::LaunchDelay:
        s.setLaunchDelay(Number(field));
        break;
    case Column::AssignmentId:
        s.setAssignmentID(field);
        break;
    case Column::Administration:
        s.setAdministration(f.SharedText(field));
        break;
    case Column::Country:
        s.setCountry(f.SharedText(field));
        break;
    case Column::AllotmentId:
        s.setAllotmentID(f.SharedText(field));
        break;
    case Column::StationName:
        s.setStationName(f.SharedText(field));
        break;
    case Column::PatternFile:
        s.setAntennaPatternFile(f.SharedText(field));
        break;
    case Column::Azimuth:
        s.setAntennaAzimuth(Number(field));
        break;
    case Column::Elevation:
        s.setAntennaElevation(Number(field));
        break;
    case Column::InUseDate:
        s.setInUseDate(InUseDateText(field));
        break;
    case Column::Comments:
        s.setComments(field);
        break;
    case Column::Unknown:
        break;
    }
}

// The entry of `folder` named `name` without regard to letter case; an exact
// match first. Files are found only when visible.
QString FindEntry(const QString& folder, const QString& name, bool file) {
    // The direct test avoids listing the folder when the name matches as written, and makes that
    // spelling win over others that differ only in letter case.
    const QFileInfo exact(folder + u'/' + name);
    if (file ? exact.isFile() && !exact.isHidden() : exact.isDir()) return exact.filePath();
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    // Folders are listed with hidden ones included, files without them, which agrees with the
    // direct test above: a hidden file is refused there and does not turn up here either.
    const QDir::Filters filter = file ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The listing is sorted by name, so when several entries differ only in letter case the choice
    // does not depend on the order the file system returns them in.
    for (const QString& entry : dir.entryList(filter, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

// The name comes from the imported file and is joined to a folder path, so anything that could
// lead out of that folder is refused, as is a null character.
bool IsPlainName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String("..")) &&
           !name.contains(QChar(0));
}

} // namespace

QString FindPatternFile(const QString& ImportFileName, const QString& PatternName) {
    if (PatternName.isEmpty() || !IsPlainName(PatternName)) return QString();
    QString folder = mFile::GetPath(ImportFileName);
    // Backslashes become slashes because the paths below are joined with a slash. An import path
    // without a folder part ends the search rather than falling back to the current directory.
    folder.replace(u'\\', u'/');
    if (folder.isEmpty()) return QString();
    const QString fileName = PatternName + QStringLiteral(".txt");
    // The order of the subfolders decides which file wins when several hold the name. A subfolder
    // that exists but lacks the file does not end the search: the next one is tried, and the
    // import file's own folder comes last.
    for (const char* sub : {"Antenna patterns", "Patterns", "Antennas"}) {
        const QString subfolder = FindEntry(folder, QString::fromLatin1(sub), false);
        if (subfolder.isEmpty()) continue;
        const QString found = FindEntry(subfolder, fileName, true);
        if (!found.isEmpty()) return found;
    }
    return FindEntry(folder, fileName, true);
}

void LoadAntennaPattern(const QString& ImportFileName, cBCStation& Station) {
    const QString& name = Station.AntennaPatternFile();
    if (name.isEmpty()) return;
    const QString path = FindPatternFile(ImportFileName, name);
    if (!path.isEmpty()) {
        // The azimuth and the polarisation are read from the station here, so both must be set
        // before this function is called. Setting them afterwards does not turn a pattern that has
        // already been loaded.
        Station.ImportPlanetAntenna(path, Station.AntennaAzimuth(), Station.Polarisation());
        return;
    }
    // Only a key longer than three characters is taken to carry an index; with a shorter or empty
    // one the message refers to g_NextIndex.
    const int index = Station.Key().size() > 3 ? Station.GetIDFromKey() : g_NextIndex;
    MainServices().AddRecordMessage(true, index, QStringLiteral("Invalid pattern file '") + name + u'\'',
                                    Station.SiteName(), Station.Frequency());
}

bool ImportChirPlusFile(const QString& FileName) {
    cImportFrame frame(kFormatName, FileName, sdsChirplusBC, true);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(30);
        const QStringList lines = mDataAdapters::TextLines(mConvert::FromWindows1252(bytes));
        // Built once and thrown in two places: for a file without any line, and for one that has a
        // heading line but no record after it.
        const AppError pastEnd(62, QStringLiteral("Input past end of file"));
        f.Step(40);
        if (lines.isEmpty()) throw pastEnd;
        f.Step(50);
        // One entry for each heading, null for an unknown one. The nulls keep positions aligned,
        // so entry i describes field i of every record line.
        QList<const KnownColumn*> columns;
        for (const QString& name : lines.first().split(u'\t'))
            columns << Find(name);

        qsizetype next = 1;
        // The body runs before the first test for more lines, so a file with only a heading line
        // reaches the check below and fails instead of importing nothing. A line end after the
        // last record adds no further line, because TextLines does not return an empty text for
        // it.
        do {
            f.Step(80);
            if (next >= lines.size()) throw pastEnd;
            const QString& line = lines.at(next++);
            f.Step(90);
            auto station = f.NewStation();
            f.Step(120);
            station->setRecordType(srtInUse);
            f.Step(150);
            f.ShowProgress(f.ValidCount());
            f.Step(160);
            // An empty line has no fields at all, whereas splitting it would give one empty field.
            // It therefore fails at the first known column instead of producing a blank record.
            const QStringList fields = line.isEmpty() ? QStringList() : line.split(u'\t');
            for (qsizetype i = 0; i < columns.size(); ++i) {
                f.Step(170);
                const KnownColumn* column = columns.at(i);
                if (!column) continue;
                f.Step(column->Step);
                // A line may have more fields than headings, and the extra ones are not read. A
                // missing field of a known column is an error: with headings T_NAME and T_FREQ, a
                // line holding just a name fails at step 190. Missing fields of unknown columns
                // were passed over above.
                if (i >= fields.size()) throw AppError::SubscriptOutOfRange();
                SetField(f, *station, *column, fields.at(i));
            }
            f.Step(520);
            // In a do-while loop, continue goes to the condition at the bottom, so a record that
            // is not admitted still ends the loop properly when it was the last line.
            if (!f.Admit(*station)) continue;
            f.Step(540);
            // Done after all the columns, since they may come in any order and the pattern needs
            // the name, azimuth and polarisation. Coming after Admit, it also spares the file
            // search for records that are left out.
            LoadAntennaPattern(FileName, *station);
            f.Step(550);
            f.AddAdmitted(station);
        } while (next < lines.size());
        f.Step(600);
    });
}

} // namespace mChirPlusFiles
