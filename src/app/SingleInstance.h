#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
class QMessageBox;
class QWidget;

namespace vundel {

/// One running app per user and profile: a second start asks the first to show its
/// window and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        /// This process runs: it listens for later starts.
        taken,
        /// Another instance answered and was asked to show itself.
        another,
        /// No instance answered and the lock cannot be taken (or belongs to another user).
        blocked,
    };

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Takes the name for this process. Starts that coincide agree: exactly one of them
    /// gets `taken`.
    Claim claim(int timeoutMs = 2000);

    /// True when another instance of this user answered (and was asked to show itself).
    bool notifyRunningInstance(int timeoutMs = 500);

    /// The folder of the lock and the socket: the user's own runtime folder when it is
    /// private to the user, else the shared temporary folder.
    static QString folder();
    /// The socket later starts connect to, and the lock file beside it.
    QString serverPath() const;
    QString lockPath() const;

    /// The name with the real user id, so users sharing a folder never meet.
    static QString defaultName();

    /// What a start that can neither run nor reach the running one tells the user.
    QString blockedText() const;
    QMessageBox* blockedNotice(QWidget* parent = nullptr) const;

signals:
    void activationRequested();

private:
    bool listen();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace vundel
