#pragma once

// Bounds on one HTTP exchange beyond Qt's transfer time-out, which restarts on
// every byte: a whole-exchange deadline and a largest body.

#include "api/APIError.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <utility>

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

/// Watches one reply from its start and reads its body: aborts it when the
/// deadline passes or the body announced or received grows past the bound,
/// and says which. Qt itself holds at most a small buffer of the body, so the
/// bound holds for memory too, however fast the body comes.
class ReplyWatch : public QObject {
    Q_OBJECT

public:
    enum class Outcome { running, overDeadline, overSize };

    /// What Qt may buffer before the watch drains it.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

    ReplyWatch(QNetworkReply* reply, const ReplyLimits& limits);

    /// Reads what is left once the reply has finished and checks the size
    /// once more: a body that ended between two checks is still refused.
    void settle();

    Outcome outcome() const { return m_outcome; }
    /// The error a passed limit ends the request with: no answer (status 0) after the
    /// deadline, "response_too_large" (status 0 too, so a value shown stays) for a body.
    std::optional<APIError> error() const;
    /// The body read so far (all of it after `settle`); empty once a limit passed.
    QByteArray takeBody() { return std::exchange(m_body, {}); }

private:
    void check();
    void drain();
    void stop(Outcome why);
    bool announcedTooLarge() const;

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBodyBytes;
    QTimer m_deadline;
    QByteArray m_body;
    Outcome m_outcome = Outcome::running;
};

} // namespace vundel
