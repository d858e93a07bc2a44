// Feeds arbitrary bytes to the eNotice reader, then writes what it read back
// out through the eNotice writer.
#include "FuzzInput.h"
#include "adapters/files/mENoticeFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString output = FuzzInput::ScratchPath(QStringLiteral("output.txt"));
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.txt"), data, size, [](const QString& path) {
        mENoticeFiles::ImportENoticeFile(path);
        mENoticeFiles::ExportENoticeFile(output, QStringLiteral("G"), QString());
    });
    return 0;
}
