/*
 * Lets painters ask for a remote picture on every repaint without starting a new fetch each time.
 * picture answers from the shared loader or starts a load, and pictureArrived tells views to
 * repaint and ask again.
 */
#include "screens/linkpage/PictureCache.h"

#include "ui/RemotePictures.h"

namespace vundel {

PictureCache::PictureCache(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_loader(RemotePictures::shared(network)) {}

PictureCache::Status PictureCache::status(const QString& url, QSize shown) const {
    if (!m_loader)
        return Status::failed;
    // An address never asked for yields an invalid size here.
    return m_loader->status(url, shown.isValid() ? shown : m_asked.value(url), this);
}

QImage PictureCache::picture(const QString& url, QSize shown) {
    if (!m_loader)
        return {};
    m_asked.insert(url, shown);
    if (QImage cached = m_loader->cached(url, shown); !cached.isNull())
        return cached;
    // Asked once per address and size; a failure is not asked again while this lives.
    if (m_loader->status(url, shown, this) != Status::none)
        return {};
    m_loader->load(
        url, this,
        [this, url](const QImage& arrived) {
            if (!arrived.isNull())
                emit pictureArrived(url);
        },
        shown);
    return {};
}

// A 200 by 100 picture for 72 by 72 is scaled to 144 by 72, then cut from x = 36, keeping the
// middle.
QImage PictureCache::filled(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty())
        return {};
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

} // namespace vundel
