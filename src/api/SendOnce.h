#pragma once

#include <QByteArray>
#include <QNetworkRequest>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vundel {

/// Whether the request may go out more than once: every method but a POST without an
/// "Idempotency-Key".
bool mayRepeat(const QByteArray& method, const QNetworkRequest& request);

/// Sends the request. One that may not be repeated goes out once: Qt sends a request again on
/// its own when its connection closes before any answer, and for such a request that ends
/// instead with an error (no status). A redirect that keeps the body still follows.
QNetworkReply* sendRequest(QNetworkAccessManager* session, QNetworkRequest request,
                           const QByteArray& method, const std::optional<QByteArray>& body);

} // namespace vundel
