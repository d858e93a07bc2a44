/*
 * Decides whether an imported record passes a country filter and a distance filter, and runs the
 * prompts that set them. Distance is measured to a single point when both its coordinates are in
 * range, otherwise to the nearest vertex read from a file. Vertices are read when a command
 * chooses them or when a check first needs them, and two flags record whether that load succeeded
 * or failed. The country codes are kept in the global g_CountryFilter, the distance settings in
 * the object. The commands that complete a change emit new status texts.
 */
#include "app/cImportFilters.h"

#include "adapters/files/mDataAdapters.h"
#include "model/IMainServices.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mFile.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

// Lies outside the ranges of both coordinates, so IsPointUsed() is false while either one holds
// it.
constexpr double kNoPoint = -9999;

// Inner spaces go too: "ARS, IRQ" becomes "ARS,IRQ". Tabs stay.
QString WithoutBlanks(QString text) {
    text.remove(u' ');
    return text;
}

// The first character decides. A line that is empty or starts with a space or a letter counts as a
// header.
bool IsVertexLine(const QString& line) {
    if (line.isEmpty()) return false;
    const QChar first = line.at(0);
    return first == u'-' || (first >= u'0' && first <= u'9');
}

// Longitude, comma, latitude; further parts are ignored.
bool ParseVertex(const QString& line, cVertexIndex::Vertex& vertex) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) return false;
    const qsizetype next = line.indexOf(u',', comma + 1);
    vertex.Longitude = mConvert::LeadingNumber(QStringView(line).left(comma));
    // In "44.5,33.2,0" the commas are at 4 and 9, so four characters from position 5 give "33.2".
    // Without a second comma the length -1 takes the rest of the line.
    vertex.Latitude =
        mConvert::LeadingNumber(QStringView(line).mid(comma + 1, next < 0 ? -1 : next - comma - 1));
    return true;
}

} // namespace

cImportFilters::cImportFilters(QObject* parent)
    : QObject(parent), m_FilterLatitude(kNoPoint), m_FilterLongitude(kNoPoint) {}

cImportFilters::~cImportFilters() = default;

// --- State ---

const QStringList& cImportFilters::CountryFilter() const {
    // An empty list is replaced even on reading, so callers can take the first element without
    // checking.
    if (g_CountryFilter.isEmpty()) g_CountryFilter = QStringList{QStringLiteral("*")};
    return g_CountryFilter;
}

void cImportFilters::setCountryFilter(const QStringList& codes) {
    g_CountryFilter = codes.isEmpty() ? QStringList{QStringLiteral("*")} : codes;
}

// The first code alone decides: "*,ARS" switches the filter off, while "ARS,*" leaves it on and
// compares the star like an ordinary code.
bool cImportFilters::IsCountryFilterActive() const {
    const QString& first = CountryFilter().constFirst();
    return !(first.isEmpty() || first == u'*');
}

void cImportFilters::setFilterLatitude(double degrees) {
    m_FilterLatitude = degrees;
    UpdatePoint();
}

void cImportFilters::setFilterLongitude(double degrees) {
    m_FilterLongitude = degrees;
    UpdatePoint();
}

// Both limits are included, so the poles and the 180th meridian are valid. One coordinate out of
// range is enough to disable the point.
bool cImportFilters::IsPointUsed() const {
    return std::fabs(m_FilterLatitude) <= 90 && std::fabs(m_FilterLongitude) <= 180;
}

void cImportFilters::UpdatePoint() {
    // With a coordinate out of range m_Point keeps its old value; CheckDistanceFilter() asks
    // IsPointUsed() before reading it.
    if (IsPointUsed()) m_Point = cVertexIndex::EarthCentredKm(m_FilterLatitude, m_FilterLongitude);
}

void cImportFilters::setVertexFile(const QString& path) {
    m_VertexFile = path;
    // Nothing is read here. Clearing both flags makes the next check that needs vertices load
    // them, even if the previous file had failed.
    m_VerticesLoaded = false;
    m_LoadFailed = false;
}

