// Fuzz target of the CHIRplus_BC reader: each input is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/files/mChirPlusFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.txt"), data, size,
                                 [](const QString& path) { mChirPlusFiles::ImportChirPlusFile(path); });
    return 0;
}
