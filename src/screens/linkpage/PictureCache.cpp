#include "screens/linkpage/PictureCache.h"

#include "ui/RemotePictures.h"

namespace vundel {

PictureCache::PictureCache(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_loader(RemotePictures::shared(network)) {}

QString PictureCache::keyOf(const QString& url, QSize shown) {
    return QStringLiteral("%1x%2 ").arg(shown.width()).arg(shown.height()) + url;
}

PictureCache::Status PictureCache::status(const QString& url, QSize shown) const {
    const QHash<QString, Status>& known = shown.isValid() ? m_status : m_byUrl;
    if (const auto it = known.constFind(shown.isValid() ? keyOf(url, shown) : url);
        it != known.constEnd())
        return *it;
    return m_loader && !m_loader->cached(url, shown).isNull() ? Status::loaded : Status::none;
}

QImage PictureCache::picture(const QString& url, QSize shown) {
    const QString key = keyOf(url, shown);
    if (m_loader) {
        if (QImage cached = m_loader->cached(url, shown); !cached.isNull()) {
            m_status.insert(key, Status::loaded);
            m_byUrl.insert(url, Status::loaded);
            return cached;
        }
    }
    if (m_status.contains(key))
        return {};
    if (!m_loader || RemotePictures::source(url).isEmpty()) {
        m_status.insert(key, Status::failed);
        m_byUrl.insert(url, Status::failed);
        return {};
    }
    m_status.insert(key, Status::loading);
    m_byUrl.insert(url, Status::loading);
    m_loader->load(
        url, this,
        [this, url, key](const QImage& arrived) {
            const Status now = arrived.isNull() ? Status::failed : Status::loaded;
            m_status.insert(key, now);
            m_byUrl.insert(url, now);
            if (!arrived.isNull())
                emit pictureArrived(url);
        },
        shown);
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
