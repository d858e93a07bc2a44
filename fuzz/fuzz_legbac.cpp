// Fuzz target of the LEGBAC reader: each input is imported into an empty
// station list, and the records read are written back out.
#include "FuzzInput.h"
#include "adapters/files/mLegbacFiles.h"
#include "app/mMain.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The ITU codes the coordinated-country lists are checked against.
    static cCoordinatedCountries* catalogue = [] {
        mCountries::FillCountries();
        auto* countries = new cCoordinatedCountries();
        mMain::FillCoordinatedCountries(*countries);
        return countries;
    }();
    g_CoordinatedCountries = catalogue;
    static const QString written = FuzzInput::ScratchPath(QStringLiteral("written.asc"));
    FuzzInput::ReadIntoEmptyList(QStringLiteral("input.asc"), data, size, [](const QString& path) {
        mLegbacFiles::ImportLegbacFile(path);
        // Every line written holds its 539 columns and the line end.
        if (mLegbacFiles::ExportLegbacFile(written) &&
            QFileInfo(written).size() % (mLegbacFiles::LineWidth + 2) != 0)
            FuzzInput::Fail("a written line is not 541 bytes long");
    });
    return 0;
}
