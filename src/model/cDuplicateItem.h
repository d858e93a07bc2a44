#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The indexes of the records that duplicate one record, in the order found.
class cDuplicateItem {
public:
    cDuplicateItem() = default;

    // The index at a position from 0 to Count() - 1.
    QVariant GetItem(int index) const;
    bool ReferenceExists(qint32 id) const { return m_Ids.contains(id); }
    const QString& Key() const { return m_Key; }
    int Count() const { return int(m_Ids.size()); }
    void Clear() { m_Ids.clear(); }
    // Appends the index; an index already present is added again.
    void AddID(qint32 id) { m_Ids.append(id); }
    // Replaces the list by the ";"-separated indexes of the text ("12;;15" gives
    // 12, 0, 15; each piece read as a leading number, halves rounded to even).
    void String2List(const QString& sIds);
    // The indexes joined by ";", leaving out those equal to `WantedID`; a
    // negative `WantedID` gives the whole list.
    QString ListToString(qint32 WantedID) const;
    // How many entries are smaller than the number.
    int ComputeDuplicatePosition(const QVariant& value) const;

private:
    friend class cDuplicateItems;
    void setKey(const QString& value) { m_Key = value; }

    QString m_Key;
    QList<qint32> m_Ids;
};
