#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace vundel {

/// One running app per user and profile: a second start asks the first to show its
/// window and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Takes the name for this process. True when no other instance holds it: this one then
    /// listens for later starts. False when another does; that one was asked to show itself.
    /// Starts that coincide agree: exactly one of them gets true.
    bool claim(int timeoutMs = 2000);

    /// True when another instance answered (and was asked to show itself).
    bool notifyRunningInstance(int timeoutMs = 500);

    /// The lock file beside the socket.
    QString lockPath() const;

    static QString defaultName();

signals:
    void activationRequested();

private:
    bool listen();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace vundel
