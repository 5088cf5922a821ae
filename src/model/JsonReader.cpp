/*
 * Reads JSON from a byte range in one forward pass, without building a tree. The caller steers: it
 * asks for the kind of the next value, reads it, and walks objects and arrays with a begin call
 * followed by next calls until one returns false. The cursor m_at is the shared state; a reader
 * leaves it just past what it consumed. Malformed input ends in a DecodingError, after which the
 * cursor may stand in the middle of a value.
 */
#include "model/JsonReader.h"

#include "model/JsonCoder.h"

#include <QUtf8StringView>

#include <charconv>
#include <cmath>

namespace vundel::json {

namespace {
// Deeper nesting than any answer of the service; the document parser stops there too.
constexpr int kMaxDepth = 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes one code point as one to four UTF-8 bytes: the lead byte carries the top bits, each
// following byte six more. U+00E9 becomes C3 A9, as E9 >> 6 is 3 and E9 & 3F is 29. Surrogates
// must be replaced beforehand, since they would come out as three bytes that are not valid UTF-8.
void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}
} // namespace

// Being [[noreturn]], this lets value-returning methods end in a call to it without a return
// statement.
void JsonReader::fail(const char* what) const {
    throw DecodingError(QStringLiteral("Not JSON: ") + QLatin1StringView(what));
}

void JsonReader::skipSpace() {
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

// White space is skipped first, so tokens may be spaced freely. The end test comes before the
// dereference, because the view need not be null-terminated.
void JsonReader::expect(char c, const char* what) {
    skipSpace();
    if (m_at == m_end || *m_at != c)
        fail(what);
    ++m_at;
}

// Depth 1024 passes and 1025 fails. The limit also bounds the recursion of skipValue, which goes
// one call deeper per level and could otherwise exhaust the stack on a long run of brackets.
void JsonReader::enter() {
    if (++m_depth > kMaxDepth)
        fail("nested too deeply");
}

// Decides from the first byte alone and consumes only white space, so "tru" is reported as boolean
// and it is readBool that rejects it.
JsonReader::Kind JsonReader::peekKind() {
    skipSpace();
    if (m_at == m_end)
        fail("a value is missing");
    switch (*m_at) {
    case '{':
        return Kind::object;
    case '[':
        return Kind::array;
    case '"':
        return Kind::string;
    case 't':
    case 'f':
        return Kind::boolean;
    case 'n':
        return Kind::null;
    default:
        if (*m_at == '-' || isDigit(*m_at))
            return Kind::number;
        fail("unexpected character");
    }
}

// Call this after the outermost value: its reader stops where the value ends and would not notice
// the 1 in "{} 1".
void JsonReader::expectEnd() {
    skipSpace();
    if (m_at != m_end)
        fail("garbage after the value");
}

QByteArrayView JsonReader::readRawString(QByteArray& scratch) {
    expect('"', "expected a string");
    const char* start = m_at;
    bool ascii = true;
    while (m_at < m_end && *m_at != '"' && *m_at != '\\') {
        // Control characters pass, as the document parser lets them.
        ascii = ascii && static_cast<unsigned char>(*m_at) < 0x80;
        ++m_at;
    }
    if (m_at == m_end)
        fail("unterminated string");
    QByteArrayView raw(start, m_at - start);
    if (*m_at == '"') {
        ++m_at;
        if (!ascii && !QUtf8StringView(raw).isValidUtf8())
            fail("invalid UTF-8");
        return raw;
    }
    // Escapes: the text is rebuilt in `scratch`.
    scratch.clear();
    scratch.append(raw.data(), raw.size());
    while (true) {
        if (m_at == m_end)
            fail("unterminated string");
        const char c = *m_at++;
        if (c == '"')
            break;
        if (c != '\\') {
            scratch.append(c);
            continue;
        }
        if (m_at == m_end)
            fail("unterminated string");
        const char e = *m_at++;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            scratch.append(e);
            break;
        case 'b':
            scratch.append('\b');
            break;
        case 'f':
            scratch.append('\f');
            break;
        case 'n':
            scratch.append('\n');
            break;
        case 'r':
            scratch.append('\r');
            break;
        case 't':
            scratch.append('\t');
            break;
        case 'u': {
            const auto hex4 = [&]() -> char32_t {
                if (m_end - m_at < 4)
                    fail("short \\u escape");
                char32_t v = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(m_at[i]);
                    if (h < 0)
                        fail("bad \\u escape");
                    v = v * 16 + char32_t(h);
                }
                m_at += 4;
                return v;
            };
            char32_t code = hex4();
            if (code >= 0xD800 && code < 0xDC00 && m_end - m_at >= 6 && m_at[0] == '\\' &&
                m_at[1] == 'u') {
                const char* back = m_at;
                m_at += 2;
                const char32_t low = hex4();
                if (low >= 0xDC00 && low < 0xE000)
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                else
                    m_at = back;
            }
            // A lone surrogate has no UTF-8 form: it stands as the replacement character.
            if (code >= 0xD800 && code < 0xE000)
                code = 0xFFFD;
            appendUtf8(scratch, code);
            break;
        }
        default:
            // The document parser takes an unknown escape for the character itself.
            scratch.append(e);
        }
    }
    // Checked once the text is complete, since bytes are appended one by one and a multi-byte
    // character may still be partial before that.
    if (!QUtf8StringView(scratch).isValidUtf8())
        fail("invalid UTF-8");
    return QByteArrayView(scratch);
}

