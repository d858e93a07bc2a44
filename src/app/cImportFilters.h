#pragma once

#include "model/cVertexIndex.h"

#include <QObject>
#include <QString>
#include <QStringList>

class cBCStation;

// The country and distance import filters: their state, the tests every
// reader applies to each record, the prompts that set them and the texts of
// the two status panels. The main window owns one, loads and stores its
// state with the settings and delegates IMainServices::CheckCountryFilter
// and CheckDistanceFilter to it. Prompts go through IUserInterface.
//
// The distance reference is a point, the vertices of a vertex file, or one
// country's section of the border file. Distances are chords on a sphere of
// radius 6371 km.
class cImportFilters : public QObject {
    Q_OBJECT
public:
    using Vertex = cVertexIndex::Vertex;

    explicit cImportFilters(QObject* parent = nullptr);
    ~cImportFilters() override;

    // --- State, as the settings hold it ---

    // The country codes to keep, held in g_CountryFilter; element 0 empty or
    // "*" keeps every country. An empty list becomes "*".
    const QStringList& CountryFilter() const;
    void setCountryFilter(const QStringList& codes);
    // The codes joined with "," (setting CountryFilter) and back.
    QString CountryFilterText() const { return CountryFilter().join(u','); }
    void setCountryFilterText(const QString& text) { setCountryFilter(text.split(u',')); }
    // False when element 0 is empty or "*".
    bool IsCountryFilterActive() const;

    // Limit in km; 0 (or less) means no distance filter.
    qint32 DistanceFilter() const { return m_DistanceFilter; }
    void setDistanceFilter(qint32 km) { m_DistanceFilter = km; }
    // Reference point in decimal degrees (north and east positive); -9999
    // when none. It is used while |latitude| <= 90 and |longitude| <= 180.
    double FilterLatitude() const { return m_FilterLatitude; }
    double FilterLongitude() const { return m_FilterLongitude; }
    void setFilterLatitude(double degrees);
    void setFilterLongitude(double degrees);
    bool IsPointUsed() const;
    // Path of the vertex file or the border file; setting it (or the
    // administration) makes the next test read the file again.
    const QString& VertexFile() const { return m_VertexFile; }
    void setVertexFile(const QString& path);
    // Country whose records are never distance-filtered; with a border it
    // also names the border's section.
    const QString& VertexAdministration() const { return m_VertexAdministration; }
    void setVertexAdministration(const QString& code);

    // The border file: "IDWM.csv" in the application's folder unless set.
    QString BorderFile() const;
    void setBorderFile(const QString& path) { m_BorderFile = path; }

    bool VerticesLoaded() const { return m_VerticesLoaded; }
    // The loaded vertices (for the map), longitude and latitude in degrees.
    const QList<Vertex>& Vertices() const { return m_Vertices; }

    // --- Tests applied by the readers ---

    // True when the record's country (blanks trimmed, case ignored) is one of
    // the codes or the filter is off; a refused record is logged as
    // "not in country filter list".
    bool CheckCountryFilter(cBCStation& station);
    // Sets the record's ReferenceDistance (chord in metres, or -9999 when not
    // measured) and returns True when the record lies nearer than the limit.
    // A passing record beeps; a refused one is logged "beyond distance limit".
    // Records of the administration, without a country, or with no limit set
    // pass unmeasured. Without a usable reference every measured record is
    // refused.
    bool CheckDistanceFilter(cBCStation& station);
    // Reads the vertex or border file of the current selection when the test
    // needs it and it is not loaded yet; call before an import. False (after
    // telling the user) when the reference cannot be used.
    bool PrepareDistanceFilter();

    // --- Commands ---

    // Asks for the country codes. False when cancelled; the filter is kept.
    bool PromptCountryFilter();
    // Insists on a country filter (BRIFIC imports): tells the user and asks
    // until one is given. False when the user cancels the prompt.
    bool RequireCountryFilter();
    // Distance from a point picked on the map: sets the point, clears the
    // administration, asks for the limit. Degrees, north and east positive.
    bool DistanceFromPoint(double latitude, double longitude);
    // Distance from the vertices of a file chosen by the caller (empty when the
    // dialog was cancelled). False, with everything kept, when the file
    // cannot be read.
    bool DistanceFromVertexFile(const QString& path);
    // Asks for a country code and uses its border from the border file.
    // False, with everything kept, when cancelled, empty, not in the file or
    // when the file cannot be read.
    bool DistanceFromBorder();
    // Asks for the limit in km. False when cancelled; the limit is kept.
    bool PromptDistanceLimit();

    // --- Status panels ---

    // Panel 5: "All countries" or the codes joined with ",".
    QString CountryStatusText() const;
    // Panel 6: "All distances", "50 km (from 51N3000 000W0739)" or
    // "50 km (from F)" / "50 km (from border.csv)".
    QString DistanceStatusText() const;
    // Emits FilterStatusChanged with both texts.
    void UpdateFilterStatus();

    // --- Reading vertex files ---

    // Normalises an answer to the country prompt: blanks removed, empty
    // becomes "*", "IRQ+" becomes its seven codes, then split at ",".
    static QStringList ParseCountryAnswer(const QString& answer);

    enum class LoadResult { Loaded, Unreadable, SectionNotFound };
    struct VertexData {
        QList<Vertex> Vertices;
        QString Administration;
    };
    // Reads a vertex file (empty code) or the section of the code in a border
    // file. Vertex lines start with "-" or a digit and hold longitude,
    // latitude; other lines are headers whose first three characters name
    // the administration. Headers of other sections beep.
    static LoadResult ReadVertexFile(const QString& path, const QString& code, VertexData& data);

signals:
    void FilterStatusChanged(const QString& countries, const QString& distances);
    // A vertex file or border was read as the new reference, before the
    // limit is asked for.
    void VerticesChosen();

private:
    // Reads the selection's file now; false when it cannot be used.
    bool LoadVertices();
    // Reports a failed read of the file at path for the code.
    void ReportLoadFailure(LoadResult result, const QString& path, const QString& code);
    // Makes the read vertices the reference; the point is cleared.
    void UseVertices(const QString& path, VertexData data);
    // Holds the vertices as the loaded reference.
    void SetVertices(QList<Vertex> vertices);
    // Reads the file at path (the code's section of a border file, or a
    // vertex file for an empty code), makes it the reference and asks for the
    // limit. False, with everything kept, when it cannot be read.
    bool ChooseVertices(const QString& path, const QString& code);
    void UpdatePoint();

    qint32 m_DistanceFilter = 0;
    double m_FilterLatitude;
    double m_FilterLongitude;
    cVertexIndex::Point m_Point{};
    QString m_VertexFile;
    QString m_VertexAdministration;
    QString m_BorderFile;
    QList<Vertex> m_Vertices;
    cVertexIndex m_Index;
    bool m_VerticesLoaded = false;
    // The selection's file failed to load; tests refuse until it changes or
    // PrepareDistanceFilter tries again.
    bool m_LoadFailed = false;
    // The path for which "Couldn't load the vertex file" was last shown.
    QString m_LastFailedPath;
};
