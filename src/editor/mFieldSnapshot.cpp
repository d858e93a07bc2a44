/*
 * Converts control values to snapshot text and back, and compares two such texts to find the
 * controls whose shown value differs. Write and Read mirror each other: both rely on the same line
 * end, comma-separated fields and escape table, so a change to one side needs the other.
 * ControlsToPaint reads both texts, pairs their lines by name, index and property, then passes
 * each pair through Differs and PaintedControl. Sorting takes its ranks from ControlOrder, and
 * those tables are built on first use and stay unchanged.
 */
#include "editor/mFieldSnapshot.h"

#include "model/mConvert.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace mFieldSnapshot {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

struct Escape {
    QChar plain;
    QLatin1String code;
};
// Every code is three characters long, which UnescapeValue relies on. "%" needs its own entry so
// that a value that really contains "%2C" survives: it is written as "%252C" and read back as
// "%2C".
const Escape kEscapes[] = {{u'%', QLatin1String("%25")},
                           {u',', QLatin1String("%2C")},
                           {u'\r', QLatin1String("%0D")},
                           {u'\n', QLatin1String("%0A")}};

bool IsKnownProperty(QStringView property) {
    return property == QLatin1String(TextProperty) || property == QLatin1String(ValueProperty) ||
           property == QLatin1String(BackColorProperty);
}

// Only the two words count, in any letter case; "1" and "0" are left to the numeric comparison in
// Differs.
bool IsTruthText(QStringView value) {
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
}

// "pic" followed by the name with its first letter in upper case.
QString MarkerName(const QString& name) {
    // front() must not be called on an empty string.
    if (name.isEmpty()) return QStringLiteral("pic");
    return QStringLiteral("pic") + name.front().toUpper() + name.mid(1);
}

// Names and properties from Read cannot contain a comma, as they were split at commas, so two
// different controls cannot share a key. A single control has -1 in the middle: "txtNGR,-1,Text".
QString LineKey(const Line& line) {
    return line.name + u',' + QString::number(line.index) + u',' + line.property;
}

} // namespace

// Works in one pass over the input, so the "%" of a code just written is not escaped again: "50%,
// A" becomes "50%25%2C A".
QString EscapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [c](const Escape& e) { return e.plain == c; });
        if (escape == std::end(kEscapes))
            out += c;
        else
            out += escape->code;
    }
    return out;
}

