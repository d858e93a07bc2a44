// Fuzz target of the EBU BC binary reader: each input is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/files/mEbuFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.bin"), data, size,
                                 [](const QString& path) { mEbuFiles::ImportEbuBinaryFile(path); });
    return 0;
}
