#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vundel {

/// One running app per user: a second start asks the first to show its
/// window and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    /// True when another instance answered (and was asked to show itself).
    bool notifyRunningInstance(int timeoutMs = 500);
    /// Starts listening for later starts; false when the name cannot be taken.
    bool listen();

    static QString defaultName();

signals:
    void activationRequested();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace vundel
