/*
 * Translates between a station's fields and the 18-column site names of station lists, where UK
 * names carry marks and a service code that ends at column 18. Reading takes the record type,
 * status and service from the name and then strips the code and marks from it; writing pads the
 * name and puts the code back. Stations of other countries skip the decoding and get fixed values,
 * or just the padded name. The numbers from ServiceFromColumns are positions in kServiceCodes, so
 * the two must stay in step.
 */
#include "model/mStatListNames.h"

#include "model/cBCStation.h"

#include <array>

QString cBCStation::UpdateFromStatListName(bool bCleanupSiteName) {
    return mStatListNames::UpdateFromStatListName(*this, bCleanupSiteName);
}

QString cBCStation::GetStatListSiteName() const {
    return mStatListNames::GetStatListSiteName(*this);
}

namespace mStatListNames {

namespace {

constexpr int kNameWidth = 18;

// Service codes by Content 0-13; each ends at column 18.
const std::array<const char*, 14> kServiceCodes = {"R1", "R2", "R3", "R4", "B",   "RC", "RNG",
                                                   "M",  "RS", "RU", "RW", "INR", "C",  "I"};

bool IsUk(const cBCStation& station) {
    return station.Country().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
}

// Character `column` (from 1) of a text, or an empty text past its end.
QStringView Column(QStringView text, int column) {
    // The length test gives short names an empty view, which callers read as a missing column.
    return column <= text.size() ? text.mid(column - 1, 1) : QStringView();
}

bool Is(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void RecordTypeAndStatus(cBCStation& station, QStringView name, bool hasColumn18) {
    // The first match wins: an asterisk outranks "#", and both outrank the "TP" prefix and the
    // length of the name.
    if (name.contains(u'*')) {
        station.setRecordType(srtUndefined);
        station.setAssignmentStatus(basPlannedNotCoordinated);
    } else if (name.contains(u'#')) {
        station.setRecordType(srtUndefined);
        station.setAssignmentStatus(basSuppressed);
    } else if (name.size() >= 3 && name.left(2).compare(QLatin1String("TP"), Qt::CaseInsensitive) == 0 &&
               name[2] >= u'0' && name[2] <= u'9') {
        station.setRecordType(srtInternational);
        station.setAssignmentStatus(basOther);
    } else if (hasColumn18) {
        // Reaching column 18 is enough, even if that column holds a blank.
        station.setRecordType(srtLicensed);
        station.setAssignmentStatus(basOnAir);
    } else {
        station.setRecordType(srtInternational);
        station.setAssignmentStatus(basRecorded);
    }
}

int ServiceFromColumns(QStringView c17, QStringView c18) {
    // Names shorter than 18 characters carry no service.
    if (c18.isEmpty()) return -1;
    // The last letter alone decides in nearly every case, so the columns before it are not
    // checked: "G" stands for RNG and "R" for INR.
    switch (c18[0].toUpper().unicode()) {
    case u'1':
        return 0;
    case u'2':
        return 1;
    case u'3':
        return 2;
    case u'4':
        return 3;
    case u'B':
        return 4;
    case u'G':
        return 6;
    case u'M':
        return 7;
    case u'S':
        return 8;
    case u'U':
        return 9;
    case u'W':
        return 10;
    case u'R':
        return 11;
    case u'C':
        // Two codes end in C, and column 17 tells them apart: "RC" gives 5, a C after another
        // character gives 12.
        return Is(c17, "R") ? 5 : 12;
    case u'I':
        return 13;
    default:
        return -1;
    }
}

// The name without its service code (and whatever stands in those columns).
QString NameWithoutCode(QStringView name) {
    // Columns 16 to 18 and 17 to 18 are compared as wholes. For a shorter name both views stay
    // empty, no code matches, and the last return keeps the whole name.
    const QStringView last3 = name.size() >= kNameWidth ? name.mid(15, 3) : QStringView();
    const QStringView last2 = name.size() >= kNameWidth ? name.mid(16, 2) : QStringView();
    if (Is(last3, "INR") || Is(last3, "RNG")) return name.left(15).toString();
    for (const char* code : {"R1", "R2", "R3", "R4", "RC", "RW", "RS", "RU"})
        if (Is(last2, code)) return name.left(16).toString();
    // What remains is a one-letter code or none, so just column 18 goes.
    return name.left(17).toString();
}

} // namespace

QString ServiceCode(int content) {
    // Contents outside the table, -1 and 14 among them, have no code.
    if (content < 0 || content >= int(kServiceCodes.size())) return QString();
    return QLatin1String(kServiceCodes[std::size_t(content)]);
}

QString UpdateFromStatListName(cBCStation& station, bool bCleanupSiteName) {
    if (!IsUk(station)) {
        station.setContent(-1);
        station.setRecordType(srtInternational);
        station.setAssignmentStatus(basPlannedCoordinated);
        return station.SiteName();
    }
    // The copy must outlive c17 and c18, which are views into its characters, and it keeps the
    // marks readable after the station's own name is replaced.
    const QString original = station.SiteName();
    const QStringView c17 = Column(original, 17);
    const QStringView c18 = Column(original, 18);
    RecordTypeAndStatus(station, original, !c18.isEmpty());
    station.setContent(ServiceFromColumns(c17, c18));

    const qsizetype nul = original.indexOf(QChar(0));
    // Text from the first NUL on is dropped and outer blanks are trimmed before the code is cut
    // off, whereas the columns above were read from the full, untrimmed name.
    QString name = NameWithoutCode(QStringView(original).left(nul < 0 ? original.size() : nul).trimmed());
    // The marks go only now, after RecordTypeAndStatus has read them.
    name.remove(u'*');
    name.remove(u'#');
    station.setSiteName(name.trimmed());
    station.setStationName(station.ContentToString());

    if (bCleanupSiteName) {
        // Longer endings stand before the shorter ones they begin with: if "-L" went first, "-L3"
        // would leave a stray "3". The name is still untrimmed here, so " B " and " SS " can match
        // before trailing blanks.
        for (const char* suffix :
             {"-LB", " B ", "-I", "-L3", "-L2", "-L", "-R3", "-R2", "-R", "-CR3", " SS "})
            name.remove(QLatin1String(suffix), Qt::CaseInsensitive);
        station.setSiteName(name.trimmed());
    }
    return station.SiteName();
}

QString GetStatListSiteName(const cBCStation& station) {
    // Cutting and then padding makes the name exactly 18 characters, which the replacement below
    // relies on.
    QString name = station.SiteName().left(kNameWidth);
    name = name.leftJustified(kNameWidth, u' ');
    if (!IsUk(station)) return name;

    int content = station.Content();
    if (content == 14) {
        // The service named by the station name, as NameToContent finds it.
        content = -1;
        // The first service whose text equals the station name, in either letter case, is taken.
        // Without a match content stays -1 and no code is written.
        for (int i = 0; i < int(kServiceCodes.size()); ++i)
            if (station.StationName().compare(station.ContentToString(i), Qt::CaseInsensitive) == 0) {
                content = i;
                break;
            }
    }
    const QString code = ServiceCode(content);
    // The code is set flush right over whatever stands there: "R1" fills columns 17 and 18, "INR"
    // columns 16 to 18. A site name that reaches into those columns loses its end.
    if (!code.isEmpty()) name.replace(kNameWidth - code.size(), code.size(), code);
    return name;
}

} // namespace mStatListNames
