/*
 * Hands out pictures from the shared loader: one it holds comes back at once, otherwise image()
 * returns null, starts the fetch if need be and emits loaded() on success.
 */
#include "screens/money/ThumbnailCache.h"

#include "ui/RemotePictures.h"

namespace vundel {

ThumbnailCache::ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent)
    : QObject(parent), m_pictures(RemotePictures::shared(network)), m_pixelSize(pixelSize) {}

QImage ThumbnailCache::image(const QUrl& url) {
    if (url.isEmpty() || !m_pictures)
        return {};
    const QString address = url.toString();
    // Decoded at the thumbnail's size, off the GUI thread.
    if (const QImage held = m_pictures->cached(address, shown()); !held.isNull())
        return held;
    // A caller may ask again on each repaint, so only an address with no status yet is fetched; a
    // failed one is not retried here.
    if (m_pictures->status(address, shown(), this) == RemotePictures::Status::none)
        m_pictures->load(
            address, this,
            [this, url](const QImage& picture) {
                if (!picture.isNull())
                    emit loaded(url);
            },
            shown());
    return {};
}

bool ThumbnailCache::hasFailed(const QUrl& url) const {
    return m_pictures &&
           m_pictures->status(url.toString(), shown(), this) == RemotePictures::Status::failed;
}

} // namespace vundel
