/*
 * Hashes text and byte arrays with Qt's MD5, the text form through the byte form.
 */
#include "basMD5.h"

#include "model/mConvert.h"
#include "platform/AppError.h"

#include <QCryptographicHash>

namespace basMD5 {

QString MD5String(const QString& text) {
    const QByteArray bytes = mConvert::ToWindows1252(text);
    return MD5Bytes(bytes, bytes.size());
}

QString MD5Bytes(const QByteArray& bytes, qint64 count) {
    // Tested first, so that an oversized count reports overflow even when it also exceeds the
    // array.
    if (count >= 0x0FFFFFFF) throw AppError::Overflow();
    if (count < 0 || count > bytes.size()) throw AppError::InvalidArgument();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes.constData(), count), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}

} // namespace basMD5
