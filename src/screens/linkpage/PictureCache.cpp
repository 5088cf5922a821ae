#include "screens/linkpage/PictureCache.h"

#include "ui/RemotePictures.h"

namespace vundel {

PictureCache::PictureCache(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_loader(RemotePictures::shared(network)) {}

PictureCache::Status PictureCache::status(const QString& url) const {
    if (const auto it = m_status.constFind(url); it != m_status.constEnd())
        return *it;
    return m_loader && !m_loader->cached(url).isNull() ? Status::loaded : Status::none;
}

QImage PictureCache::picture(const QString& url) {
    if (m_loader) {
        if (QImage cached = m_loader->cached(url); !cached.isNull()) {
            m_status.insert(url, Status::loaded);
            return cached;
        }
    }
    if (m_status.contains(url))
        return {};
    if (!m_loader || RemotePictures::source(url).isEmpty()) {
        m_status.insert(url, Status::failed);
        return {};
    }
    m_status.insert(url, Status::loading);
    m_loader->load(url, this, [this, url](const QImage& arrived) {
        m_status.insert(url, arrived.isNull() ? Status::failed : Status::loaded);
        if (!arrived.isNull())
            emit pictureArrived(url);
    });
    return {};
}

QImage PictureCache::filled(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty())
        return {};
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

} // namespace vundel
