// Fuzz target of the SPV pattern reader (full and half vertical) of the antenna plot.
#include "PatternFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPatternFile(data, size, QStringLiteral("SPV"));
}
