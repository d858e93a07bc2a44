// Fuzz target of the CSV pattern reader of the antenna plot.
#include "PatternFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPatternFile(data, size, QStringLiteral("CSV"));
}
