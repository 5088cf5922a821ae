#pragma once

// Round thumbnails of session rows: the shared picture loader fetches them once per address;
// this keeps a small copy of each so a long list paints cheaply.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;

namespace vundel {

class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    /// Pictures are kept at `pixelSize` on their shorter side.
    ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent = nullptr);

    /// The picture when it is here; otherwise null, and a fetch starts unless one failed.
    QImage image(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void loaded(const QUrl& url);

private:
    void arrived(const QUrl& url, const QImage& picture);

    QPointer<QNetworkAccessManager> m_network;
    int m_pixelSize;
    QHash<QUrl, QImage> m_images;
    QSet<QUrl> m_pending;
    QSet<QUrl> m_failed;
};

} // namespace vundel