QString JsonReader::readString() {
    skipSpace();
    const char* start = m_at + 1;
    const char* p = start;
    // Looks ahead without moving the cursor: if the closing quote comes before a backslash,
    // readRawString can return a view into the input and the buffer passed to it stays empty.
    while (p < m_end && *p != '"' && *p != '\\')
        ++p;
    if (p < m_end && *p == '"') {
        QByteArray unused;
        return QString::fromUtf8(readRawString(unused));
    }
    // With escapes the text is built in UTF-16, so that a \u escape of half a surrogate
    // pair stays as it is, as the document parser keeps it.
    expect('"', "expected a string");
    QString out;
    while (true) {
        const char* run = m_at;
        while (m_at < m_end && *m_at != '"' && *m_at != '\\')
            ++m_at;
        if (m_at == m_end)
            fail("unterminated string");
        const QByteArrayView bytes(run, m_at - run);
        if (!QUtf8StringView(bytes).isValidUtf8())
            fail("invalid UTF-8");
        out.append(QString::fromUtf8(bytes));
        if (*m_at++ == '"')
            return out;
        if (m_at == m_end)
            fail("unterminated string");
        const char e = *m_at++;
        switch (e) {
        case 'b':
            out.append(u'\b');
            break;
        case 'f':
            out.append(u'\f');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'u': {
            if (m_end - m_at < 4)
                fail("short \\u escape");
            char16_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexValue(m_at[i]);
                if (h < 0)
                    fail("bad \\u escape");
                v = char16_t(v * 16 + h);
            }
            m_at += 4;
            // A surrogate pair needs no joining here: its two escapes are appended as two UTF-16
            // units, which is how QString stores it.
            out.append(QChar(v));
            break;
        }
        default:
            // The escaped character itself: quote, backslash, slash or anything else.
            out.append(QChar(static_cast<unsigned char>(e)));
        }
    }
}

