#pragma once

#include <QByteArray>
#include <QString>

// MD5 digests (RFC 1321) as 32 upper-case hexadecimal digits.
namespace basMD5 {

// Digest of the text's Windows-1252 bytes.
QString MD5String(const QString& text);
// Digest of the first count bytes. A count of 0x0FFFFFFF or more fails with
// an overflow, one beyond the array or below 0 with an invalid argument.
QString MD5Bytes(const QByteArray& bytes, qint64 count);

} // namespace basMD5
