#pragma once

// Bounds on one HTTP exchange beyond Qt's transfer time-out, which restarts on
// every byte: a whole-exchange deadline and a largest body.

#include "api/APIError.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkReply;

namespace vundel {

struct ReplyLimits {
    /// The whole exchange, upload included: long enough for a 1 MB poster on a
    /// 100 kbit/s link with room to spare.
    std::chrono::milliseconds deadline{180'000};
    /// The largest answer read: well above the largest real one (a list of tens of
    /// megabytes still reads), far below what would exhaust memory.
    qint64 maxBodyBytes = 64 * 1024 * 1024;
};

/// Watches one reply from its start: aborts it when the deadline passes or the
/// body announced or received grows past the bound, and says which.
class ReplyWatch : public QObject {
    Q_OBJECT

public:
    enum class Outcome { running, overDeadline, overSize };

    ReplyWatch(QNetworkReply* reply, const ReplyLimits& limits);

    Outcome outcome() const { return m_outcome; }
    /// The error a passed limit ends the request with: no answer (status 0) after the
    /// deadline, "response_too_large" (status 0 too, so a value shown stays) for a body.
    std::optional<APIError> error() const;

private:
    void check();
    void stop(Outcome why);

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBodyBytes;
    QTimer m_deadline;
    Outcome m_outcome = Outcome::running;
};

} // namespace vundel
