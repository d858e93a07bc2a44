/*
 * Holds the aeronautical stations under their keys and hands file import and export to two modules
 * that receive the collection itself.
 */
#include "aero/cAEStations.h"

#include "aero/mEbuInputFiles.h"
#include "aero/mLegbacAeroFile.h"
#include "model/mGlobals.h"
#include "platform/IUserInterface.h"

namespace {
const QString kBlankKey = QStringLiteral("Can't add station because the key is blank");
}

cAEStations::cAEStations(QObject* parent) : QObject(parent), m_Items(kBlankKey) {
    // The broadcast collection writes its input file through this library.
    mEbuInputFiles::InstallBroadcastWriter();
}

cAEStations::~cAEStations() = default;

std::unique_ptr<cAEStations> cAEStations::Clone() const {
    auto copy = std::make_unique<cAEStations>();
    for (const cAEStation& station : m_Items)
        copy->Add(std::make_shared<cAEStation>(station.Clone()), station.Key());
    return copy;
}

void cAEStations::Add(Pointer Station, const QString& sKey) {
    if (sKey.isEmpty()) {
        UserInterface().MessageBox(kBlankKey, IUserInterface::Buttons::Ok, IUserInterface::Icon::Error,
                                   ApplicationTitle);
        return;
    }
    // The raw pointer is taken first because the move below gives the station away, while the
    // signal still needs it. The key is written into the station itself, so that Clone can add
    // each copy under station.Key() and arrive at the same keys.
    cAEStation* raw = Station.get();
    raw->setKey(sKey);
    m_Items.Add(std::move(Station), sKey);
    emit StationAdded(raw);
}

QString cAEStations::ExportEBUV2(const QString& sLegbacFile) const {
    return mEbuInputFiles::ExportAeroStations(*this, sLegbacFile);
}

QString cAEStations::ImportLegbac(const QString& sLegbacFile) {
    return mLegbacAeroFile::ImportLegbac(*this, sLegbacFile);
}
