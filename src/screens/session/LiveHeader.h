#pragma once

#include "api/APIClient.h"
#include "live/LiveSocket.h"
#include "model/Records.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vundel {

class StyledLabel;
class SymbolView;

/// The connection or pause line, and the venue line; empty with neither.
class LiveHeader : public QWidget {
    Q_OBJECT

public:
    explicit LiveHeader(QWidget* parent = nullptr);

    void set(const Session& session, LiveSocket::Status status, const std::optional<Venue>& venue);

    /// "Connecting…", "Reconnecting…", "Paused since 9:41 PM", "Paused", or none.
    static std::optional<QString> statusText(const Session& session, LiveSocket::Status status);
    /// The venue's name, " · " and its location label.
    static QString venueText(const Venue& venue);

    std::optional<QString> shownStatus() const;
    std::optional<QString> shownVenue() const;

private:
    QWidget* m_statusRow;
    StyledLabel* m_status;
    QWidget* m_venueRow;
    StyledLabel* m_venue;
};

} // namespace vundel
