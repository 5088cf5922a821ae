#pragma once

// The link page's view of the shared remote-picture loader: the pictures its
// painters ask for by address while they paint, and whether each has arrived.

#include "ui/RemotePictures.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QNetworkAccessManager;

namespace vundel {

/// Fetches through RemotePictures (http(s) only, no credentials). A failed
/// fetch is not retried while the screen lives.
class PictureCache : public QObject {
    Q_OBJECT

public:
    using Status = RemotePictures::Status;

    explicit PictureCache(QNetworkAccessManager* network, QObject* parent = nullptr);

    /// The picture decoded for a view of `shown` device pixels (covering it;
    /// up to the loader's cap when not given) when it has arrived; otherwise
    /// starts fetching it and gives a null image.
    QImage picture(const QString& url, QSize shown = {});
    /// Without `shown`, the status of the latest request for the address.
    Status status(const QString& url, QSize shown = {}) const;

    /// Draws `picture` scaled to fill `size` (aspect kept, the overflow cut).
    static QImage filled(const QImage& picture, const QSize& size);

signals:
    void pictureArrived(const QString& url);

private:
    QPointer<RemotePictures> m_loader;
    /// The size each address was last asked for.
    QHash<QString, QSize> m_asked;
};

} // namespace vundel
