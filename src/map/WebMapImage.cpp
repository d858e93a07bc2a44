#include "WebMap.h"

QString WebMap::CacheFolder() const {
    return m_CacheFolder;
}

QString WebMap::CacheFilePath(const QString& request, const QString& extension) const {
    return CacheFolder() + request + extension;
}

QString WebMap::MapRequestText() {
    return QString();
}

bool WebMap::DownloadFile(const QString&, const QString&) {
    return false;
}

QImage WebMap::LoadPicturePlusGrey(const QString&, bool) const {
    return QImage();
}

QImage WebMap::FetchMapImage() {
    return QImage();
}

void WebMap::ShowNotice(const QString&) {}
