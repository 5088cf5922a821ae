#pragma once

// Round thumbnails of session rows, fetched and kept by the shared picture loader at the
// thumbnail's size, so a long list paints cheaply.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

namespace vundel {

class RemotePictures;

class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    /// Pictures are kept at `pixelSize` on their shorter side.
    ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent = nullptr);

    /// The picture when it is here; otherwise null, and a fetch starts unless one failed.
    QImage image(const QUrl& url);
    bool hasFailed(const QUrl& url) const;

signals:
    void loaded(const QUrl& url);

private:
    QSize shown() const { return {m_pixelSize, m_pixelSize}; }

    QPointer<RemotePictures> m_pictures;
    int m_pixelSize;
};

} // namespace vundel
