// The date readers: "DD/MM/YYYY" texts, the stored dates a record and the
// exports read (English forms and the locale's), and the date and
// time-stamp columns of a station file row (DAT, IUD, LMD). A date read is
// written and read back unchanged.

#include "FuzzInput.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "platform/AppError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    const QDate date = mConvert::ParseDateText(text);
    if (date.isValid() && mConvert::ParseDateText(mConvert::DateText(date)) != date)
        FuzzInput::Fail("a date written as text reads back as another");
    const QDate fixed = mConvert::ParseFixedDateText(text);
    if (date.isValid() && fixed != date) FuzzInput::Fail("a DD/MM/YYYY date reads as another date");
    if (fixed.isValid() && mConvert::ParseFixedDateText(mConvert::DateText(fixed)) != fixed)
        FuzzInput::Fail("a stored date written as text reads back as another");
    mConvert::ParseStoredDateText(text);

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
