#pragma once

#include "aero/cAEStation.h"
#include "model/KeyedCollection.h"

#include <QObject>

#include <memory>

// The keyed collection of aeronautical stations, in insertion order.
class cAEStations : public QObject {
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<cAEStation>;

    explicit cAEStations(QObject* parent = nullptr);
    ~cAEStations() override;

    // A new collection holding a copy of every station under the same keys.
    std::unique_ptr<cAEStations> Clone() const;
    // Adds the station itself under the key and raises StationAdded. A blank
    // key is refused with a message box; a key already present fails (AppError).
    void Add(Pointer Station, const QString& sKey);
    cAEStation& Item(const QString& key) const { return m_Items.Item(key); }
    cAEStation& Item(int position) const { return m_Items.Item(position); }
    qint32 Count() const { return m_Items.Count(); }
    void Remove(const QString& key) { m_Items.Remove(key); }
    void Remove(int position) { m_Items.Remove(position); }
    void Clear() { m_Items.Clear(); }
    bool InCollection(const QString& key) const { return m_Items.InCollection(key); }
    bool InCollection(int position) const { return m_Items.InCollection(position); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

    // Writes the ILS or VOR input file of the analysis programs; returns the
    // status text.
    QString ExportEBUV2(const QString& sLegbacFile) const;
    // Reads the ILS and VOR lines of a LEGBAC aeronautical file; returns the
    // status text.
    QString ImportLegbac(const QString& sLegbacFile);

signals:
    void StationAdded(cAEStation* Station);

private:
    KeyedCollection<cAEStation> m_Items;
};
