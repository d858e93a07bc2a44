/*
 * Turns fixed-column text into aeronautical stations. ImportLegbac decodes the whole file,
 * SplitLines cuts it into lines, IsStationLine picks those to keep and ReadStationLine slices each
 * into a new station. Field and Angle count columns from 1, while mid() and [] count from 0, so
 * column 53 and mid(52) are the same place. Exceptions end in ImportLegbac, which returns them as
 * text.
 */
#include "aero/mLegbacAeroFile.h"

#include "adapters/files/mDataAdapters.h"
#include "aero/cAEStations.h"
#include "model/mConvert.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QFile>

namespace mLegbacAeroFile {
namespace {

constexpr int kLineWidth = 104;

double Field(const QString& line, int column, int width) {
    return mConvert::LeadingNumber(QStringView(line).mid(column - 1, width));
}

// Degrees, minutes and seconds from `column` on, with the hemisphere letter
// after them; `positive` is the letter, either case, of the positive side.
double Angle(const QString& line, int column, int degreeWidth, QChar positive) {
    // For a longitude at column 34 with three degree digits, minutes start at column 37, seconds
    // at 39 and the letter is column 41; "0073000E" gives 7.5.
    const double value = Field(line, column, degreeWidth) + Field(line, column + degreeWidth, 2) / 60.0 +
                         Field(line, column + degreeWidth + 2, 2) / 3600.0;
    const QChar hemisphere = line[column + degreeWidth + 4 - 1];
    return hemisphere.toUpper() == positive ? value : -value;
}

} // namespace

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

bool IsStationLine(const QString& line) {
    const QStringView type = QStringView(line).left(3);
    return line.size() >= 3 &&
           (type.compare(u"ILS", Qt::CaseInsensitive) == 0 || type.compare(u"VOR", Qt::CaseInsensitive) == 0);
}

void ReadStationLine(cAEStation& station, const QString& text) {
    QString line = text;
    // Missing columns read as blanks, and the hemisphere letters at indexes 40 and 47 can be
    // indexed without running past the end.
    if (line.size() < kLineWidth) line = line.leftJustified(kLineWidth, u' ');
    const bool ils = QStringView(line).left(3).compare(u"ILS", Qt::CaseInsensitive) == 0;
    station.setAdministration(mString::TrimAtNull(line.mid(4, 3)));
    station.setSiteName(mString::TrimAtNull(line.mid(7, 20)));
    station.setSiteAltitude(Field(line, 49, 4));
    // Six digits in thousandths of the stored unit: 110300 becomes 110.3.
    station.setFrequency(Field(line, 28, 6) / 1000.0);
    station.setLatitude(Angle(line, 42, 2, u'N'));
    station.setLongitude(Angle(line, 34, 3, u'E'));
    station.setOperational(line[3] == u'1' ? 1 : 0);
    // The blank test keeps an ILS without an azimuth apart from one with azimuth 0.
    const bool hasAzimuth = ils && !line.mid(52, 3).trimmed().isEmpty();
    station.setAzimuth(hasAzimuth ? Field(line, 53, 3) : cAEStation::UnsetValue);
    station.setAuxiliaryString(line.mid(52));
    station.setRecordType(ils ? cAEStation::TypeILS : cAEStation::TypeVOR);
}

QString ImportLegbac(cAEStations& stations, const QString& sLegbacFile) {
    // Tells the failure text how far the import came: 1 opening, 2 reading lines, 3 adding a
    // station.
    int step = 1;
    try {
        QFile file(sLegbacFile);
        if (!file.open(QIODevice::ReadOnly)) throw AppError(53, QStringLiteral("File not found"));
        step = 2;
        const QStringList lines = SplitLines(mConvert::FromWindows1252(file.readAll()));
        // An empty file is a failure, but one whose lines hold no station reports 0 records.
        if (lines.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        const QString importSource =
            mDataAdapters::ImportSourceText(QStringLiteral("LEGBAC file"), sLegbacFile);
        int counter = 0;
        for (const QString& line : lines) {
            if (!IsStationLine(line)) continue;
            auto station = std::make_shared<cAEStation>();
            ReadStationLine(*station, line);
            station->setImportSource(importSource);
            step = 3;
            stations.Add(std::move(station), QStringLiteral("ID:%1").arg(counter));
            step = 2;
            // Moves on only after a successful Add, so skipped lines leave no gaps in the keys.
            ++counter;
        }
        return QStringLiteral("File contained %1 valid record(s)").arg(counter);
    } catch (...) {
        return mDataAdapters::FailureText(mDataAdapters::FailureDescription(std::current_exception()), step);
    }
}

} // namespace mLegbacAeroFile
