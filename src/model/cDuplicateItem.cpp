/*
 * Keeps a list of record indexes, converts it to and from text, and counts the entries below a
 * value.
 */
#include "model/cDuplicateItem.h"

#include "platform/AppError.h"
#include "model/mConvert.h"

#include <QStringList>

QVariant cDuplicateItem::GetItem(int index) const {
    if (index < 0 || index >= m_Ids.size()) throw AppError::SubscriptOutOfRange();
    return QVariant(m_Ids.at(index));
}

void cDuplicateItem::String2List(const QString& sIds) {
    m_Ids.clear();
    // Splitting an empty text would yield one empty piece and so add a 0.
    if (sIds.isEmpty()) return;
    for (QStringView piece : QStringView(sIds).split(u';'))
        m_Ids.append(mConvert::ToLong(mConvert::LeadingNumber(piece)));
}

QString cDuplicateItem::ListToString(qint32 WantedID) const {
    QStringList pieces;
    for (qint32 id : m_Ids)
        if (WantedID < 0 || id != WantedID) pieces << QString::number(id);
    return pieces.join(u';');
}

int cDuplicateItem::ComputeDuplicatePosition(const QVariant& value) const {
    // The list need not be sorted, and equal entries do not count: 12, 0, 15 with value 12 gives
    // 1.
    const double number = value.toDouble();
    int count = 0;
    for (qint32 id : m_Ids)
        if (id < number) ++count;
    return count;
}
