#pragma once

// Small helpers shared by the fuzz targets.

#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzInput {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text the way the readers of 8-bit files see it.
inline QString Text1252(const uint8_t* data, size_t size) {
    return mConvert::FromWindows1252(Bytes(data, size));
}

// A path in a folder of this process that the readers of files are pointed at.
inline QString ScratchPath(const QString& name) {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return dir.filePath(name);
}

// Replaces the file at path with the input.
inline void WriteFile(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

// A broken promise of a reader: reported as a crash so that the input is kept.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Writes the input to the scratch file `name` and runs `read` on its path with
// an empty g_BCStations that numbers its records as the main window does. The
// main-window services and the user interface are the silent defaults.
template <class Read>
void ReadIntoEmptyList(const QString& name, const uint8_t* data, size_t size, Read read) {
    static const QString path = ScratchPath(name);
    WriteFile(path, data, size);
    cBCStations stations;
    QObject::connect(&stations, &cBCStations::StationAdded,
                     [](cBCStation* station) { AdvanceNextIndex(station->Key()); });
    g_BCStations = &stations;
    g_NextIndex = 0;
    read(path);
    g_BCStations = nullptr;
}

} // namespace FuzzInput