// Checks the JSON grammar first, then converts. The order matters because std::from_chars would
// accept forms that JSON forbids, such as "inf" or "1.".
JsonReader::Number JsonReader::readNumber() {
    skipSpace();
    const char* start = m_at;
    const char* p = m_at;
    if (p < m_end && *p == '-')
        ++p;
    if (p == m_end || !isDigit(*p))
        fail("bad number");
    // After a leading zero no further digit is taken, so "012" reads as 0 and nextMember,
    // nextElement or expectEnd then fails on the 1.
    if (*p == '0')
        ++p;
    else
        while (p < m_end && isDigit(*p))
            ++p;
    bool integer = true;
    if (p < m_end && *p == '.') {
        integer = false;
        ++p;
        if (p == m_end || !isDigit(*p))
            fail("bad number");
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p == m_end || !isDigit(*p))
            fail("bad number");
        while (p < m_end && isDigit(*p))
            ++p;
    }
    m_at = p;
    Number n;
    if (integer) {
        // An integer that fits stays exact, as the document parser keeps it.
        const auto [end, error] = std::from_chars(start, p, n.integer);
        if (error == std::errc() && end == p) {
            n.isInteger = true;
            // The double is filled in as well, so it can be used without testing isInteger. Beyond
            // 2^53 it may be rounded: 9007199254740993 becomes 9007199254740992, and only the
            // integer field is exact.
            n.real = double(n.integer);
            return n;
        }
    }
    // Fractions, exponents and integers beyond qint64 end here. 9223372036854775808 becomes a
    // double with isInteger false, while 1e400 is refused.
    const auto [end, error] = std::from_chars(start, p, n.real);
    if (error != std::errc() || end != p || !std::isfinite(n.real))
        fail("number out of range");
    return n;
}

bool JsonReader::readBool() {
    skipSpace();
    if (m_end - m_at >= 4 && QByteArrayView(m_at, 4) == "true") {
        m_at += 4;
        return true;
    }
    if (m_end - m_at >= 5 && QByteArrayView(m_at, 5) == "false") {
        m_at += 5;
        return false;
    }
    fail("bad literal");
}

void JsonReader::readNull() {
    skipSpace();
    if (m_end - m_at >= 4 && QByteArrayView(m_at, 4) == "null") {
        m_at += 4;
        return;
    }
    fail("bad literal");
}

// For "{}" the level is left at once, because the caller then makes no nextMember call that would
// do it.
bool JsonReader::beginObject() {
    expect('{', "expected an object");
    enter();
    skipSpace();
    if (m_at < m_end && *m_at == '}') {
        ++m_at;
        leave();
        return false;
    }
    return true;
}

QByteArrayView JsonReader::readKey(QByteArray& scratch) {
    const QByteArrayView key = readRawString(scratch);
    expect(':', "expected \":\"");
    return key;
}

// A comma is consumed without looking behind it; in {"a":1,} it is the following readKey that
// fails on the brace.
bool JsonReader::nextMember() {
    skipSpace();
    if (m_at < m_end && *m_at == ',') {
        ++m_at;
        return true;
    }
    expect('}', "expected \",\" or \"}\"");
    leave();
    return false;
}

bool JsonReader::beginArray() {
    expect('[', "expected a list");
    enter();
    skipSpace();
    if (m_at < m_end && *m_at == ']') {
        ++m_at;
        leave();
        return false;
    }
    return true;
}

bool JsonReader::nextElement() {
    skipSpace();
    if (m_at < m_end && *m_at == ',') {
        ++m_at;
        return true;
    }
    expect(']', "expected \",\" or \"]\"");
    leave();
    return false;
}

// Runs the same readers as a real decode and drops their results, so a skipped value is checked as
// strictly: an unwanted 1e400 still fails. One scratch buffer serves all keys of an object, as
// each is discarded before the next is read.
void JsonReader::skipValue() {
    QByteArray scratch;
    switch (peekKind()) {
    case Kind::object:
        if (beginObject()) {
            do {
                readKey(scratch);
                skipValue();
            } while (nextMember());
        }
        break;
    case Kind::array:
        if (beginArray()) {
            do
                skipValue();
            while (nextElement());
        }
        break;
    case Kind::string:
        readRawString(scratch);
        break;
    case Kind::number:
        readNumber();
        break;
    case Kind::boolean:
        readBool();
        break;
    case Kind::null:
        readNull();
        break;
    }
}

} // namespace vundel::json
