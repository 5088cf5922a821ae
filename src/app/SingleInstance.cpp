#include "app/SingleInstance.h"

#include "app/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtGlobal>

#include <unistd.h>

namespace vundel {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    // Per user: QLocalServer names live in a shared folder.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(getuid());
    return QStringLiteral("vundel-business-") + user;
}

QString SingleInstance::lockPath() const {
    // Where QLocalServer puts a socket of a relative name.
    return QDir(QDir::tempPath()).absoluteFilePath(m_name) + QStringLiteral(".lock");
}

bool SingleInstance::claim(int timeoutMs) {
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Held for the whole run: only a lock whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        // Whatever socket is left belongs to a run that ended: nobody else can hold the lock.
        listen();
        return true;
    }
    // The holder may have only just begun and not listen yet: ask until it answers.
    const QDeadlineTimer deadline(timeoutMs);
    while (!notifyRunningInstance(100)) {
        if (deadline.hasExpired()) {
            qCWarning(lcApp) << "Another start runs on this profile but does not answer:"
                             << lock->error();
            return false;
        }
        QThread::msleep(20);
    }
    return false;
}

bool SingleInstance::notifyRunningInstance(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("show\n");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        qCWarning(lcApp) << "A second start cannot reach this window:" << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith("show"))
                    emit activationRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

} // namespace vundel
