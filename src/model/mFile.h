#pragma once

#include <QString>
#include <QtGlobal>

class QFontMetrics;

// Paths, file tests and network drives. Path helpers split at "\" and "/".
namespace mFile {

// True when at least one file or folder matches the path; * and ? are allowed
// in its last element.
bool FileExists(const QString& path);
// The text before the last separator, blanks trimmed; the whole text when it
// has none.
QString GetPath(const QString& path);
// The text after the last separator, blanks trimmed; the whole text when it
// has none.
QString GetFileName(const QString& path);
// Replaces the part after the last "." with `extension` in lower case, or
// appends it; an empty extension removes the last "." and what follows.
QString ChangeExtension(const QString& path, const QString& extension);
// How the platform's file systems compare names: without regard to letter
// case on Windows and macOS, with regard to it elsewhere (Linux).
Qt::CaseSensitivity PathCaseSensitivity();
// True when the two path texts are equal as the file system compares names.
bool SamePath(const QString& a, const QString& b);
// The path shortened with an ellipsis to fit `width` pixels in the font of
// `metrics`, keeping the file name.
QString CompactPath(const QString& path, const QFontMetrics& metrics, int width);
// The text before its first NUL.
QString CutAtNull(const QString& text);
// Drive mapping has no meaning here: the folder is used as it is.
QString MapNetworkDrive(const QString& networkFolder);
bool UnmapNetworkDrive(const QString& drive, bool force);

} // namespace mFile
