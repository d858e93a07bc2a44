// Fuzz target of the Chester 97 reader: each input is imported into an empty
// station list (inputs of odd length with the pattern-file option), what was
// read is written out, and the written file must read back whole.
#include "FuzzInput.h"
#include "adapters/files/mChesterFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString output = FuzzInput::ScratchPath(QStringLiteral("output.tvd"));
    const bool option = (size % 2) != 0;
    qint32 written = -1;
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.tvd"), data, size, [&](const QString& path) {
        mChesterFiles::ImportChester97File(path, option);
        if (!mChesterFiles::ExportChester97File(output, option)) FuzzInput::Fail("export failed");
        written = g_BCStations->Count(); // every record read is selected
    });
    const QByteArray bytes = [] {
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (bytes.size() % 801 != 0) FuzzInput::Fail("written lines are not 799 characters and CR LF");
    const qint32 lines = qint32(bytes.size() / 801);
    if (lines > written) FuzzInput::Fail("more lines than records");
    FuzzInput::ReadIntoEmptyList(
        QStringLiteral("again.tvd"), reinterpret_cast<const uint8_t*>(bytes.constData()),
        size_t(bytes.size()), [&](const QString& path) {
            const bool read = bytes.isEmpty() || mChesterFiles::ImportChester97File(path, option);
            if (!read || g_BCStations->Count() != lines) FuzzInput::Fail("a written file does not read back");
        });
    return 0;
}
