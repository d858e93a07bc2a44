#pragma once

// The test friend of cBCStation. Every test program of an area links several
// test files, so the class has this one definition for all of them.

#include "model/cBCStation.h"

struct cBCStationTestPeer {
    static void setKey(cBCStation& station, const QString& key) { station.setKey(key); }
    static void setTimeout(int ms) { cBCStation::s_DownloadTimeoutMs = ms; }
    // The stored values behind getters that derive a value.
    static double StoredTotalERP(const cBCStation& s) { return s.m_TotalERP; }
    static int StoredColour(const cBCStation& s) { return s.m_Colour; }
    static int StoredClearedBroadcaster(const cBCStation& s) { return s.m_ClearedBroadcaster; }
    static int StoredClearedAeronautical(const cBCStation& s) { return s.m_ClearedAeronautical; }
    static QVariant StoredVrpMax(const cBCStation& s) { return s.m_VrpMax.toVariant(); }
    static QVariant StoredApertures(const cBCStation& s) { return s.m_Apertures.toVariant(); }
    static QVariant StoredA1Suppression(const cBCStation& s) { return s.m_A1Suppression.toVariant(); }
    static QString StoredEntryDate(const cBCStation& s) { return s.m_EntryDate.toString(); }
    static QString StoredInUseDate(const cBCStation& s) { return s.m_InUseDate.toString(); }
};
