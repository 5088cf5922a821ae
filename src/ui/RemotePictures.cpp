#include "ui/RemotePictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcImage)

namespace vundel {

namespace {
constexpr int kTransferTimeoutMs = 20000;
// Memory for about a hundred poster-sized pictures.
constexpr int kCacheCost = 256 * 1024 * 1024;

QImage decodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int longest = std::max(size.width(), size.height());
    if (longest > RemotePictures::kMaxPixelSize)
        reader.setScaledSize(size * (double(RemotePictures::kMaxPixelSize) / longest));
    return reader.read();
}
} // namespace

RemotePictures* RemotePictures::shared(QNetworkAccessManager* network) {
    if (!network)
        return nullptr;
    if (auto* existing = network->findChild<RemotePictures*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new RemotePictures(network, network);
}

RemotePictures::RemotePictures(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network), m_pictures(kCacheCost) {}

QUrl RemotePictures::source(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {};
    return parsed;
}

QImage RemotePictures::cached(const QString& url) const {
    if (const QImage* picture = m_pictures.object(url))
        return *picture;
    return {};
}

void RemotePictures::load(const QString& url, QObject* context, Done done) {
    if (const QImage* picture = m_pictures.object(url)) {
        const QImage copy = *picture;
        QTimer::singleShot(0, context, [copy, done = std::move(done)] { done(copy); });
        return;
    }
    const QUrl address = source(url);
    if (address.isEmpty() || !m_network) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(QImage()); });
        return;
    }
    auto& waiters = m_waiting[url];
    waiters.append(Waiter{context, std::move(done)});
    if (waiters.size() > 1)
        return;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

void RemotePictures::finished(QNetworkReply* reply, const QString& key) {
    reply->deleteLater();
    QImage picture;
    if (reply->error() == QNetworkReply::NoError) {
        picture = decodePicture(reply->readAll());
        if (!picture.isNull())
            m_pictures.insert(key, new QImage(picture),
                              int(std::min<qsizetype>(picture.sizeInBytes(), kCacheCost)));
    }
    if (picture.isNull())
        qCWarning(lcImage) << "remote picture not loaded from" << reply->url().host();
    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter& waiter : waiters)
        if (waiter.context)
            waiter.done(picture);
}

} // namespace vundel
