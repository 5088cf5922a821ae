#include "api/ReplyLimits.h"

#include <QNetworkReply>

namespace vundel {

ReplyWatch::ReplyWatch(QNetworkReply* reply, const ReplyLimits& limits)
    : m_reply(reply), m_maxBodyBytes(limits.maxBodyBytes) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(Outcome::overDeadline); });
    m_deadline.start(limits.deadline);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::check);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatch::check);
    connect(reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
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

void ReplyWatch::check() {
    if (!m_reply || m_outcome != Outcome::running)
        return;
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if ((announced.isValid() && announced.toLongLong() > m_maxBodyBytes) ||
        m_reply->bytesAvailable() > m_maxBodyBytes)
        stop(Outcome::overSize);
}

void ReplyWatch::stop(Outcome why) {
    if (m_outcome != Outcome::running || !m_reply || m_reply->isFinished())
        return;
    m_outcome = why;
    m_deadline.stop();
    m_reply->abort();
}

} // namespace vundel
