#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vundel {

/// Writes compact JSON straight into bytes, in the order it is told.
class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    /// Before each element of an array.
    void separator() {
        if (m_needComma)
            m_out.append(',');
        m_needComma = false;
    }
    void key(QStringView name);
    /// A key already known to need no escaping.
    void rawKey(const QByteArray& name);

    void string(QStringView text);
    /// Text known to need no escaping (dates, enumeration texts).
    void rawString(const QByteArray& text);
    void integer(qint64 value);
    /// False, writing nothing, for a value JSON cannot hold (NaN, infinity).
    bool number(double value);
    void boolean(bool value);
    void null();
    /// Bytes that already are one JSON value.
    void raw(const QByteArray& json);

    QByteArray take() { return std::move(m_out); }

private:
    void open(char c) {
        m_out.append(c);
        m_needComma = false;
    }
    void close(char c) {
        m_out.append(c);
        m_needComma = true;
    }
    void valueWritten() { m_needComma = true; }

    QByteArray m_out;
    bool m_needComma = false;
};

} // namespace vundel
