#pragma once

#include <QtGlobal>

#include <chrono>

namespace vundel {

/// Every duration of the live layer in one place, so that tests can run the whole of it on a
/// shortened clock; with them the largest message a feed takes.
struct LiveTiming {
    /// The first wait after a failed connection; it doubles with every further failure.
    std::chrono::milliseconds backoffFirst{500};
    std::chrono::milliseconds backoffLongest{30000};
    std::chrono::milliseconds pingInterval{25000};
    /// A ping unanswered for this long means the connection is dead.
    std::chrono::milliseconds pongTimeout{25000};
    std::chrono::milliseconds openTimeout{60000};
    std::chrono::milliseconds commandTimeout{15000};
    /// The least time between two presence commands that are not forced.
    std::chrono::milliseconds presenceInterval{60000};
    std::chrono::milliseconds noticeDuration{5000};
    /// A longer message, or one frame longer than this, closes the connection (1009) and the
    /// loop connects again. A snapshot of 10,000 gifts and 10,000 messages is about 6 MB.
    qint64 maxMessageBytes = 64 * 1024 * 1024;
};

} // namespace vundel
