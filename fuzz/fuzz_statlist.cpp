// Fuzz target of the Stat List reader: each input is imported into an empty station list.
#include "FuzzInput.h"
#include "adapters/files/mStatListFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs of odd length are read with the site-name clean-up on.
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.stn"), data, size, [size](const QString& path) {
        mStatListFiles::ImportStatListFile(path, (size % 2) != 0);
    });
    return 0;
}
