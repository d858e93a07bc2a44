#pragma once

#include "model/cCoordinatedCountries.h"
#include "model/cDuplicateItem.h"
#include "model/cRecordText.h"
#include "model/cSharedRef.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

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

// One broadcast assignment: one transmitter at one site on one frequency.
// Numbers marked "unset" hold UnsetValue and count as known only when greater.
// Frequencies in MHz, bandwidth in kHz, powers in dBkW, heights and distances
// in metres, positions in decimal degrees (north and east positive).
class cBCStation {
public:
    cBCStation();
    ~cBCStation();
    cBCStation(const cBCStation&) = delete;
    cBCStation& operator=(const cBCStation&) = delete;

    // True when the record is usable (frequency above 0 and a key); with
    // bStrict also the ranges and the agreement of power and polarisation.
    // The strict test may derive and store the total ERP.
    bool Validate(bool bStrict = false) const;
    // An independent copy equal in every stored field but ReferenceDistance.
    std::unique_ptr<cBCStation> Clone() const;
    // True when the technical values equal those of Station in single
    // precision; with StrictCompare also the administrative values.
    bool Compare(const cBCStation& Station, bool StrictCompare) const;
    // The record as one row of the station file (or the header row), without
    // a line end, and back: fills a new record from a row whose fields are
    // mapped by the header tags.
    QString StationToString(bool bReturnColumnHeaders) const;
    void StringToStation(const QString& sStation, const QStringList& ColumnHeaders);
    // Bandwidth from the band of a frequency in MHz: 300 kHz in 87.5-108,
    // 1536 in 174-240, 8000 in 470-860; unchanged elsewhere.
    void UpdateBandwidthFromFrequency(double Frequency);
    // The index in the key ("ID:17" gives 17); a key shorter than three
    // characters fails with an invalid-argument error.
    qint32 GetIDFromKey() const;

