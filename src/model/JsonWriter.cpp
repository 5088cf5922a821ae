/*
 * Appends JSON text to one growing buffer, with a single flag, m_needComma, in place of a stack. A
 * finished value or closed container sets it; a key, an opening bracket or separator() clears it.
 * Object members get their comma from the key methods, but array elements need a separator() call
 * before each. Balance and nesting are left to the caller.
 */
#include "model/JsonWriter.h"

#include <QLocale>

#include <cmath>

namespace vundel {

namespace {

void appendEscaped(QByteArray& out, QStringView text) {
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    // Marks the start of the bytes not yet copied, so a plain stretch goes out in one append.
    // Bytes of 0x80 and above pass unchanged, since no part of a multi-byte character equals a
    // quote, backslash or control code.
    const char* run = p;
    static const char hex[] = "0123456789abcdef";
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default: {
            const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

} // namespace

void JsonWriter::key(QStringView name) {
    if (m_needComma)
        m_out.append(',');
    appendEscaped(m_out, name);
    m_out.append(':');
    m_needComma = false;
}

void JsonWriter::rawKey(const QByteArray& name) {
    if (m_needComma)
        m_out.append(',');
    m_out.append('"');
    m_out.append(name);
    m_out.append("\":", 2);
    m_needComma = false;
}

void JsonWriter::string(QStringView text) {
    appendEscaped(m_out, text);
    valueWritten();
}

void JsonWriter::rawString(const QByteArray& text) {
    m_out.append('"');
    m_out.append(text);
    m_out.append('"');
    valueWritten();
}

void JsonWriter::integer(qint64 value) {
    m_out.append(QByteArray::number(value));
    valueWritten();
}

bool JsonWriter::number(double value) {
    // On refusal the buffer and the comma flag stay as they were, so after a key the caller still
    // owes a value, for example null().
    if (!std::isfinite(value))
        return false;
    // Shortest text that reads back as the same double; never locale-dependent.
    m_out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    valueWritten();
    return true;
}

void JsonWriter::boolean(bool value) {
    m_out.append(value ? "true" : "false");
    valueWritten();
}

void JsonWriter::null() {
    m_out.append("null");
    valueWritten();
}

void JsonWriter::raw(const QByteArray& json) {
    m_out.append(json);
    valueWritten();
}

} // namespace vundel
