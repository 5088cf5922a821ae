#pragma once

// The one loader of remote pictures (avatars, posters, venue photos,
// thumbnails): plain requests without credentials, from http(s) addresses
// only, over connections of its own, each bounded in size and time, decoded
// off the GUI thread at the size shown and kept in memory once loaded.

#include "api/ReplyLimits.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QUrl>

#include <functional>

#include <QNetworkAccessManager>
class QNetworkReply;

namespace vundel {

class RemotePictures : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const QImage& picture)>;
    enum class Status { none, loading, loaded, failed };

    /// The loader shared by everything that is handed this access manager. It
    /// never sends through it: pictures on the API host would take the
    /// connections REST calls wait for.
    static RemotePictures* shared(QNetworkAccessManager* network);

    explicit RemotePictures(QObject* parent = nullptr);

    /// The address a picture may be fetched from: absolute http(s) with a
    /// host; anything else gives an empty URL.
    static QUrl source(const QString& url);

    /// `shown` rounded up to whole steps, for views whose size follows the
    /// window: a resize then asks for another picture only now and then.
    static QSize steppedSize(QSize shown);

    /// The picture loaded for `shown` when it is already in memory, else a
    /// null image.
    QImage cached(const QString& url, QSize shown = {}) const;
    /// Calls `done` on the GUI thread with the picture decoded for a view of
    /// `shown` pixels (any size up to `kMaxPixelSize` when not given), or with
    /// a null image when the address is refused, the load fails or its bytes
    /// are no JPEG or PNG; never when `context` is gone by then. One request
    /// per address and size runs at a time.
    void load(const QString& url, QObject* context, Done done, QSize shown = {});

    /// Whether a load for `context` is still under way.
    bool isLoading(const QObject* context) const;
    /// Where the picture for `shown` stands for `context`: in memory, on its
    /// way to it, refused or failed for it, or never asked for. A failure stays
    /// for the contexts that asked while they live; others ask again.
    Status status(const QString& url, QSize shown, const QObject* context) const;

    /// The connections pictures use, never those of the API.
    QNetworkAccessManager* network() const { return m_network; }
    /// Shortened by tests.
    void setLimits(const ReplyLimits& limits) { m_limits = limits; }
    void setCacheCost(int bytes) { m_pictures.setMaxCost(bytes); }

    /// Largest body accepted and largest side kept, against hostile servers.
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static constexpr int kMaxPixelSize = 2048;
    /// A whole picture, however slowly it comes.
    static constexpr std::chrono::milliseconds kDeadline{120'000};

private:
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    static QString keyOf(const QString& url, QSize shown);
    void fetched(QNetworkReply* reply, ReplyWatch* watch, const QString& key, QSize shown);
    void decoded(const QString& key, const QImage& picture);

    QNetworkAccessManager* m_network;
    ReplyLimits m_limits{kDeadline, kMaxBytes};
    QCache<QString, QImage> m_pictures;
    QHash<QString, QList<Waiter>> m_waiting;
    QHash<const QObject*, QSet<QString>> m_failed;
};

} // namespace vundel