    const QString& Key() const { return m_Key; }
    bool Selected() const { return m_Selected; }
    void setSelected(bool value) { m_Selected = value; }
    bool Hidden() const { return m_Hidden; }
    void setHidden(bool value) { m_Hidden = value; }
    bool Delete() const { return m_Delete; }
    void setDelete(bool value) { m_Delete = value; }
    // The stored colour, or the colour of the data source when it is unset.
    int Colour() const;
    void setColour(int value) { m_Colour = value; }
    // True when the record holds a colour of its own (else Colour() is its data source's).
    bool HasOwnColour() const { return m_Colour != int(UnsetValue); }
    QString Administration() const { return m_Administration.toString(); }
    void setAdministration(const QString& value) { m_Administration = value; }
    QString Country() const { return m_Country.toString(); }
    void setCountry(const QString& value) { m_Country = value; }
    QString ItuNumber() const { return OtherText(&OtherTexts::ItuNumber); }
    void setItuNumber(const QString& value) { setOtherText(&OtherTexts::ItuNumber, value); }
    QString state() const { return OtherText(&OtherTexts::state); }
    void setState(const QString& value) { setOtherText(&OtherTexts::state, value); }
    QString UpdateCode() const { return OtherText(&OtherTexts::UpdateCode); }
    void setUpdateCode(const QString& value) { setOtherText(&OtherTexts::UpdateCode, value); }
    // The stored text when it reads as a date with its year in full, else empty.
    QString EntryDate() const;
    void setEntryDate(const QString& value) { m_EntryDate = value; }
    // The text as set, date or not.
    QString StoredEntryDate() const { return m_EntryDate.toString(); }
    QString ST61MIFR() const { return OtherText(&OtherTexts::ST61MIFR); }
    void setST61MIFR(const QString& value) { setOtherText(&OtherTexts::ST61MIFR, value); }
    QString PLANAPDX() const { return OtherText(&OtherTexts::PLANAPDX); }
    void setPLANAPDX(const QString& value) { setOtherText(&OtherTexts::PLANAPDX, value); }
    int Content() const { return m_Content; }
    void setContent(int value) { m_Content = value; }
    QString AdministrationReference() const { return m_AdministrationReference.toString(); }
    void setAdministrationReference(const QString& value) { m_AdministrationReference = value; }
    QString Restrictions() const { return OtherText(&OtherTexts::Restrictions); }
    void setRestrictions(const QString& value) { setOtherText(&OtherTexts::Restrictions, value); }
    // The record's coordinated countries; created when first asked for.
    cCoordinatedCountries& CoordinatedCountries();
    const cCoordinatedCountries& CoordinatedCountries() const;
    void setCoordinatedCountries(std::unique_ptr<cCoordinatedCountries> value);
    // The indexes of the records that duplicate this one; created when first asked for.
    cDuplicateItem& DuplicateReferences();
    const cDuplicateItem& DuplicateReferences() const;
    void setDuplicateReferences(std::unique_ptr<cDuplicateItem> value);
    const QDateTime& LastModifiedDate() const { return m_LastModifiedDate; }
    void setLastModifiedDate(const QDateTime& value) { m_LastModifiedDate = value; }
    QString LastModifiedBy() const { return m_LastModifiedBy.toString(); }
    void setLastModifiedBy(const QString& value) { m_LastModifiedBy = value; }
    QString SiteName() const { return m_SiteName.toString(); }
    void setSiteName(const QString& value) { m_SiteName = value; }
    QString StationName() const { return m_StationName.toString(); }
    void setStationName(const QString& value) { m_StationName = value; }
    double SiteAltitude() const { return m_SiteAltitude; }
    void setSiteAltitude(double value) { m_SiteAltitude = value; }
    double AntennaHeight() const { return m_AntennaHeight; }
    void setAntennaHeight(double value) { m_AntennaHeight = value; }
    int Polarisation() const { return m_Polarisation; }
    void setPolarisation(int value) { m_Polarisation = value; }
    // The stored total ERP; an unset total is first derived from ERPH and
    // ERPV (their power sum to 0.1 dB) and kept.
    double TotalERP() const;
    void setTotalERP(double value) { m_TotalERP = value; }
    double ERPV() const { return m_ERPV; }
    void setERPV(double value) { m_ERPV = value; }
    double ERPH() const { return m_ERPH; }
    void setERPH(double value) { m_ERPH = value; }
    double Frequency() const { return m_Frequency; }
    // Stores the frequency (MHz) and fills a bandwidth not above 0 from its band.
    void setFrequency(double value);
    QString GridReference() const { return OtherText(&OtherTexts::GridReference); }
    void setGridReference(const QString& value) { setOtherText(&OtherTexts::GridReference, value); }
    double Latitude() const { return m_Latitude; }
    void setLatitude(double value);
    double Longitude() const { return m_Longitude; }
    void setLongitude(double value);
    // Earth-centred coordinates in metres, as last computed.
    double x() const { return m_X; }
    double Y() const { return m_Y; }
    double Z() const { return m_Z; }
    // Aeronautical assessment inputs: empty outside 87.5-108 MHz, otherwise the
    // stored value when it is (or reads as) a number above 0, else the default.
    QVariant VrpMax() const;
    void setVrpMax(const QVariant& value) { m_VrpMax = value; }
    QVariant Apertures() const;
    void setApertures(const QVariant& value) { m_Apertures = value; }
    QVariant A1Suppression() const;
    void setA1Suppression(const QVariant& value) { m_A1Suppression = value; }
    // True when the record holds its own value, not the default.
    bool HasOwnApertures() const;
    bool HasOwnVrpMax() const;
    bool HasOwnA1Suppression() const;
    // The defaults: apertures and A1 suppression from the total ERP (dBkW),
    // the VRP loss from the apertures.
    static double DefaultApertures(double ERP);
    static double DefaultVrpMax(double Apertures);
    static double DefaultA1Suppression(double ERP);
    // Pattern attenuation in dB at bearing 10 * index degrees (index 0-35); an
    // unset element reads 0. An index outside 0-35 fails.
    double HRPH(int index) const;
    void setHRPH(int index, double value);
    double HRPV(int index) const;
    void setHRPV(int index, double value);
    // The pattern value of the record's polarisation (the smaller for mixed).
    double HrpMax(int index) const;
    // Effective antenna height in m at bearing 10 * index degrees; setting a
    // value above EffHgtMax raises it.
    double EffHgt(int index) const;
    void setEffHgt(int index, double value);
    double EffHgtMax() const { return m_EffHgtMax; }
    void setEffHgtMax(double value) { m_EffHgtMax = value; }
    bool ContainsEffHgtArray() const;
    double Bandwidth() const { return m_Bandwidth; }
    void setBandwidth(double value) { m_Bandwidth = value; }
    int Operational() const { return m_Operational; }
    void setOperational(int value) { m_Operational = value; }
    // 2 (not set) outside 87.5-108 MHz, else the stored value.
    int ClearedAeronautical() const;
    void setClearedAeronautical(int value) { m_ClearedAeronautical = value; }
    int ClearedBroadcaster() const;
    void setClearedBroadcaster(int value) { m_ClearedBroadcaster = value; }
    // The stored text when it reads as a date with its year in full, else empty.
    QString InUseDate() const;
    void setInUseDate(const QString& value) { m_InUseDate = value; }
    QString StoredInUseDate() const { return m_InUseDate.toString(); }
    double LaunchDelay() const { return m_LaunchDelay; }
    void setLaunchDelay(double value) { m_LaunchDelay = value; }
    double AntennaAzimuth() const { return m_AntennaAzimuth; }
    void setAntennaAzimuth(double value) { m_AntennaAzimuth = value; }
    double AntennaElevation() const { return m_AntennaElevation; }
    void setAntennaElevation(double value) { m_AntennaElevation = value; }
    double AntennaBeamWidth() const { return m_AntennaBeamWidth; }
    void setAntennaBeamWidth(double value) { m_AntennaBeamWidth = value; }
    double AntennaGain() const { return m_AntennaGain; }
    void setAntennaGain(double value) { m_AntennaGain = value; }
    QString StationClass() const { return m_StationClass.toString(); }
    void setStationClass(const QString& value) { m_StationClass = value; }
    QString ModulationSystem() const { return m_ModulationSystem.toString(); }
    void setModulationSystem(const QString& value) { m_ModulationSystem = value; }
    QString SpectrumMask() const { return m_SpectrumMask.toString(); }
    void setSpectrumMask(const QString& value) { m_SpectrumMask = value; }
    QString ReferenceNetwork() const { return m_ReferenceNetwork.toString(); }
    void setReferenceNetwork(const QString& value) { m_ReferenceNetwork = value; }
    QString ReferenceConfiguration() const { return m_ReferenceConfiguration.toString(); }
    void setReferenceConfiguration(const QString& value) { m_ReferenceConfiguration = value; }
    QString PlanEntry() const { return m_PlanEntry.toString(); }
    void setPlanEntry(const QString& value) { m_PlanEntry = value; }
    QString AssignmentCode() const { return m_AssignmentCode.toString(); }
    void setAssignmentCode(const QString& value) { m_AssignmentCode = value; }
    QString AuxiliaryString() const { return m_AuxiliaryString.toString(); }
    void setAuxiliaryString(const QString& value) { m_AuxiliaryString = value; }
    QString AntennaPatternFile() const { return m_AntennaPatternFile.toString(); }
    void setAntennaPatternFile(const QString& value) { m_AntennaPatternFile = value; }
    double ReferenceDistance() const { return m_ReferenceDistance; }
    void setReferenceDistance(double value) { m_ReferenceDistance = value; }
    bool Directional() const { return IsDirectional(); }
    QString ImportSource() const { return m_ImportSource.toString(); }
    void setImportSource(const QString& value) { m_ImportSource = value; }
    int Source() const { return m_Source; }
    void setSource(int value) { m_Source = value; }
    int RecordType() const { return m_RecordType; }
    void setRecordType(int value) { m_RecordType = value; }
    QString AssignmentID() const { return m_AssignmentID.toString(); }
    // Its characters without a copy, valid while the ID is unchanged.
    QAnyStringView AssignmentIDView() const { return m_AssignmentID.view(); }
    void setAssignmentID(const QString& value) { m_AssignmentID = value; }
    QString AllotmentID() const { return m_AllotmentID.toString(); }
    void setAllotmentID(const QString& value) { m_AllotmentID = value; }
    QString SFNID() const { return m_SFNID.toString(); }
    void setSFNID(const QString& value) { m_SFNID = value; }
    int AssignmentStatus() const { return m_AssignmentStatus; }
    void setAssignmentStatus(int value) { m_AssignmentStatus = value; }
    QString Comments() const { return m_Comments.toString(); }
    void setComments(const QString& value) { m_Comments = value; }
    QString UUID() const { return m_UUID.toString(); }
    void setUUID(const QString& value) { m_UUID = value; }
    QString FrequencyPlanMasterCompatibility() const { return m_FrequencyPlanMasterCompatibility.toString(); }
    void setFrequencyPlanMasterCompatibility(const QString& value) {
        m_FrequencyPlanMasterCompatibility = value;
    }
    QString FrequencyPlanMasterRecord() const { return m_FrequencyPlanMasterRecord.toString(); }
    void setFrequencyPlanMasterRecord(const QString& value) { m_FrequencyPlanMasterRecord = value; }
    QString LicenceNumber() const { return m_LicenceNumber.toString(); }
    void setLicenceNumber(const QString& value) { m_LicenceNumber = value; }
    QString EmissionDesignator() const { return m_EmissionDesignator.toString(); }
    void setEmissionDesignator(const QString& value) { m_EmissionDesignator = value; }

