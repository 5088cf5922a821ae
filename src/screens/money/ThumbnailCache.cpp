#include "screens/money/ThumbnailCache.h"

#include "ui/RemotePictures.h"

namespace vundel {

ThumbnailCache::ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent)
    : QObject(parent), m_network(network), m_pixelSize(pixelSize) {}

QImage ThumbnailCache::image(const QUrl& url) {
    if (url.isEmpty())
        return {};
    if (const auto it = m_images.constFind(url); it != m_images.constEnd())
        return *it;
    if (m_failed.contains(url) || m_pending.contains(url) || !m_network)
        return {};
    RemotePictures* pictures = RemotePictures::shared(m_network);
    const QString address = url.toString();
    // Decoded at the thumbnail's size, off the GUI thread.
    const QSize shown(m_pixelSize, m_pixelSize);
    if (const QImage held = pictures->cached(address, shown); !held.isNull()) {
        arrived(url, held);
        return m_images.value(url);
    }
    m_pending.insert(url);
    pictures->load(
        address, this, [this, url](const QImage& picture) { arrived(url, picture); }, shown);
    return {};
}

void ThumbnailCache::arrived(const QUrl& url, const QImage& picture) {
    const bool waited = m_pending.remove(url);
    if (picture.isNull()) {
        m_failed.insert(url);
        return;
    }
    QImage small = picture;
    if (std::min(picture.width(), picture.height()) > m_pixelSize)
        small = picture.scaled(m_pixelSize, m_pixelSize, Qt::KeepAspectRatioByExpanding,
                               Qt::SmoothTransformation);
    m_images.insert(url, small);
    if (waited)
        emit loaded(url);
}

} // namespace vundel
