// The number readers that files, settings, URLs and SQL go through: the
// leading number, the numeric test, truth values and whole numbers. What is
// read is also formatted again, as the writers do.

#include "FuzzInput.h"
#include "model/mConvert.h"
#include "model/mMaths.h"
#include "platform/AppError.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mConvert;
    const QString text = FuzzInput::Text1252(data, size);
    const double value = LeadingNumber(text);
    if (std::isnan(value)) FuzzInput::Fail("the leading number is NaN");

    const bool numeric = IsNumeric(text);
    IsNumeric(text, true);
    ParseBool(text);
    mMaths::ParseLeadingNumber(text);
    try {
        ToLong(RoundHalfEven(value));
    } catch (const AppError&) {
    }

    const QString general = GeneralNumber(value);
    if (numeric && std::isfinite(value) && GeneralNumber(LeadingNumber(general)) != general)
        FuzzInput::Fail("a number in general form reads back as another");
    for (const char16_t* pattern : {u"0", u"0.000", u"+00.0;-00.0", u"#,##0"})
        FormatNumber(value, pattern);
    const DecimalForm form = ToDecimalForm(value);
    for (const int decimals : {0, 1, 3, 12})
        ScaledDigits(form, decimals);
    try {
        mMaths::RoundTo(value, 1);
    } catch (const AppError&) {
    }
    return 0;
}