    // Patterns, heights and list texts. List texts are "[" + elements joined by
    // the separator + "]", or empty for no list.
    // Bandwidth from the bandwidth element of the emission designator ("200K",
    // "2K70", "100H"); False and no change when there is none.
    bool UpdateBandwidthFromEmissionDesignator();
    QString EffHgtToString(const QString& Separator, qint32 SignificantFigures) const;
    // EffHgtMax becomes the largest stored effective height (unset when none).
    double ComputeEffHgtMax();
    bool IsEffHgtOneValue() const;
    bool HasHHRP() const;
    bool HasVHRP() const;
    // Unsets a pattern whose values are all 0 or that the polarisation does
    // not use; True when either pattern has a value other than 0.
    bool CleanupAntennaPatterns();
    bool IsHDirectional() const;
    bool IsVDirectional() const;
    bool IsDirectional() const;
    QString HRPHToString(const QString& Separator) const;
    QString HRPVToString(const QString& Separator) const;
    QString HRPToString(const QString& Separator) const;
    // Country codes, each followed by "=" and its status letter when AddStatus.
    QString CoordinatedCountriesToString(const QString& Separator, bool AddStatus) const;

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
    // Stat List name rules (mStatListNames): reads type, status and service
    // from the site name and rewrites it; the 18-character name field.
    QString UpdateFromStatListName(bool bCleanupSiteName);
    QString GetStatListSiteName() const;
    QString ContentToString(int index = -1) const;
    QString GetDataSourceString(int index = -1) const;
    int GetDataSourceColour(int index = -1) const;

