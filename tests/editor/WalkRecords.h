#pragma once

// The walks' own records beside the table's, shared by the tests that go
// over every kind of record the walks build.

#include "EveryControlTable.h"

namespace EveryControl {

const char* const kHoldsV = "horizontal H 3 holding a V 20";
const char* const kHoldsH = "vertical V 20 holding an H 3";
const char* const kNoPosition = "no position";
const char* const kUnnamed = "countries without a name";
const char* const kOwnA1 = "own A1 suppression 85 at 10 dBkW";
const char* const kEnvelopeOverPattern = "TV drawing its envelope over a stored pattern";
const char* const kHorizontalTotalOnly = "horizontal holding only a total";
// Records holding values outside the ranges of their boxes.
const char* const kAltitudeBelow = "site altitude -451";
const char* const kAltitudeRoundedIn = "site altitude 10000.4";
const char* const kAltitudeAbove = "site altitude 12000";
const char* const kAntennaRoundedIn = "antenna height 999.4";
const char* const kPowerRoundedIn = "total 40.04 dBkW";
const char* const kTwentyCountries = "20 countries, one in each box";

// The walks' own records beside the table's: countries in every state beyond
// the form's 20 boxes, and heights under a higher stored maximum.
inline const std::vector<RecordKind>& WalkKinds() {
    static const std::vector<RecordKind> kinds = [] {
        std::vector<RecordKind> all = Kinds();
        all.push_back({"23 countries in every state", [](cBCStation& s) {
                           const char* const codes[] = {"AUT", "BEL", "BUL", "CVA", "CYP", "CZE",
                                                        "D",   "DNK", "E",   "EST", "F",   "FIN",
                                                        "GRC", "HNG", "HOL", "HRV", "I",   "IRL",
                                                        "ISL", "LTU", "LUX", "LVA", "MLT"};
                           const char* const states[] = {"R", "P", "A"};
                           int i = 0;
                           for (const char* code : codes)
                               AddCountry(s, QLatin1String(code), QLatin1String(states[i++ % 3]));
                       }});
        all.push_back({"heights under a higher maximum", [](cBCStation& s) {
                           for (int i : {2, 3, 4})
                               s.setEffHgt(i, 285 + i - 2);
                           s.setEffHgtMax(290);
                       }});
        // Powers stored in the plane the polarisation leaves out (the station
        // file carries both columns): none of the record's.
        all.push_back({kHoldsV, [](cBCStation& s) { s.setERPV(20); }});
        all.push_back({kHoldsH, [](cBCStation& s) {
                           s.setPolarisation(bcpVertical);
                           s.setERPV(20);
                           s.setTotalERP(20);
                           s.setERPH(3);
                       }});
        all.push_back({kNoPosition, [](cBCStation& s) {
                           s.setLatitude(UnsetValue);
                           s.setLongitude(UnsetValue);
                       }});
        // Codes the country table has no name for, beside one it has; its
        // operational flag is not set (the box partly ticked).
        all.push_back({kUnnamed, [](cBCStation& s) {
                           s.setOperational(2);
                           AddCountry(s, QStringLiteral("S"), QStringLiteral("R"));
                           AddCountry(s, QStringLiteral("FNL"), QStringLiteral("P"));
                           AddCountry(s, QStringLiteral("TCH"), QStringLiteral("A"));
                           AddCountry(s, QStringLiteral("HOL"), QStringLiteral("C"));
                       }});
        // Its own A1 suppression is the derived one of a record above 18 dBkW.
        all.push_back({kOwnA1, [](cBCStation& s) {
                           s.setERPH(10);
                           s.setTotalERP(10);
                           s.setA1Suppression(85);
                       }});
        // Named only: a record whose plot draws the reference envelope of
        // its antenna although it holds a pattern of its own.
        all.push_back({kEnvelopeOverPattern, [](cBCStation& s) {
                           s.setFrequency(578);
                           s.setBandwidth(8000);
                           s.setERPH(20);
                           s.setTotalERP(20);
                           s.setModulationSystem(QStringLiteral("DTT"));
                           s.setAntennaBeamWidth(12);
                           s.setAntennaGain(15);
                           s.setAntennaAzimuth(90);
                           for (int i = 0; i < 36; ++i)
                               s.setHRPH(i, (i * 4) % 10);
                       }});
        // Named only: a horizontal record whose H box the load fills from
        // its total.
        all.push_back({kHorizontalTotalOnly, [](cBCStation& s) {
                           s.setERPH(UnsetValue);
                           s.setTotalERP(10);
                       }});
        return all;
    }();
    return kinds;
}

// Records the single editor's walks alone open: values outside the ranges
// of their boxes, some of which the boxes show rounded into range (a paste
// of such a value onto another record is refused), and countries filling
// every coordination box and none beyond.
inline const std::vector<RecordKind>& SingleWalkKinds() {
    static const std::vector<RecordKind> kinds{
        {kTwentyCountries,
         [](cBCStation& s) {
             const char* const codes[] = {"AUT", "BEL", "BUL", "CVA", "CYP", "CZE", "D", "DNK", "E",   "EST",
                                          "F",   "FIN", "GRC", "HNG", "HOL", "HRV", "I", "IRL", "ISL", "LTU"};
             const char* const states[] = {"P", "A", "R"};
             int i = 0;
             for (const char* code : codes)
                 AddCountry(s, QLatin1String(code), QLatin1String(states[i++ % 3]));
         }},
        {kAltitudeBelow, [](cBCStation& s) { s.setSiteAltitude(-451); }},
        {kAltitudeRoundedIn, [](cBCStation& s) { s.setSiteAltitude(10000.4); }},
        {kAltitudeAbove, [](cBCStation& s) { s.setSiteAltitude(12000); }},
        {kAntennaRoundedIn, [](cBCStation& s) { s.setAntennaHeight(999.4); }},
        {kPowerRoundedIn, [](cBCStation& s) {
             s.setERPH(40.04);
             s.setTotalERP(40.04);
         }}};
    return kinds;
}

// Adds the walks' own records to the fixture's list.
inline void AddWalkRecords(Fixture& e) {
    for (std::size_t k = Kinds().size(); k < WalkKinds().size(); ++k) {
        auto s = FmRecord();
        WalkKinds()[k].build(*s);
        e.stations.Add(s, QStringLiteral("ID:%1").arg(k + 1));
    }
    e.list = std::make_unique<RecordingAssignmentList>(e.stations);
}

} // namespace EveryControl
