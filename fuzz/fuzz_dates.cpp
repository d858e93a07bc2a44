// The date readers: "DD/MM/YYYY" texts, and the date and time-stamp columns
// of a station file row (DAT, IUD, LMD). A date read is written and read
// back unchanged.

#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "platform/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    const QDate date = mConvert::ParseDateText(text);
    if (date.isValid() && mConvert::ParseDateText(mConvert::DateText(date)) != date)
        FuzzInput::Fail("a date written as text reads back as another");

    // The text in each date column of a row, with the quotes and separators a
    // row has removed.
    QString field = text;
    field.remove(u'"');
    field.replace(u',', u' ');
    static const QStringList headers = {QStringLiteral("DAT"), QStringLiteral("IUD"), QStringLiteral("LMD")};
    cBCStation station;
    try {
        station.StringToStation(field + u',' + field + u',' + field, headers);
    } catch (const AppError&) {
    }
    station.StationToString(false);
    return 0;
}