    // Chord distance in metres to another record on a sphere of 6371000 m;
    // brings both records' Earth-centred coordinates up to date first.
    double ComputeSeparation(cBCStation& OtherStation);
    // True when OtherStation duplicates this record: within the distance of the
    // proximity code DecimalPlaces (-4..-1: 10 km..10 m, -999 GE84, -9999 GE06)
    // and from another source or with matching assignment identifiers (or
    // IgnoreAssignmentID). A duplicate's index is appended to DuplicateReferences.
    bool CheckDuplicate(cBCStation& OtherStation, bool IgnoreAssignmentID, const qint32& DecimalPlaces);
    // Sets x, Y and Z from the position on a sphere of EarthRadius metres.
    // Repeated calls for an unchanged position reuse the stored values.
    void ComputeCartesianCoordinates(double EarthRadius);

    // Gives the record a new identifier of 32 hexadecimal digits.
    void CreateUUID();

    // --- Positions, grid references and channels ---
    // Position texts with the hemisphere letter between degrees and minutes
    // ("51N3000", "000W0739"; with symbols 51°N 30' 00"). The readers
    // return -9999 when the text has no hemisphere letter of their kind and
    // fail with an invalid-argument error when fewer than two characters follow
    // it. These four read nothing of the record.
    static double StringToLatitude(const QString& sLatitude);
    static double StringToLongitude(const QString& sLongitude);
    static QString LatitudeToString(double Latitude, bool AddSymbols);
    static QString LongitudeToString(double Longitude, bool AddSymbols);
    // The record's position as text; empty beyond +-90 and +-180.
    QString GetLatitudeString(bool AddSymbols) const;
    QString GetLongitudeString(bool AddSymbols) const;
    // ITU forms: sign, degrees, minutes, seconds ("+513000", "-0000739").
    QString GetItuLatitudeString() const;
    QString GetItuLongitudeString() const;

    // Channel name of a frequency (MHz) and bandwidth (kHz); empty when none.
    static QString Frequency2Channel(double Frequency, double Bandwidth);
    QString GetChannel() const;
    // Centre frequency in MHz of a channel name, 0 when unknown; a UHF number
    // also sets the bandwidth to 8000 kHz.
    double Channel2Frequency(const QString& sChannel);
    // Stores the centre frequency of a channel name without the bandwidth fill
    // of setFrequency (0 for an unknown name).
    void SetChannel(const QString& sChannel);

