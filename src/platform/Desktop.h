#pragma once

#include <QObject>

#include <optional>

namespace vundel {

/// What the live layer needs of the desktop: whether the application is in
/// front, word when it comes to the front, and the launcher badge.
class Desktop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isApplicationActive() const = 0;
    /// Shows the count on the launcher icon; nothing removes the badge.
    virtual void setBadgeCount(std::optional<qint64> count) = 0;

signals:
    void applicationBecameActive();
};

} // namespace vundel
