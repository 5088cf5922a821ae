#pragma once

// The one loader of remote pictures (posters, venue photos): plain requests
// without credentials, from http(s) addresses only, kept in memory once loaded.

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

#include <QNetworkAccessManager>
class QNetworkReply;

namespace vundel {

class RemotePictures : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const QImage& picture)>;

    /// The loader shared by everything that uses this access manager.
    static RemotePictures* shared(QNetworkAccessManager* network);

    explicit RemotePictures(QNetworkAccessManager* network, QObject* parent = nullptr);

    /// The address a picture may be fetched from: absolute http(s) with a
    /// host; anything else gives an empty URL.
    static QUrl source(const QString& url);

    /// The picture when it is already in memory, else a null image.
    QImage cached(const QString& url) const;
    /// Calls `done` on the GUI thread with the picture, or with a null image
    /// when the address is refused or the load fails; never when `context`
    /// is gone by then. One request per address runs at a time.
    void load(const QString& url, QObject* context, Done done);

    /// Largest body accepted and largest side kept, against hostile servers.
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static constexpr int kMaxPixelSize = 2048;

private:
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    void finished(QNetworkReply* reply, const QString& key);

    QPointer<QNetworkAccessManager> m_network;
    QCache<QString, QImage> m_pictures;
    QHash<QString, QList<Waiter>> m_waiting;
};

} // namespace vundel