void cImportFilters::setVertexAdministration(const QString& code) {
    m_VertexAdministration = code;
    m_VerticesLoaded = false;
    m_LoadFailed = false;
}

QString cImportFilters::BorderFile() const {
    if (!m_BorderFile.isEmpty()) return m_BorderFile;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/IDWM.csv");
}

// --- Tests ---

bool cImportFilters::CheckCountryFilter(cBCStation& station) {
    if (!IsCountryFilterActive()) return true;
    // Only the record's code is trimmed; typed filter codes have already lost their spaces in
    // ParseCountryAnswer().
    const QString country = station.Country().trimmed();
    for (const QString& code : CountryFilter())
        if (QString::compare(country, code, Qt::CaseInsensitive) == 0) return true;
    MainServices().AddRecordMessage(true, -1, QStringLiteral("not in country filter list"),
                                    station.SiteName(), station.Frequency());
    return false;
}

bool cImportFilters::CheckDistanceFilter(cBCStation& station) {
    // Reset first, so that a record which is passed or refused without measuring does not keep an
    // earlier distance.
    station.setReferenceDistance(UnsetValue);
    // These records pass unmeasured: no limit is set, the record names no country, or it belongs
    // to the country whose border is the reference.
    if (m_DistanceFilter <= 0 || station.Country().isEmpty() ||
        QString::compare(station.Country(), m_VertexAdministration, Qt::CaseInsensitive) == 0)
        return true;

    const cVertexIndex::Point position =
        cVertexIndex::EarthCentredKm(station.Latitude(), station.Longitude());
    double squared;
    if (IsPointUsed()) {
        squared = cVertexIndex::SquaredChord(position, m_Point);
    } else {
        // After a failed load the remaining records are refused at once, without reading the file
        // again for each. Their reference distance stays unset.
        if (!m_VerticesLoaded && (m_LoadFailed || !LoadVertices())) return false;
        squared = m_Index.NearestSquaredChord(position);
    }
    // The root is in kilometres, the stored distance in metres.
    station.setReferenceDistance(std::sqrt(squared) * 1000);

    const double limit = m_DistanceFilter;
    // Squares are compared, and the limit itself is outside: with a limit of 50, a square of 2401
    // (49 km) passes and 2500 does not.
    if (squared < limit * limit) {
        UserInterface().Beep();
        return true;
    }
    MainServices().AddRecordMessage(true, -1, QStringLiteral("beyond distance limit"), station.SiteName(),
                                    station.Frequency());
    return false;
}

// Loads the vertices ahead of the first check. It does not look at m_LoadFailed, so it tries a
// file again that failed before.
bool cImportFilters::PrepareDistanceFilter() {
    if (m_DistanceFilter <= 0 || IsPointUsed() || m_VerticesLoaded) return true;
    return LoadVertices();
}

bool cImportFilters::LoadVertices() {
    VertexData data;
    const LoadResult result = ReadVertexFile(m_VertexFile, m_VertexAdministration, data);
    if (result != LoadResult::Loaded) {
        m_LoadFailed = true;
        ReportLoadFailure(result, m_VertexFile, m_VertexAdministration);
        return false;
    }
    SetVertices(std::move(data.Vertices));
    return true;
}

// The index is built from m_Vertices because the move has emptied the parameter. Both flags change
// together, so a successful load also ends an earlier failure.
void cImportFilters::SetVertices(QList<Vertex> vertices) {
    m_Vertices = std::move(vertices);
    m_Index = cVertexIndex(m_Vertices);
    m_VerticesLoaded = true;
    m_LoadFailed = false;
}

void cImportFilters::ReportLoadFailure(LoadResult result, const QString& path, const QString& code) {
    if (result == LoadResult::SectionNotFound) {
        UserInterface().MessageBox(
            QStringLiteral("The border file has no border for the country code ") + code,
            IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning, ApplicationTitle);
        return;
    }
    // An unreadable file is reported once, until a different path fails; a missing country
    // section, handled above, is reported each time. A null m_LastFailedPath means that nothing
    // has been reported yet, which is why a null path is replaced before it is stored.
    if (!m_LastFailedPath.isNull() && mFile::SamePath(path, m_LastFailedPath)) return;
    m_LastFailedPath = path.isNull() ? QStringLiteral("") : path;
    UserInterface().MessageBox(QStringLiteral("Couldn't load the vertex file"), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Warning, ApplicationTitle);
}

