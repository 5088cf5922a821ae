#pragma once

#include "api/Logging.h"
#include "model/JsonCoder.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <any>
#include <optional>

namespace vundel {

/// The last known answer of each screen's data, in memory and as one JSON
/// file per key, so a start or an offline spell shows data at once. No
/// expiry; everything goes when the session is cleared. The folder is private
/// to the user (0700, files 0600) and every file is written atomically.
class DataCache {
public:
    /// The shared cache in the application's cache folder.
    static DataCache& shared();

    explicit DataCache(QString directory);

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
        QByteArray bytes;
        try {
            bytes = apiEncoder().encode(value);
        } catch (const EncodingError& e) {
            qCWarning(lcApi) << "Cache write of" << fileName(key) << "failed:" << e.what();
            return;
        }
        writeFile(key, bytes);
    }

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

    QString m_directory;
    QHash<QString, std::any> m_memory;
};

} // namespace vundel
