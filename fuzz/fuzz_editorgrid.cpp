// The grid reference the record editor takes on its grid box: a GB
// National Grid, Irish Grid or GEOREF reference, read whole or not at all.
// A position read is finite, and the reference the box shows for it reads
// back.

#include "FuzzInput.h"
#include "editor/mEditorGrid.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput::Text1252(data, size);
    const auto position = mEditorGrid::ReferenceToPosition(text);
    if (!position) return 0;
    if (!std::isfinite(position->Latitude) || !std::isfinite(position->Longitude))
        FuzzInput::Fail("a reference read gives no finite position");
    const QString shown = mEditorGrid::PositionToReference(position->Latitude, position->Longitude);
    if (shown != QLatin1String("Error") && !mEditorGrid::ReferenceToPosition(shown))
        FuzzInput::Fail("the reference shown for a position read does not read back");
    return 0;
}