void cImportFilters::UseVertices(const QString& path, VertexData data) {
    m_VertexFile = path;
    m_VertexAdministration = data.Administration;
    SetVertices(std::move(data.Vertices));
    // A usable point would take precedence over the new vertices, so it is dropped. The signal
    // follows once the whole state has changed.
    m_FilterLatitude = kNoPoint;
    m_FilterLongitude = kNoPoint;
    emit VerticesChosen();
}

// --- Commands ---

QStringList cImportFilters::ParseCountryAnswer(const QString& answer) {
    QString codes = WithoutBlanks(answer);
    if (codes.isEmpty()) codes = QStringLiteral("*");
    // The shorthand works only as the entire answer; "IRQ+,TUR" is split as typed.
    if (QString::compare(codes, QStringLiteral("IRQ+"), Qt::CaseInsensitive) == 0)
        codes = QStringLiteral("ARS,IRQ,IRN,KWT,JOR,SYR,TUR");
    return codes.split(u',');
}

bool cImportFilters::PromptCountryFilter() {
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral("Specify ITU country codes for file import filter\r\n\r\n* = all\r\n"),
        ApplicationTitle, CountryFilterText());
    // Cancelling keeps the current filter, whereas an accepted empty answer sets it to all
    // countries.
    if (!answer) return false;
    setCountryFilter(ParseCountryAnswer(*answer));
    UpdateFilterStatus();
    return true;
}

bool cImportFilters::RequireCountryFilter() {
    // Answering "*" leaves the filter inactive and brings the warning back; only an active filter
    // or a cancelled prompt ends the loop.
    while (!IsCountryFilterActive()) {
        UserInterface().MessageBox(QStringLiteral("Please specify a country filter."),
                                   IUserInterface::Buttons::Ok, IUserInterface::Icon::Warning,
                                   QStringLiteral("ITU BRIFIC import"));
        if (!PromptCountryFilter()) return false;
    }
    return true;
}

bool cImportFilters::DistanceFromPoint(double latitude, double longitude) {
    m_FilterLatitude = latitude;
    m_FilterLongitude = longitude;
    UpdatePoint();
    // Without this, records of a previously chosen border country would still pass unmeasured.
    m_VertexAdministration.clear();
    // A cancelled prompt keeps the previous limit; the new point applies all the same and the
    // result is still true.
    PromptDistanceLimit();
    UpdateFilterStatus();
    return true;
}

bool cImportFilters::DistanceFromVertexFile(const QString& path) {
    if (path.isEmpty()) return false;
    return ChooseVertices(path, QString());
}

bool cImportFilters::DistanceFromBorder() {
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral("Specify ITU country code for IDWM border filter"), ApplicationTitle, QString());
    if (!answer) return false;
    const QString code = WithoutBlanks(*answer);
    // An empty code must not go further: ReadVertexFile() would take the border file for a plain
    // vertex file.
    if (code.isEmpty()) return false;
    return ChooseVertices(BorderFile(), code);
}

bool cImportFilters::ChooseVertices(const QString& path, const QString& code) {
    // The file is read into a local object, so a failure leaves the filter in use untouched.
    VertexData data;
    const LoadResult result = ReadVertexFile(path, code, data);
    if (result != LoadResult::Loaded) {
        ReportLoadFailure(result, path, code);
        return false;
    }
    UseVertices(path, std::move(data));
    PromptDistanceLimit();
    UpdateFilterStatus();
    return true;
}

