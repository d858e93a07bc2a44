/*
 * Builds one fully populated station record, so that tests can tell when a field is lost or lands
 * in the wrong place. FullStation takes the key from a one-column station-file row, fills the rest
 * through the record's setters and ends with the coordinated countries and duplicate references.
 * The order of the setters matters, because some of them also change other fields. Each call
 * returns a new record that the caller owns.
 */
#include "StationBuilder.h"

#include "model/cCoordinatedCountry.h"

namespace StationBuilder {

namespace {

// The code goes both to the country itself and, beside it, to the collection's Add. Moving the
// pointer does not touch the code, so the two arguments of Add do not depend on each other.
void AddCountry(cBCStation& station, const QString& code, bool pending, bool rejected) {
    auto country = std::make_shared<cCoordinatedCountry>();
    country->setCountry(code);
    country->setCoordinationPending(pending);
    country->setCoordinationRejected(rejected);
    station.CoordinatedCountries().Add(std::move(country), code);
}

} // namespace

std::unique_ptr<cBCStation> FullStation() {
    auto s = std::make_unique<cBCStation>();
    // The key is the collection's to give; a station-file row may carry one.
    s->StringToStation(QStringLiteral("ID:42"), {QStringLiteral("KEY")});

    s->setSelected(false);
    s->setHidden(true);
    s->setDelete(true);
    // The three bytes 12, 34 and 56 differ, so a swapped byte order shows.
    s->setColour(0x123456);
    s->setAdministration(QStringLiteral("G"));
    s->setCountry(QStringLiteral("GBR"));
    s->setItuNumber(QStringLiteral("ITU-0042"));
    s->setState(QStringLiteral("Kent"));
    s->setUpdateCode(QStringLiteral("M"));
    s->setEntryDate(QStringLiteral("12/11/2019"));
    s->setST61MIFR(QStringLiteral("ST61-7"));
    s->setPLANAPDX(QStringLiteral("P"));
    s->setContent(3);
    s->setAdministrationReference(QStringLiteral("ADM-REF-9"));
    s->setRestrictions(QStringLiteral("No night service"));
    // Day, month, hour, minute and second are all different numbers, so exchanged parts show.
    s->setLastModifiedDate(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    s->setLastModifiedBy(QStringLiteral("HOST\\planner"));
    // The comma and the double quotes are deliberate content: a double quote reads back from the
    // station file as two apostrophes, which StationFileFields allows for.
    s->setSiteName(QStringLiteral("Wrotham, \"Kent\""));
    s->setStationName(QStringLiteral("Radio Wrotham"));
    s->setSiteAltitude(123);
    s->setAntennaHeight(45.5);
    s->setPolarisation(bcpMixed);
    s->setTotalERP(13.5);
    s->setERPV(10.25);
    s->setERPH(10.75);
    s->setFrequency(98.4);
    s->setBandwidth(250); // after the frequency, which fills 300
    s->setGridReference(QStringLiteral("TQ6059"));
    s->setLatitude(51.3125);
    s->setLongitude(0.3375);
    // Needs the latitude and longitude, so it stays below their setters.
    s->ComputeCartesianCoordinates(6371000);
    s->setVrpMax(6.5);
    s->setApertures(2.0);
    s->setA1Suppression(3.5);
    // The horizontal values run from 0.5 to 10 and start again at index 20; the vertical ones run
    // from 1.25 to 8.25 and start again at index 15. The first are multiples of 0.5 and the second
    // never are, so exchanged patterns differ at every index. Heights rise from 100 to 345.
    for (int i = 0; i < 36; ++i) {
        s->setHRPH(i, 0.5 + (i % 20) * 0.5);
        s->setHRPV(i, 1.25 + (i % 15) * 0.5);
        s->setEffHgt(i, 100 + 7 * i);
    }
    s->setEffHgtMax(400); // above the largest height, which raised it to 345
    s->setOperational(1);
    s->setClearedAeronautical(1);
    s->setClearedBroadcaster(0);
    s->setInUseDate(QStringLiteral("04/03/2021"));
    s->setLaunchDelay(1.5);
    s->setAntennaAzimuth(45);
    s->setAntennaElevation(2.5);
    s->setAntennaBeamWidth(30);
    s->setAntennaGain(6.25);
    s->setStationClass(QStringLiteral("BC"));
    s->setModulationSystem(QStringLiteral("FM stereo"));
    s->setSpectrumMask(QStringLiteral("Mask-A"));
    s->setReferenceNetwork(QStringLiteral("RN1"));
    s->setReferenceConfiguration(QStringLiteral("RPC2"));
    s->setPlanEntry(QStringLiteral("PE-5"));
    s->setAssignmentCode(QStringLiteral("AC-6"));
    s->setAuxiliaryString(QStringLiteral("aux text"));
    s->setAntennaPatternFile(QStringLiteral("/patterns/wrotham.pat"));
    s->setReferenceDistance(1500);
    s->setImportSource(QStringLiteral("BRIFIC 2023/10"));
    s->setSource(sdsBRIFIC);
    s->setRecordType(srtLicensed);
    s->setAssignmentID(QStringLiteral("AUI-77"));
    s->setAllotmentID(QStringLiteral("ALI-78"));
    s->setSFNID(QStringLiteral("SFN-79"));
    s->setAssignmentStatus(basNotified);
    s->setComments(QStringLiteral("first line; second"));
    s->setUUID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    s->setFrequencyPlanMasterCompatibility(QStringLiteral("Frequency"));
    s->setFrequencyPlanMasterRecord(QStringLiteral("ID:7"));
    s->setLicenceNumber(QStringLiteral("LIC-123"));
    s->setEmissionDesignator(QStringLiteral("256KF8EHF"));
    // One country is pending, one rejected and one neither, so each status has its own example.
    AddCountry(*s, QStringLiteral("F"), true, false);
    AddCountry(*s, QStringLiteral("D"), false, true);
    AddCountry(*s, QStringLiteral("HOL"), false, false);
    s->DuplicateReferences().AddID(12);
    s->DuplicateReferences().AddID(15);
    return s;
}

} // namespace StationBuilder
