/*
 * Fetches pictures, decodes them on a worker and hands them to callbacks, caching results by
 * address and size. `load` answers from the cache, refuses a bad address or adds a waiter under
 * the key, and the first waiter starts the request. `fetched` checks the reply and gives its body
 * to the worker; `decoded` caches the picture, takes the waiters off the list and calls them.
 * Failures are remembered per context, which lets `status` tell a failed picture from one not
 * asked for.
 */
#include "ui/RemotePictures.h"

#include "ui/ImageTools.h"
#include "ui/Workers.h"
#include "ui/Logging.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace vundel {

namespace {
// Limits the time without any bytes moving; a slow but steady reply does not reach it.
constexpr int kTransferTimeoutMs = 20000;
// Memory for about a hundred poster-sized pictures.
constexpr int kCacheCost = 256 * 1024 * 1024;

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}
} // namespace

RemotePictures* RemotePictures::shared(QNetworkAccessManager* network) {
    if (!network)
        return nullptr;
    // The loader is a direct child of the access manager, so later calls find it there and it is
    // destroyed with the manager.
    if (auto* existing = network->findChild<RemotePictures*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* pictures = new RemotePictures(network);
    pictures->m_network->setProxy(network->proxy());
    return pictures;
}

RemotePictures::RemotePictures(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_pictures(kCacheCost) {}

QUrl RemotePictures::source(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {};
    return parsed;
}

QSize RemotePictures::steppedSize(QSize shown) {
    constexpr int kStep = 128;
    if (!shown.isValid() || shown.isEmpty())
        return {};
    const auto up = [](int side) {
        // Rounds up to a multiple of 128: 300 gives 427 / 128 * 128 = 384, and 2100 would give
        // 2176 but is held at 2048.
        return std::min(kMaxPixelSize, (side + kStep - 1) / kStep * kStep);
    };
    return {up(shown.width()), up(shown.height())};
}

QString RemotePictures::keyOf(const QString& url, QSize shown) {
    if (!shown.isValid() || shown.isEmpty())
        return url;
    // The address is appended after both `arg` calls, so a `%1` inside it is not replaced. A 256
    // by 128 view gets `256x128 ` before the address.
    return QStringLiteral("%1x%2 ").arg(shown.width()).arg(shown.height()) + url;
}

QImage RemotePictures::cached(const QString& url, QSize shown) const {
    if (const QImage* picture = m_pictures.object(keyOf(url, shown)))
        return *picture;
    return {};
}

bool RemotePictures::isLoading(const QObject* context) const {
    for (const QList<Waiter>& waiters : m_waiting)
        for (const Waiter& waiter : waiters)
            if (waiter.context == context)
                return true;
    return false;
}

RemotePictures::Status RemotePictures::status(const QString& url, QSize shown,
                                              const QObject* context) const {
    const QString key = keyOf(url, shown);
    // Asked first, so a picture that another context has since loaded counts as loaded even where
    // this context failed before.
    if (m_pictures.contains(key))
        return Status::loaded;
    if (source(url).isEmpty() || m_failed.value(context).contains(key))
        return Status::failed;
    for (const Waiter& waiter : m_waiting.value(key))
        if (waiter.context == context)
            return Status::loading;
    return Status::none;
}

void RemotePictures::load(const QString& url, QObject* context, Done done, QSize shown) {
    const QString key = keyOf(url, shown);
    if (const QImage* picture = m_pictures.object(key)) {
        // Copied because the cache may drop its entry before the timer fires. The timer keeps
        // `done` from running inside `load`, and its context cancels the call when destroyed.
        const QImage copy = *picture;
        QTimer::singleShot(0, context, [copy, done = std::move(done)] { done(copy); });
        return;
    }
    const QUrl address = source(url);
    if (address.isEmpty()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QImage()); });
        return;
    }
    auto& waiters = m_waiting[key];
    waiters.append(Waiter{context, std::move(done)});
    // A request for this key is already under way. The entry stays until `decoded` takes it, so
    // callers arriving during the decoding join it too.
    if (waiters.size() > 1)
        return;
    // A bare request: no token, no cookies, and no redirect to a weaker scheme.
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    auto* watch = new ReplyWatch(reply, m_limits);
    // The watch lives as long as the reply, which `fetched` only marks for deferred deletion, so
    // the body can still be taken there.
    watch->setParent(reply);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, watch, key, shown] { fetched(reply, watch, key, shown); });
}

void RemotePictures::fetched(QNetworkReply* reply, ReplyWatch* watch, const QString& key,
                             QSize shown) {
    reply->deleteLater();
    watch->settle();
    // A redirect may only have led to another web address.
    if (watch->error() || reply->error() != QNetworkReply::NoError || !isWebAddress(reply->url())) {
        qCWarning(lcUi) << "remote picture not loaded from" << reply->url().host();
        decoded(key, QImage());
        return;
    }
    // Decoded on a worker: nothing of this loader goes with it, and when the
    // loader is gone first its watcher goes too and the picture is dropped.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        decoded(key, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(Workers::pictures(), &ImageTools::decodedToShow,
                                         watch->takeBody(), shown, kMaxPixelSize));
}

void RemotePictures::decoded(const QString& key, const QImage& picture) {
    // The cache owns the new image. Its cost is its size in bytes, capped so that it fits an
    // `int`.
    if (!picture.isNull())
        m_pictures.insert(key, new QImage(picture),
                          int(std::min<qsizetype>(picture.sizeInBytes(), kCacheCost)));
    else
        qCWarning(lcUi) << "remote picture not shown";
    // Taken out before any callback runs: one that calls `load` again for this key starts a fresh
    // list and request, and the loop goes over its own copy.
    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter& waiter : waiters) {
        if (!waiter.context)
            continue;
        if (picture.isNull()) {
            const QObject* context = waiter.context;
            // Connected once per context, at its first failure. The hash is keyed by bare address,
            // so without this removal a later object at the same address would inherit the
            // failures.
            if (!m_failed.contains(context))
                connect(context, &QObject::destroyed, this,
                        [this, context] { m_failed.remove(context); });
            // Recorded before the callback, so `status` already says failed when `done` asks.
            m_failed[context].insert(key);
        }
        waiter.done(picture);
    }
}

} // namespace vundel
