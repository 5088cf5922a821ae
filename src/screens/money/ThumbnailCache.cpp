#include "screens/money/ThumbnailCache.h"

#include "screens/money/MoneyLog.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vundel {

namespace {
constexpr int kTransferTimeoutMs = 20000;
// A thumbnail never needs more; a bigger answer is dropped rather than read whole.
constexpr qint64 kLargestPicture = 16 * 1024 * 1024;
} // namespace

ThumbnailCache::ThumbnailCache(QNetworkAccessManager* network, int pixelSize, QObject* parent)
    : QObject(parent), m_network(network), m_pixelSize(pixelSize) {}

ThumbnailCache::~ThumbnailCache() {
    for (const auto& reply : std::as_const(m_pending))
        if (reply)
            reply->abort();
}

QImage ThumbnailCache::image(const QUrl& url) {
    if (url.isEmpty())
        return {};
    if (const auto it = m_images.constFind(url); it != m_images.constEnd())
        return *it;
    if (m_failed.contains(url) || m_pending.contains(url) || !m_network)
        return {};
    // A bare request: no token, no cookies, and no redirect to a weaker scheme.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_pending.insert(url, reply);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kLargestPicture)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
    return {};
}

void ThumbnailCache::finished(QNetworkReply* reply, const QUrl& url) {
    reply->deleteLater();
    m_pending.remove(url);
    QImage picture;
    if (reply->error() == QNetworkReply::NoError) {
        QByteArray bytes = reply->readAll();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > m_pixelSize)
            reader.setScaledSize(
                size.scaled(m_pixelSize, m_pixelSize, Qt::KeepAspectRatioByExpanding));
        picture = reader.read();
    }
    if (picture.isNull()) {
        qCWarning(lcMoney) << "thumbnail not loaded:" << url.host() << reply->errorString();
        m_failed.insert(url);
        return;
    }
    m_images.insert(url, picture);
    emit loaded(url);
}

} // namespace vundel
