#include "app/SingleInstance.h"

#include "app/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QThread>
#include <QtGlobal>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace vundel {

namespace {

enum class Owner { none, user, other };

/// Who owns what sits at `path`, without following a link: a link or a file of the
/// wrong kind counts as someone else's.
Owner ownerOf(const QString& path, mode_t kind) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Owner::none;
    if ((info.st_mode & S_IFMT) != kind || info.st_uid != ::getuid())
        return Owner::other;
    return Owner::user;
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    // The real user id, never a name from the environment: in a shared folder another
    // user could otherwise take this user's name first.
    return QStringLiteral("vundel-business-") + QString::number(::getuid());
}

QString SingleInstance::folder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat info {};
        if (QDir::isAbsolutePath(runtime) &&
            ::lstat(QFile::encodeName(runtime).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700)
            return QDir::cleanPath(runtime);
        static bool warned = false;
        if (!std::exchange(warned, true))
            qCWarning(lcApp) << "The runtime folder is not private to this user; the"
                                " single-instance lock uses the temporary folder";
    }
    return QDir::tempPath();
}

QString SingleInstance::serverPath() const {
    return QDir(folder()).absoluteFilePath(m_name);
}

QString SingleInstance::lockPath() const {
    return serverPath() + QStringLiteral(".lock");
}

SingleInstance::Claim SingleInstance::claim(int timeoutMs) {
    const QString path = lockPath();
    // A lock another user left (or planted) is never taken over nor taken as ours.
    if (ownerOf(path, S_IFREG) == Owner::other) {
        qCWarning(lcApp) << "The single-instance lock belongs to another user:" << path;
        return Claim::blocked;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a lock whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        // Whatever socket is left belongs to a run that ended: nobody else can hold the lock.
        listen();
        return Claim::taken;
    }
    // The holder may have only just begun and not listen yet: ask until it answers.
    const QDeadlineTimer deadline(timeoutMs);
    while (!notifyRunningInstance(100)) {
        if (deadline.hasExpired()) {
            qCWarning(lcApp) << "Another start runs on this profile but does not answer:"
                             << lock->error();
            return Claim::blocked;
        }
        QThread::msleep(20);
    }
    return Claim::another;
}

bool SingleInstance::notifyRunningInstance(int timeoutMs) {
    const QString path = serverPath();
    // Only a socket of this user is asked; anything else may listen to learn of starts.
    if (ownerOf(path, S_IFSOCK) != Owner::user)
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("show\n");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    const QString path = serverPath();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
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

QString SingleInstance::blockedText() const {
    return QStringLiteral(
               "Another copy of VUNDEL Business seems to be running but does not answer, or its "
               "lock file belongs to another user. Quit the other copy, or remove %1, then start "
               "the app again.")
        .arg(QDir::toNativeSeparators(lockPath()));
}

QMessageBox* SingleInstance::blockedNotice(QWidget* parent) const {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(QStringLiteral("VUNDEL Business"));
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("VUNDEL Business can\u2019t start"));
    box->setInformativeText(blockedText());
    box->setStandardButtons(QMessageBox::Ok);
    // The informative text is a plain label too: the path may hold anything.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace vundel
