#pragma once

#include "api/Logging.h"
#include "model/JsonCoder.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vundel {

class Timer;

/// The last known answer of each screen's data, in memory and as one JSON
/// file per key, so a start or an offline spell shows data at once. No
/// expiry; everything goes when the session is cleared. The folder is private
/// to the user (0700, files 0600) and every file is written atomically.
class DataCache {
public:
    /// The shared cache in the application's cache folder.
    static DataCache& shared();

    explicit DataCache(QString directory);
    /// Writes what is still waiting.
    ~DataCache();
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    template <class T> std::optional<T> read(const QString& key) {
        const auto it = m_memory.constFind(key);
        if (it != m_memory.cend()) {
            if (const T* value = std::any_cast<T>(&it.value()))
                return *value;
        }
        const std::optional<QByteArray> bytes = readFile(key);
        if (!bytes)
            return std::nullopt;
        std::optional<T> value = apiDecoder().tryDecode<T>(*bytes);
        if (value)
            m_memory.insert(key, *value);
        return value;
    }

    template <class T> void write(const QString& key, const T& value) {
        // Memory first, so the value is there even when the disk is not.
        m_memory.insert(key, value);
        m_pending.remove(key);
        QByteArray bytes;
        try {
            bytes = apiEncoder().encode(value);
        } catch (const EncodingError& e) {
            qCWarning(lcApi) << "Cache write of" << fileName(key) << "failed:" << e.what();
            return;
        }
        writeFile(key, bytes);
    }

    /// Memory at once, the file (atomically, as `write`) at most once per write-behind delay
    /// however often the value changes, for values that change many times a second. A later
    /// `write`, `remove` or `clear` of the key drops the waiting file write; `flush`, the
    /// application's quit and the cache's end write it.
    template <class T> void writeSoon(const QString& key, const T& value) {
        m_memory.insert(key, value);
        // Encoded only when written: a value replaced before then costs nothing more.
        m_pending.insert(key, [value] { return apiEncoder().encode(value); });
        scheduleFlush();
    }
    /// Writes every waiting value now.
    void flush();
    bool hasPendingWrites() const { return !m_pending.isEmpty(); }
    void setWriteBehindDelay(std::chrono::milliseconds delay) { m_writeBehindDelay = delay; }

    /// Raw bytes stored as they are (the QR picture).
    std::optional<QByteArray> readData(const QString& key);
    void writeData(const QString& key, const QByteArray& bytes);
    void remove(const QString& key);

    /// Empties memory and removes the folder with its files.
    void clear();

    const QString& directory() const { return m_directory; }
    /// The file of a key: letters, digits and "-" kept, everything else "_".
    QString filePath(const QString& key) const;
    static QString fileName(const QString& key);

private:
    std::optional<QByteArray> readFile(const QString& key) const;
    void writeFile(const QString& key, const QByteArray& bytes);
    void scheduleFlush();

    QString m_directory;
    QHash<QString, std::any> m_memory;
    QHash<QString, std::function<QByteArray()>> m_pending;
    std::chrono::milliseconds m_writeBehindDelay{1000};
    std::unique_ptr<Timer> m_flushTimer;
};

} // namespace vundel