    // The position as an Irish Grid, GB National Grid or GEOREF reference
    // without blanks, by the area it lies in; "Error" from a grid writer, empty
    // on another failure.
    QString GetAlphanumericGrid(qint32 NumFigures) const;
    // Sets the position from GB National Grid metres; unchanged on failure.
    void UpdatePositionFromNumericGrids(double Easting, double Northing);
    // Sets the position from an Irish ("I" first) or GB reference (CI for the
    // Channel Islands); unchanged when the text is neither.
    void UpdatePositionFromAlphanumericGrid(const QString& sAlphanumericGrid);
    // --- end of positions, grid references and channels ---

    // Display texts, with the user's locale separators. Powers in dBW when
    // ShowAsdBW (dBkW + 30), else dBkW; the stored total ERP is read as it is.
    QString AssignmentLabel() const;
    QString AssignmentDescription(bool ShowAsdBW) const;
    QString AssignmentInfoToString(bool ShowAsdBW, bool SuppressSource) const;
    // KML <Data> elements without the enclosing element; powers in dBkW.
    QString KmlExtendedData() const;

    // The failures of this record against its plan entry, joined with ", ";
    // empty when compatible. Tolerances 0.5 m and 0.1 dB in single precision.
    QString ComputePlanCompatibility(const cBCStation& PlanMasterStation) const;

    // Asks the ITU web service for the site altitude and the 36 effective
    // heights of the record's position, antenna height and country. True when
    // the reply was valid (ReadItuHeightsReply); the heights are then stored,
    // with the site altitude when the record has none. Sends nothing when the
    // antenna height is not above 0. *unreachable, when given, tells whether
    // the service gave no reply at all; *badReply whether it answered with
    // an error or with a reply that was refused.
    bool UpdateItuHeights(bool* unreachable = nullptr, bool* badReply = nullptr);
    // Reads a reply of that service (lines "t_site_alt=..." and
    // "t_eff_hgt@azm<degrees>=...") into the record as UpdateItuHeights does.
    // False, with nothing stored, unless every slot has exactly one value and
    // every height is a finite number in its plausible range (below). The
    // site altitude (the last such line) is judged the same way, but only
    // where it would be written: a record that has one keeps it whatever the
    // reply says.
    bool ReadItuHeightsReply(const QByteArray& reply);
    // The plausible values of a reply, in metres: an effective height above
    // the terrain 3 to 15 km around the site (below it for a valley site, by
    // a few hundred metres at most), and a site altitude (from the Dead Sea
    // shore to above the highest summit).
    static constexpr double ItuMinimumHeight = -450;
    static constexpr double ItuMaximumHeight = 10000;
    static constexpr double ItuMinimumSiteAltitude = -450;
    static constexpr double ItuMaximumSiteAltitude = 9000;
    // Fills HRPH and HRPV from a Planet pattern file turned by Azimuth (mPlanetPatterns).
    bool ImportPlanetAntenna(const QString& filename, double Azimuth, qint32 Polarisation);
    // Downloads the address into the file (replaced atomically); True on success.
    bool DownloadFile(const QString& sSourceUrl, const QString& sLocalFile);

    // Setting (group and key) holding the scheme and host of the ITU web
    // server, and its default.
    static constexpr const char* ItuServerSettingsGroup = "Settings";
    static constexpr const char* ItuServerSettingsKey = "ItuEffectiveHeightServer";
    static constexpr const char* ItuServerDefault = "http://www.itu.int";

private:
    // Texts that no station file holds, apart while none is set.
    struct OtherTexts {
        QString ItuNumber;
        QString state;
        QString UpdateCode;
        QString ST61MIFR;
        QString PLANAPDX;
        QString Restrictions;
        QString GridReference;
    };
    static inline const QString s_NoText;
    const QString& OtherText(QString OtherTexts::*field) const {
        return m_OtherTexts ? (*m_OtherTexts).*field : s_NoText;
    }
    void setOtherText(QString OtherTexts::*field, const QString& value) {
        if (!m_OtherTexts) {
            if (value.isNull()) return;
            m_OtherTexts = std::make_unique<OtherTexts>();
        }
        (*m_OtherTexts).*field = value;
    }

    friend class cBCStations;
    friend class cSharedSets;
    friend struct cBCStationTestPeer;

    // 36 values, held as 16-bit whole numbers while every value is one.
    class Values36 {
    public:
        Values36() { m_Whole.fill(qint16(UnsetValue)); }
        Values36(const Values36& other) : m_Whole(other.m_Whole) {
            if (other.m_Exact) m_Exact = std::make_unique<std::array<double, 36>>(*other.m_Exact);
        }
        Values36& operator=(const Values36&) = delete;
        double operator[](std::size_t index) const {
            return m_Exact ? (*m_Exact)[index] : double(m_Whole[index]);
        }
        void set(std::size_t index, double value);