QString UnescapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A code needs two characters after the "%"; one nearer the end is copied as it stands.
        if (value[i] == u'%' && i + 2 < value.size()) {
            const QStringView code = value.mid(i, 3);
            const auto escape =
                std::find_if(std::begin(kEscapes), std::end(kEscapes), [code](const Escape& e) {
                    return code.compare(e.code, Qt::CaseInsensitive) == 0;
                });
            if (escape != std::end(kEscapes)) {
                out += escape->plain;
                // Together with the loop's own step this passes the whole code, so decoded text is
                // not decoded twice: in "%252C" the first three characters give "%" and "2C"
                // follows as plain text.
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

QString CountryValue(const QString& code, const QString& status) {
    return code + u'=' + status;
}

std::optional<CountryState> ReadCountryValue(const QString& value) {
    const qsizetype equals = value.lastIndexOf(u'=');
    // Covers both a missing "=" (-1) and an empty code (0).
    if (equals <= 0) return std::nullopt;
    const QString status = value.mid(equals + 1);
    // Any state other than an exact "R" or "P" becomes "A", so "D=" reads as code "D" with state
    // "A".
    return CountryState{value.left(equals), status == u"R" || status == u"P" ? status : QStringLiteral("A")};
}

// The values 0 and 1.5 give "Held 0;1.5". An empty list gives the bare prefix, which ReadHeldValue
// refuses, since its one empty piece is not a number.
QString HeldValue(const QList<double>& values) {
    QStringList numbers;
    for (double v : values)
        numbers << QString::number(v, 'g', QLocale::FloatingPointShortest);
    return QLatin1String(HeldPrefix) + numbers.join(u';');
}

std::optional<QList<double>> ReadHeldValue(QStringView value) {
    const QLatin1String prefix(HeldPrefix);
    if (!value.startsWith(prefix)) return std::nullopt;
    QList<double> numbers;
    for (QStringView number : value.mid(prefix.size()).split(u';')) {
        bool ok = false;
        const double v = number.toDouble(&ok);
        // One bad number rejects the whole list, so a caller does not get a shortened pattern
        // whose later values have moved up.
        if (!ok) return std::nullopt;
        numbers << v;
    }
    return numbers;
}

// The property matters: a "Text" line whose text happens to be "Derived" is an ordinary shown
// value. For held values only the prefix is tested, not the numbers after it.
bool IsRecordLine(const Line& line) {
    return line.property == QLatin1String(ValueProperty) &&
           (line.value == QLatin1String(DerivedValue) || line.value.startsWith(QLatin1String(HeldPrefix)));
}

// A single control leaves the index field empty, as in "txtNGR,,Text,TQ 301 796". Only the value
// is escaped, so name and property must be free of commas and line ends.
QString LineText(const Line& line) {
    QString text = line.name;
    text += u',';
    if (line.index >= 0) text += QString::number(line.index);
    text += u',';
    text += line.property;
    text += u',';
    text += EscapeValue(line.value);
    text += kLineEnd;
    return text;
}

QString Write(const QList<Line>& lines) {
    QString text;
    for (const Line& line : lines)
        text += LineText(line);
    return text;
}

QList<Line> Read(QStringView text) {
    QList<Line> lines;
    // Text ending in CR LF yields an empty last piece, and empty text yields just one piece, so
    // the loop then reads nothing.
    const QList<QStringView> pieces = text.split(kLineEnd);
    // The piece after the last CR LF is no whole line.
    for (qsizetype p = 0; p + 1 < pieces.size(); ++p) {
        const QList<QStringView> fields = pieces[p].split(u',');
        if (fields.size() < 4) continue;
        Line line;
        line.name = fields[0].toString();
        // An empty field keeps the default index of -1; a written "-1" is refused as a bad index.
        if (!fields[1].isEmpty()) {
            bool ok = false;
            line.index = fields[1].toInt(&ok);
            if (!ok || line.index < 0) continue;
        }
        if (!IsKnownProperty(fields[2])) continue;
        line.property = fields[2].toString();
        // Unescaping must wait until the line and its fields are split, or a decoded comma or line
        // end would cut the value apart.
        line.value = UnescapeValue(fields[3]);
        lines.append(line);
    }
    return lines;
}

// The position in this list is the rank, so moving a name changes both the sort and the paste
// order. Each name must appear once: OrderRank uses the number of distinct names as the rank for
// unknown ones, and a duplicate would make that number equal to a known rank.
const QStringList& ControlOrder() {
    static const QStringList order = {
        QStringLiteral("txtSiteName"),
        QStringLiteral("txtStationName"),
        QStringLiteral("cmbContent"),
        QStringLiteral("txtLicenceNumber"),
        QStringLiteral("txtLatDeg"),
        QStringLiteral("txtLatMin"),
        QStringLiteral("txtLatSec"),
        QStringLiteral("txtLatNS"),
        QStringLiteral("cmbLatNS"),
        QStringLiteral("txtLonDeg"),
        QStringLiteral("txtLonMin"),
        QStringLiteral("txtLonSec"),
        QStringLiteral("txtLonEW"),
        QStringLiteral("cmbLonEW"),
        QStringLiteral("txtNGR"),
        QStringLiteral("txtSiteAltitude"),
        QStringLiteral("txtAntennaHeight"),
        QStringLiteral("txtAdminCountry"),
        QStringLiteral("cmbAdminCountry"),
        QStringLiteral("txtBandwidth"),
        QStringLiteral("txtFrequency"),
        QStringLiteral("txtChannel"),
        QStringLiteral("txtPolarisation"),
        QStringLiteral("cmbPolarisation"),
        QStringLiteral("txtERPH"),
        QStringLiteral("txtERPV"),
        QStringLiteral("txtTotalERP"),
        QStringLiteral("txtEmissionDesignator"),
        QStringLiteral("txtAdministrationReference"),
        QStringLiteral("txtAssignmentID"),
        QStringLiteral("txtAllotmentID"),
        QStringLiteral("txtSFNID"),
        QStringLiteral("dtEntry"),
        QStringLiteral("cmbSystem"),
        QStringLiteral("cmbSpectrumMask"),
        QStringLiteral("optType"),
        QStringLiteral("optStatus"),
        QStringLiteral("dtInUse"),
        QStringLiteral("chkOperational"),
        QStringLiteral("chkClearedBroadcaster"),
        QStringLiteral("chkClearedAeronautical"),
        QStringLiteral("cmbPlanEntry"),
        QStringLiteral("cmbAssignmentCode"),
        QStringLiteral("cmbRN"),
        QStringLiteral("cmbRPC"),
        QStringLiteral("txtApertures"),
        QStringLiteral("txtVRPMax"),
        QStringLiteral("txtA1Suppression"),
        QStringLiteral("plotHRPH"),
        QStringLiteral("plotHRPV"),
        QStringLiteral("txtEffHgt"),
        QStringLiteral("txtCoordination"),
        QStringLiteral("cmbCoordination"),
        QStringLiteral("txtComments"),
        QStringLiteral("txtImportSource"),
        QStringLiteral("txtLastModified"),
        QStringLiteral("txtAuxiliary"),
        QStringLiteral("picColour"),
        QStringLiteral("txtDuplicates"),
        QStringLiteral("txtNumDuplicates"),
        QStringLiteral("txtFrequencyPlanMasterRecord"),
        QStringLiteral("chkDelete"),
    };
    return order;
}

// The hash is filled on the first call, and names must match in letter case.
int OrderRank(QStringView name) {
    static const QHash<QString, int> ranks = [] {
        QHash<QString, int> r;
        const QStringList& order = ControlOrder();
        for (int i = 0; i < order.size(); ++i)
            r.insert(order[i], i);
        return r;
    }();
    return ranks.value(name.toString(), int(ranks.size()));
}

void SortByControlOrder(QList<Line>& lines) {
    // The sort must be stable because lines of one control, and all lines with unknown names,
    // compare as equal.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return OrderRank(a.name) < OrderRank(b.name); });
}

// The snapshot's line picks the rule, so swapping the arguments can change the result. The caller
// must pass lines of the same control and property, which is not checked here. "1" against "1.0"
// is equal as a "Value" but different as a "Text".
bool Differs(const Line& snapshot, const Line& current) {
    const QString& was = snapshot.value;
    const QString& now = current.value;
    if (snapshot.property == QLatin1String(TextProperty)) return was != now;
    if (snapshot.property == QLatin1String(ValueProperty)) {
        if (IsTruthText(was)) return mConvert::ParseBool(was) != mConvert::ParseBool(now);
        // Both sides must be numeric; "5" against "abc" falls through to the text comparison.
        if (mConvert::IsNumeric(was) && mConvert::IsNumeric(now))
            return mConvert::LeadingNumber(was) != mConvert::LeadingNumber(now);
    }
    return was != now;
}

// The index is carried over, so a member of a control array maps to the marker with the same
// index.
ControlId PaintedControl(const Line& line) {
    const bool pictureColour = line.property == QLatin1String(BackColorProperty) &&
                               line.name.startsWith(QLatin1String("pic"), Qt::CaseInsensitive);
    const bool dateValue = line.property == QLatin1String(ValueProperty) &&
                           line.name.startsWith(QLatin1String("dt"), Qt::CaseInsensitive);
    if (pictureColour || dateValue) return {MarkerName(line.name), line.index};
    return {line.name, line.index};
}

QList<ControlId> ControlsToPaint(QStringView snapshot, QStringView current) {
    QHash<QString, Line> now;
    for (const Line& line : Read(current))
        if (!IsRecordLine(line)) now.insert(LineKey(line), line);
    QList<ControlId> painted;
    for (const Line& line : Read(snapshot)) {
        if (IsRecordLine(line)) continue;
        const auto found = now.constFind(LineKey(line));
        if (found == now.constEnd() || !Differs(line, *found)) continue;
        const ControlId id = PaintedControl(line);
        // Several lines can lead to one control, for instance when both its "Text" and its "Value"
        // differ.
        if (!painted.contains(id)) painted.append(id);
    }
    return painted;
}

} // namespace mFieldSnapshot
