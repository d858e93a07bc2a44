// One station file row read with its column headers. The text before the
// first line break is the header line; without a line break the row is read
// with the headers the writer writes. The reader fails with AppError at most
// and gives a whole position or none; the record read is then validated and
// written again, and that row reads back to the same record, field by field.

#include "../tests/support/StationFileFields.h"
#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "platform/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList writerHeaders = cBCStation().StationToString(true).split(u',');
    const QString text = FuzzInput::Text1252(data, size);
    const qsizetype lineBreak = text.indexOf(u'\n');
    const QStringList headers = lineBreak < 0 ? writerHeaders : text.left(lineBreak).split(u',');
    const QString row = lineBreak < 0 ? text : text.mid(lineBreak + 1);

    cBCStation station;
    try {
        station.StringToStation(row, headers);
    } catch (const AppError&) {
    }
    if ((station.Latitude() > UnsetValue) != (station.Longitude() > UnsetValue))
        FuzzInput::Fail("a row gives half a position");
    station.Validate(false);
    station.Validate(true);
    station.TotalERP();
    const QString written = station.StationToString(false);

    cBCStation again;
    try {
        again.StringToStation(written, writerHeaders);
    } catch (const AppError&) {
        FuzzInput::Fail("a written row cannot be read back");
    }
    const QStringList differences = StationFileFields::Differences(again, station);
    if (!differences.isEmpty()) {
        std::fprintf(stderr, "the row differs in %s\n", qPrintable(differences.join(u' ')));
        FuzzInput::Fail("a written row reads back with other values");
    }
    return 0;
}
