#pragma once

#include <QString>

// Marker of an unset numeric field; a value is known only when greater.
inline constexpr double UnsetValue = -9999;

// Polarisation codes.
enum BCPolarisation { bcpNone = 0, bcpHorizontal = 1, bcpVertical = 2, bcpMixed = 3 };
// Record type codes (10 and 11 belong to aeronautical records).
enum StationRecordType { srtInUse = 0, srtLicensed = 1, srtInternational = 2, srtUndefined = 3 };
// Assignment status codes.
enum BCAssignmentStatus {
    basOnAir = 0,
    basPlannedCoordinated = 1,
    basPlannedNotCoordinated = 2,
    basSuppressed = 3,
    basTemporary = 4,
    basPublished = 5,
    basRecorded = 6,
    basNotified = 7,
    basOther = 8,
    basUnknown = 9
};
// Three-state flags: 0 no, 1 yes, 2 not set.
enum TriState { tsNo = 0, tsYes = 1, tsNotSet = 2 };
// The format a record came from.
enum StationDataSource {
    sdsUndefined = -1,
    sdsUserDefined = 0,
    sdsATDIStation2 = 1,
    sdsEBULegbacBinary = 2,
    sdsStatList = 3,
    sdsLegbacAscii = 4,
    sdsTechRegLicensed = 5,
    sdsTechRegCommissioned = 6,
    sdsTechRegRTPG = 7,
    sdsSBS = 8,
    sdsBRIFIC = 9,
    sdsENotice = 10,
    sdsWiesbaden95 = 11,
    sdsChester97 = 12,
    sdsChirplusBC = 13
};

// One broadcast assignment.
class cBCStation {
public:
    cBCStation() = default;

    int Polarisation() const { return m_Polarisation; }
    void setPolarisation(int value) { m_Polarisation = value; }
    int RecordType() const { return m_RecordType; }
    void setRecordType(int value) { m_RecordType = value; }
    int AssignmentStatus() const { return m_AssignmentStatus; }
    void setAssignmentStatus(int value) { m_AssignmentStatus = value; }
    int Content() const { return m_Content; }
    void setContent(int value) { m_Content = value; }
    const QString& StationName() const { return m_StationName; }
    void setStationName(const QString& value) { m_StationName = value; }
    int Source() const { return m_Source; }
    void setSource(int value) { m_Source = value; }
    int Colour() const { return m_Colour; }
    void setColour(int value) { m_Colour = value; }
    const QString& UpdateCode() const { return m_UpdateCode; }
    void setUpdateCode(const QString& value) { m_UpdateCode = value; }
    const QString& PLANAPDX() const { return m_PLANAPDX; }
    void setPLANAPDX(const QString& value) { m_PLANAPDX = value; }
    const QString& UUID() const { return m_UUID; }
    void setUUID(const QString& value) { m_UUID = value; }

    // Value sets and their texts. An `index` below 0 means the record's own value.
    QString UpdateCodeToString() const;
    QString PLANAPDXToString() const;
    static int StringToPolarisation(const QString& sPolarisation);
    QString PolarisationToString(int index = -1) const;
    QString PolarisationToChar() const;
    QString TypeToString(int index = -1) const;
    QString StatusToString(int index = -1) const;
    QString StatusToChar(int index = -1) const;
    void NameToContent();
    QString ContentToString(int index = -1) const;
    QString GetDataSourceString(int index = -1) const;
    int GetDataSourceColour(int index = -1) const;

    // Gives the record a new identifier of 32 hexadecimal digits.
    void CreateUUID();

private:
    QString m_StationName;
    int m_Polarisation = 0;
    QString m_UUID;
    int m_Source = 0;
    int m_Content = -1;
    QString m_UpdateCode;
    QString m_PLANAPDX;
    int m_RecordType = 3;
    int m_AssignmentStatus = 9;
    int m_Colour = int(UnsetValue);
};
