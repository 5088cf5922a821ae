#include "api/DataCache.h"

#include "api/Logging.h"
#include "model/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace vundel {

DataCache& DataCache::shared() {
    static DataCache cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                           QStringLiteral("/api-cache"));
    return cache;
}

DataCache::DataCache(QString directory) : m_directory(std::move(directory)) {
    // A write cut off by a crash can leave its temporary file ("key.XXXXXX"); cache files
    // never hold a ".", so whatever does is such a leftover.
    QDir dir(m_directory);
    for (const QString& name : dir.entryList({QStringLiteral("*.*")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

DataCache::~DataCache() {
    flush();
}

void DataCache::scheduleFlush() {
    if (!m_flushTimer) {
        m_flushTimer = std::make_unique<Timer>();
        m_flushTimer->setSingleShot(true);
        QObject::connect(m_flushTimer.get(), &Timer::timeout, [this] { flush(); });
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, m_flushTimer.get(),
                             [this] { flush(); });
    }
    // The first change of a quiet spell starts the clock; later ones ride along.
    if (!m_flushTimer->isActive())
        m_flushTimer->start(m_writeBehindDelay);
}

void DataCache::flush() {
    if (m_flushTimer)
        m_flushTimer->stop();
    const QHash<QString, std::function<QByteArray()>> pending = std::exchange(m_pending, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        QByteArray bytes;
        try {
            bytes = it.value()();
        } catch (const EncodingError&) {
            continue;
        }
        writeFile(it.key(), bytes);
    }
}

QString DataCache::fileName(const QString& key) {
    QString name = key;
    for (QChar& c : name) {
        if (!c.isLetter() && !c.isDigit() && c != u'-')
            c = u'_';
    }
    return name;
}

QString DataCache::filePath(const QString& key) const {
    return m_directory + u'/' + fileName(key);
}

std::optional<QByteArray> DataCache::readFile(const QString& key) const {
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void DataCache::writeFile(const QString& key, const QByteArray& bytes) {
    // Every time: a folder left by an earlier run may have a looser mode.
    if (QDir().mkpath(m_directory))
        QFile::setPermissions(m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
    QSaveFile file(filePath(key));
    // The value stays in memory; only the next start misses it.
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcApi) << "Cache write of" << fileName(key) << "failed:" << file.errorString();
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        qCWarning(lcApi) << "Cache write of" << fileName(key) << "failed:" << file.errorString();
}

std::optional<QByteArray> DataCache::readData(const QString& key) {
    const auto it = m_memory.constFind(key);
    if (it != m_memory.cend()) {
        if (const QByteArray* bytes = std::any_cast<QByteArray>(&it.value()))
            return *bytes;
    }
    std::optional<QByteArray> bytes = readFile(key);
    if (bytes)
        m_memory.insert(key, *bytes);
    return bytes;
}

void DataCache::writeData(const QString& key, const QByteArray& bytes) {
    m_memory.insert(key, bytes);
    m_pending.remove(key);
    writeFile(key, bytes);
}

void DataCache::remove(const QString& key) {
    m_memory.remove(key);
    m_pending.remove(key);
    QFile::remove(filePath(key));
}

void DataCache::clear() {
    m_memory.clear();
    // Nothing of the session being cleared reaches the disk afterwards.
    m_pending.clear();
    if (m_flushTimer)
        m_flushTimer->stop();
    QDir(m_directory).removeRecursively();
}

} // namespace vundel
