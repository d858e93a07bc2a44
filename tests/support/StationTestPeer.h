#pragma once

// The test friend of cBCStation. Every test program of an area links several
// test files, so the class has this one definition for all of them.

#include "model/cBCStation.h"

struct cBCStationTestPeer {
    static void setKey(cBCStation& station, const QString& key) { station.setKey(key); }
    static void setTimeout(int ms) { cBCStation::s_DownloadTimeoutMs = ms; }
};
