#pragma once

// A strict JSON reader over the bytes themselves, for the typed decode: members are matched
// by comparing their raw key bytes with the described names, so no text is built for a key
// and no document is built at all.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace vundel::json {

class JsonReader {
public:
    enum class Kind { object, array, string, number, boolean, null };

    struct Number {
        bool isInteger = false;
        qint64 integer = 0;
        double real = 0;
    };

    explicit JsonReader(QByteArrayView bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    /// The kind of the next value; fails on anything that cannot start one.
    Kind peekKind();
    /// Fails unless only white space is left.
    void expectEnd();

    QString readString();
    Number readNumber();
    bool readBool();
    void readNull();
    /// Reads over one whole value of any kind, checking it.
    void skipValue();

    /// Consumes "{"; true when a member follows, false for "{}".
    bool beginObject();
    /// Reads a member's key and its ":"; the view is into the input (or `scratch` when the
    /// key holds escapes) and lives until the next read.
    QByteArrayView readKey(QByteArray& scratch);
    /// After a member's value: true when another member follows, false at "}".
    bool nextMember();
    /// Consumes "["; true when an element follows, false for "[]".
    bool beginArray();
    /// After an element: true when another follows, false at "]".
    bool nextElement();

    [[noreturn]] void fail(const char* what) const;

private:
    void skipSpace();
    /// The string's bytes with escapes resolved, as UTF-8; the view is into the input when
    /// there are none.
    QByteArrayView readRawString(QByteArray& scratch);
    void expect(char c, const char* what);
    void enter();
    void leave() { --m_depth; }

    const char* m_at;
    const char* m_end;
    int m_depth = 0;
};

} // namespace vundel::json
