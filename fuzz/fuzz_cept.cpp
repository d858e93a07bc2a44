// Fuzz target of the CEPT T-DAB reader: each input is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/files/mCeptFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.dab"), data, size,
                                 [](const QString& path) { mCeptFiles::ImportWiesbaden95File(path); });
    return 0;
}
