#pragma once

// Round thumbnails of session rows, fetched once per address and shared by every row.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace vundel {

class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    /// Pictures are decoded at `pixelSize` on their longer side.
    ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent = nullptr);
    ~ThumbnailCache() override;

    /// The picture when it is here; otherwise null, and a fetch starts unless one failed.
    QImage image(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void loaded(const QUrl& url);

private:
    void finished(QNetworkReply* reply, const QUrl& url);

    QPointer<QNetworkAccessManager> m_network;
    int m_pixelSize;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, QPointer<QNetworkReply>> m_pending;
    QSet<QUrl> m_failed;
};

} // namespace vundel
