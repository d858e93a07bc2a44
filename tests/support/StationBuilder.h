#pragma once

#include "model/cBCStation.h"

#include <memory>

namespace StationBuilder {

// A record with every stored field away from its start value: key "ID:42",
// an FM frequency (so the aeronautical values read as stored), mixed
// polarisation with both 36-value patterns, 36 effective heights, three
// coordinated countries, two duplicate references, dates, the optional
// values, earth-centred coordinates and a reference distance. Every value
// differs from the others of its kind, so a value copied into the wrong
// field shows.
std::unique_ptr<cBCStation> FullStation();

} // namespace StationBuilder
