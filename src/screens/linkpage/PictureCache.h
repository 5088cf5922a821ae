#pragma once

// The link page's view of the shared remote-picture loader: the pictures its
// painters ask for by address while they paint, and whether each has arrived.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

namespace vundel {

class RemotePictures;

/// Fetches through RemotePictures (http(s) only, no credentials). A failed
/// fetch is not retried while the screen lives.
class PictureCache : public QObject {
    Q_OBJECT

public:
    enum class Status { none, loading, loaded, failed };

    explicit PictureCache(QNetworkAccessManager* network, QObject* parent = nullptr);

    /// The picture when it has arrived; otherwise starts fetching it and gives a null image.
    QImage picture(const QString& url);
    Status status(const QString& url) const;

    /// Draws `picture` scaled to fill `size` (aspect kept, the overflow cut).
    static QImage filled(const QImage& picture, const QSize& size);

signals:
    void pictureArrived(const QString& url);

private:
    QPointer<RemotePictures> m_loader;
    QHash<QString, Status> m_status;
};

} // namespace vundel