    private:
        std::array<qint16, 36> m_Whole;
        std::unique_ptr<std::array<double, 36>> m_Exact; // every value, once one is not short and whole
    };

    using ValuesRef = cSharedRef<Values36>;

    // Open to the model only: the collection, the station file and Clone.
    void setKey(const QString& value) { m_Key = value; }
    void setX(double value);
    void setY(double value);
    void setZ(double value);

    // Stored pattern and height elements (UnsetValue when unset); fail outside 0-35.
    double StoredHRPH(int index) const;
    double StoredHRPV(int index) const;
    static void CheckIndex(int index);
    void ReadCountryList() const;
    // Sets an element, first copying a set that other records share.
    static void SetElement(ValuesRef& values, int index, double value);

    bool InFMBand() const;
    QVariant AeronauticalValue(const QVariant& stored, double fallback) const;

    // Time limit of the ITU web service request.
    static inline int s_DownloadTimeoutMs = 30000;

    double m_SiteAltitude = UnsetValue;
    double m_AntennaHeight = UnsetValue;
    mutable double m_TotalERP = UnsetValue; // derived and kept by the TotalERP getter
    double m_ERPV = UnsetValue;
    double m_ERPH = UnsetValue;
    double m_Frequency = 0;
    double m_Latitude = 0;
    double m_Longitude = 0;
    double m_X = 0;
    double m_Y = 0;
    double m_Z = 0;
    double m_CartesianRadius = 0; // radius of x, Y, Z for the current position; 0 when stale
    double m_EffHgtMax = UnsetValue;
    double m_Bandwidth = 0;
    double m_ReferenceDistance = UnsetValue;
    double m_LaunchDelay = 0;
    double m_AntennaAzimuth = UnsetValue;
    double m_AntennaElevation = 0;
    double m_AntennaBeamWidth = 0;
    double m_AntennaGain = 0;
    // The 36-element sets; null while every element is unset. Records read
    // from the same lists share them until one is changed.
    ValuesRef m_HRPH;
    ValuesRef m_HRPV;
    ValuesRef m_EffHgt;
    // Owned collections; null until first used.
    mutable std::unique_ptr<cCoordinatedCountries> m_CoordinatedCountries;
    // Coordinated countries from a station file in their written form
    // ("[F=P;D=A]"), shared by the records of equal lists; read into
    // m_CoordinatedCountries when first asked for.
    mutable cRecordText m_CountryList;
    std::unique_ptr<OtherTexts> m_OtherTexts;
    std::unique_ptr<cDuplicateItem> m_DuplicateReferences;
    cRecordValue m_VrpMax;
    cRecordValue m_Apertures{QVariant(1.0)};
    cRecordValue m_A1Suppression;
    QDateTime m_LastModifiedDate;
    QString m_Key;
    cRecordText m_Administration;
    cRecordText m_Country;
    cRecordText m_SiteName;
    cRecordText m_StationName;
    cRecordText m_ModulationSystem;
    cRecordText m_SpectrumMask;
    cRecordText m_ReferenceNetwork;
    cRecordText m_ReferenceConfiguration;
    cRecordText m_PlanEntry;
    cRecordText m_AssignmentCode;
    cRecordText m_ImportSource;
    cRecordText m_Comments;
    cRecordText m_UUID;
    cRecordText m_FrequencyPlanMasterRecord;
    cRecordText m_FrequencyPlanMasterCompatibility;
    cRecordText m_EmissionDesignator;
    cRecordText m_LicenceNumber;
    cRecordText m_InUseDate;
    cRecordText m_AuxiliaryString;
    cRecordText m_AntennaPatternFile;
    cRecordText m_StationClass;
    cRecordText m_AssignmentID;
    cRecordText m_AllotmentID;
    cRecordText m_SFNID;
    cRecordText m_AdministrationReference;
    cRecordText m_EntryDate;
    cRecordText m_LastModifiedBy;
    int m_Polarisation = 0;
    int m_Operational = 2;
    int m_Source = 0;
    int m_ClearedAeronautical = 2;
    int m_ClearedBroadcaster = 2;
    int m_Content = -1;
    int m_RecordType = 3;
    int m_AssignmentStatus = 9;
    int m_Colour = int(UnsetValue);
    bool m_Selected = true;
    bool m_Hidden = false;
    bool m_Delete = false;
};
