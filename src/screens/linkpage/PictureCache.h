#pragma once

// Remote pictures of the link page (thumbnails, covers, the avatar), fetched
// once per address and kept while the screen lives.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace vundel {

/// Fetches only absolute http(s) addresses with a host, as bare requests
/// without the bearer token or cookies. A failed fetch is not retried.
class PictureCache : public QObject {
    Q_OBJECT

public:
    enum class Status { none, loading, loaded, failed };

    explicit PictureCache(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~PictureCache() override;

    /// The picture when it has arrived; otherwise starts fetching it and gives a null image.
    QImage picture(const QString& url);
    Status status(const QString& url) const;

    /// Draws `picture` scaled to fill `size` (aspect kept, the overflow cut).
    static QImage filled(const QImage& picture, const QSize& size);

signals:
    void pictureArrived(const QString& url);

private:
    void finished(QNetworkReply* reply, const QString& url);

    QPointer<QNetworkAccessManager> m_network;
    QHash<QString, QImage> m_pictures;
    QHash<QString, Status> m_status;
    QList<QPointer<QNetworkReply>> m_replies;
};

} // namespace vundel
