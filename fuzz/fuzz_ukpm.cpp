// Fuzz target of the UK Planning Model reader: each input is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/files/mUkpmFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.tvd"), data, size,
                                 [](const QString& path) { mUkpmFiles::ImportUkpmFile(path, false); });
    return 0;
}
