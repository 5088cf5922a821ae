#include "screens/linkpage/PictureCache.h"

#include "ui/AvatarView.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

namespace vundel {

namespace {
constexpr int kTransferTimeoutMs = 30000;
constexpr int kLongestSide = 1200; // more than any frame of the page needs
} // namespace

PictureCache::PictureCache(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network) {}

PictureCache::~PictureCache() {
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

PictureCache::Status PictureCache::status(const QString& url) const {
    return m_status.value(url, Status::none);
}

QImage PictureCache::picture(const QString& url) {
    if (const auto it = m_pictures.constFind(url); it != m_pictures.constEnd())
        return *it;
    if (m_status.contains(url))
        return {};
    const QUrl source = AvatarView::pictureSource(url);
    if (source.isEmpty() || !m_network) {
        m_status.insert(url, Status::failed);
        return {};
    }
    m_status.insert(url, Status::loading);
    QNetworkRequest request(source);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_replies.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
    return {};
}

void PictureCache::finished(QNetworkReply* reply, const QString& url) {
    m_replies.removeAll(reply);
    reply->deleteLater();
    const QUrl landed = reply->url();
    const QString scheme = landed.scheme().toLower();
    const bool web = (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
                     !landed.host().isEmpty();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && web) {
        QByteArray bytes = reply->readAll();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && qMax(size.width(), size.height()) > kLongestSide)
            reader.setScaledSize(size.scaled(kLongestSide, kLongestSide, Qt::KeepAspectRatio));
        image = reader.read();
    }
    if (image.isNull()) {
        m_status.insert(url, Status::failed);
        return;
    }
    m_pictures.insert(url, image);
    m_status.insert(url, Status::loaded);
    emit pictureArrived(url);
}

QImage PictureCache::filled(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty())
        return {};
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

} // namespace vundel
