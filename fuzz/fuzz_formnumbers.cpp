// The number every box of the record editor reads from what is typed or
// pasted into it: one number, an exponent allowed, blanks around it. A
// number read is finite, a whole one has no fraction, and blanks around
// the text read the same.

#include "FuzzInput.h"
#include "editor/mFormNumbers.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    const mFormNumbers::Reading r = mFormNumbers::Read(text);
    const std::optional<double> value = mFormNumbers::Number(text);
    if (value.has_value() != r.IsNumber()) FuzzInput::Fail("the number and the reading disagree");
    if (!value) return 0;
    if (!std::isfinite(*value)) FuzzInput::Fail("a number read is not finite");
    if (r.Whole && *value != std::floor(*value)) FuzzInput::Fail("a whole number read has a fraction");
    if (mFormNumbers::Number(QLatin1Char(' ') + text + QLatin1Char(' ')) != value)
        FuzzInput::Fail("blanks around the text change the number");
    mFormNumbers::Format(*value, u"0.000");
    return 0;
}
