#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class cBCStation;

// One aeronautical radio-navigation station (ILS or VOR). Unset numbers hold
// -9999; positions are decimal degrees, north and east positive.
class cAEStation {
public:
    static constexpr double UnsetValue = -9999.0;
    static constexpr int TypeILS = 10;
    static constexpr int TypeVOR = 11;

    // The header line (true) or the values line (false) of the record text.
    // Numbers use "."; a double quote inside a text becomes two apostrophes.
    QString StationToString(bool bReturnColumnHeaders) const;
    // True when the frequency is above 0 and the key is set.
    bool Validate() const;
    // Fills the record from one line of record text; the first field that
    // cannot be read ends the parse silently.
    void StringToStation(const QString& sStation, const QStringList& ColumnHeaders);
    cAEStation Clone() const { return *this; }
    bool Compare(const cAEStation& Station, bool StrictCompare) const;
    // The number after "ID:" in the key; fails (AppError 5) on a key shorter
    // than three characters.
    qint32 GetIDFromKey() const;

    const QString& Key() const { return m_Key; }
    void setKey(const QString& value) { m_Key = value; }
    const QString& Administration() const { return m_Administration; }
    void setAdministration(const QString& value) { m_Administration = value; }
    const QDateTime& LastModifiedDate() const { return m_LastModifiedDate; }
    void setLastModifiedDate(const QDateTime& value) { m_LastModifiedDate = value; }
    const QString& LastModifiedBy() const { return m_LastModifiedBy; }
    void setLastModifiedBy(const QString& value) { m_LastModifiedBy = value; }
    const QString& SiteName() const { return m_SiteName; }
    void setSiteName(const QString& value) { m_SiteName = value; }
    double SiteAltitude() const { return m_SiteAltitude; }
    void setSiteAltitude(double value) { m_SiteAltitude = value; }
    double Azimuth() const { return m_Azimuth; }
    void setAzimuth(double value) { m_Azimuth = value; }
    double Frequency() const { return m_Frequency; }
    void setFrequency(double value) { m_Frequency = value; }
    double Latitude() const { return m_Latitude; }
    void setLatitude(double value) { m_Latitude = value; }
    double Longitude() const { return m_Longitude; }
    void setLongitude(double value) { m_Longitude = value; }
    double x() const { return m_X; }
    double Y() const { return m_Y; }
    double Z() const { return m_Z; }
    int Operational() const { return m_Operational; }
    void setOperational(int value) { m_Operational = value; }
    int Source() const { return m_Source; }
    void setSource(int value) { m_Source = value; }
    const QString& ImportSource() const { return m_ImportSource; }
    void setImportSource(const QString& value) { m_ImportSource = value; }
    int RecordType() const { return m_RecordType; }
    void setRecordType(int value) { m_RecordType = value; }
    const QString& UUID() const { return m_UUID; }
    void setUUID(const QString& value) { m_UUID = value; }
    const QString& AuxiliaryString() const { return m_AuxiliaryString; }
    void setAuxiliaryString(const QString& value) { m_AuxiliaryString = value; }

    // "ILS" for 10, "VOR" for 11, else empty; a negative index means the own type.
    QString TypeToString(int index) const;
    // "Undefined" for -1, "LEGBAC ASCII" for 4, else "Unrecognised (n)"; a
    // negative index means the own source.
    QString GetDataSourceString(int index) const;
    // The chord in metres to a broadcast assignment on the 6371000 m sphere.
    double ComputeBCSeparation(cBCStation& OtherStation);
    void ComputeCartesianCoordinates(double EarthRadius);
    // A new GUID of 32 hexadecimal digits.
    void CreateUUID();
    // "NAME ILS@ 272° - 109.500MHz"; the argument has no effect.
    QString AssignmentInfoToString(bool ShowAsdBW) const;
    // DDMMSS and "N" or "S", to the nearest second.
    static QString LatitudeToString(double Latitude);
    QString GetLatitudeString() const { return LatitudeToString(m_Latitude); }
    QString GetItuLatitudeString() const;
    // DDDMMSS and "E" or "W", to the nearest second.
    static QString LongitudeToString(double Longitude);
    QString GetLongitudeString() const { return LongitudeToString(m_Longitude); }
    QString GetItuLongitudeString() const;

private:
    QString m_Key;
    QString m_UUID;
    QString m_Administration;
    QString m_SiteName;
    double m_SiteAltitude = UnsetValue;
    double m_Frequency = 0;
    double m_Latitude = 0;
    double m_Longitude = 0;
    double m_Azimuth = UnsetValue;
    double m_X = 0;
    double m_Y = 0;
    double m_Z = 0;
    int m_Operational = 0;
    int m_Source = 0;
    int m_RecordType = 3;
    QString m_AuxiliaryString;
    QDateTime m_LastModifiedDate;
    QString m_LastModifiedBy;
    QString m_ImportSource;
};