bool cImportFilters::PromptDistanceLimit() {
    const std::optional<QString> answer = UserInterface().InputBox(
        QStringLiteral("Specify distance (km) limit for import filter\r\n\r\n0\t = none"), ApplicationTitle,
        QString::number(m_DistanceFilter));
    if (!answer) return false;
    // The value stays a double until it has been clamped, because converting one beyond the qint32
    // range is undefined. -5 becomes 0 and 3000000000 becomes 2147483647.
    const double km = mConvert::RoundHalfEven(mConvert::LeadingNumber(WithoutBlanks(*answer)));
    // A negative limit means no filter, as the status panel shows it.
    m_DistanceFilter = km <= 0                                    ? 0
                       : km >= std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max()
                                                                  : qint32(km);
    return true;
}

// --- Status ---

QString cImportFilters::CountryStatusText() const {
    return IsCountryFilterActive() ? CountryFilterText() : QStringLiteral("All countries");
}

QString cImportFilters::DistanceStatusText() const {
    if (m_DistanceFilter <= 0) return QStringLiteral("All distances");
    const QString limit = QString::number(m_DistanceFilter) + QStringLiteral(" km (from ");
    // Follows the same precedence as CheckDistanceFilter(), so the text names the reference in
    // use. For a border it reads like "50 km (from ARS)"; vertices without a country code show
    // their file name.
    if (IsPointUsed())
        return limit + cBCStation::LatitudeToString(m_FilterLatitude, false) + u' ' +
               cBCStation::LongitudeToString(m_FilterLongitude, false) + u')';
    return limit +
           (m_VertexAdministration.isEmpty() ? mFile::GetFileName(m_VertexFile) : m_VertexAdministration) +
           u')';
}

void cImportFilters::UpdateFilterStatus() {
    emit FilterStatusChanged(CountryStatusText(), DistanceStatusText());
}

// --- Vertex files ---

cImportFilters::LoadResult cImportFilters::ReadVertexFile(const QString& path, const QString& code,
                                                          VertexData& data) {
    // After a failure data may hold some of the vertices, so callers use it only when the result
    // is Loaded.
    data = VertexData();
    if (path.isEmpty()) return LoadResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::Unreadable;
    const QStringList lines = mDataAdapters::TextLines(mConvert::FromWindows1252(file.readAll()));
    // readAll() returns whatever it could read, so a read error shows only in the file's state
    // afterwards.
    if (file.error() != QFileDevice::NoError) return LoadResult::Unreadable;

    Vertex vertex;
    if (!code.isEmpty()) {
        // Border file: one header line ahead of each country's section.
        if (lines.isEmpty()) return LoadResult::Unreadable;
        bool wanted = false;
        for (const QString& line : lines) {
            if (!IsVertexLine(line)) {
                // Each header, and an empty line too, decides anew whether the following vertices
                // count. The scan runs to the end of the file, so several sections with the same
                // code are gathered into one list.
                wanted = QString::compare(line.left(3).trimmed(), code, Qt::CaseInsensitive) == 0;
                if (!wanted) UserInterface().Beep();
                continue;
            }
            if (!wanted) continue;
            // Lines of other countries are skipped before parsing, so a malformed one there does
            // not fail the load.
            if (!ParseVertex(line, vertex)) return LoadResult::Unreadable;
            data.Vertices << vertex;
        }
        // Covers both a missing header and a header with no vertices below it.
        if (data.Vertices.isEmpty()) return LoadResult::SectionNotFound;
        data.Administration = code.left(3).trimmed();
        return LoadResult::Loaded;
    }

    // Vertex file: an optional header line, then vertex lines only.
    if (lines.size() < 2) return LoadResult::Unreadable;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first line may be a header. Later lines go straight to ParseVertex(), and one
        // without a comma fails the whole file.
        if (i == 0 && !IsVertexLine(lines.at(0))) {
            data.Administration = lines.at(0).left(3).trimmed();
            continue;
        }
        if (!ParseVertex(lines.at(i), vertex)) return LoadResult::Unreadable;
        data.Vertices << vertex;
    }
    // At least one vertex is present here, since two lines were required and at most one of them
    // was a header.
    return LoadResult::Loaded;
}
