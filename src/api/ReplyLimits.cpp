#include "api/ReplyLimits.h"

#include <QNetworkReply>

namespace vundel {

ReplyWatch::ReplyWatch(QNetworkReply* reply, const ReplyLimits& limits)
    : m_reply(reply), m_maxBodyBytes(limits.maxBodyBytes) {
    // Without a bound Qt reads the socket as fast as it delivers and keeps
    // every byte until someone reads them.
    const qint64 bufferBytes = std::min(m_maxBodyBytes + 1, kReadBufferBytes);
    reply->setReadBufferSize(bufferBytes);
    // A request with a body starts on the next turn of the event loop, and Qt hands
    // the bound to its network thread only when it is set after the start: set
    // before, it is lost and the body is read unbounded. This call is queued behind
    // the start.
    QMetaObject::invokeMethod(
        this,
        [this, bufferBytes] {
            if (m_reply && !m_reply->isFinished())
                m_reply->setReadBufferSize(bufferBytes);
        },
        Qt::QueuedConnection);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(Outcome::overDeadline); });
    m_deadline.start(limits.deadline);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::check);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::drain);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::settle);
    drain();
}

std::optional<APIError> ReplyWatch::error() const {
    switch (m_outcome) {
    case Outcome::running:
        return std::nullopt;
    case Outcome::overDeadline:
        return APIError(0, std::nullopt, messages::kCantReach);
    case Outcome::overSize:
        return APIError(0, QStringLiteral("response_too_large"), messages::kAnswerTooLarge);
    }
    return std::nullopt;
}

bool ReplyWatch::announcedTooLarge() const {
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && announced.toLongLong() > m_maxBodyBytes;
}

void ReplyWatch::check() {
    if (!m_reply || m_outcome != Outcome::running)
        return;
    if (announcedTooLarge() || m_body.size() > m_maxBodyBytes) {
        stop(Outcome::overSize);
        return;
    }
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && m_body.isEmpty())
        m_body.reserve(announced.toLongLong());
}

void ReplyWatch::drain() {
    if (!m_reply || m_outcome != Outcome::running)
        return;
    // Never more than one past the bound: the rest is not wanted.
    while (m_reply->bytesAvailable() > 0 && m_body.size() <= m_maxBodyBytes)
        m_body.append(m_reply->read(m_maxBodyBytes + 1 - m_body.size()));
    check();
}

void ReplyWatch::settle() {
    m_deadline.stop();
    drain();
    if (m_outcome == Outcome::running && m_reply &&
        (announcedTooLarge() || m_body.size() > m_maxBodyBytes || m_reply->bytesAvailable() > 0))
        m_outcome = Outcome::overSize;
    if (m_outcome != Outcome::running)
        m_body = QByteArray();
}

void ReplyWatch::stop(Outcome why) {
    if (m_outcome != Outcome::running || !m_reply)
        return;
    m_outcome = why;
    m_deadline.stop();
    m_body = QByteArray();
    if (!m_reply->isFinished())
        m_reply->abort();
}

} // namespace vundel
