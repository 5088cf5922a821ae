/*
 * Maps typed values to JSON and back, choosing a Coder specialization by type at compile time.
 * Bytes go through a JsonReader into `read`, an already parsed value goes through `decode`, and
 * both recurse through lists, maps, optionals and records. Records find their fields through a
 * table built from their description, which also supplies the keys for encoding. The two decoding
 * paths follow the same rules, so a change to one usually belongs in the other. A mismatch is
 * thrown as DecodingError and ends the whole decode.
 */
#pragma once

// The one JSON form of every record the service, the sockets and the cache
// exchange: snake_case member names, ISO 8601 dates, absent optionals left
// out, unknown members ignored. Records are described once with
// BOOST_DESCRIBE_STRUCT and coded here by their description; no key is
// written by hand.

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace vundel {

// Keeps the text as a QString beside the std::string behind what(), so callers can show it without
// converting back.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

/// Field name to wire name: "scheduledStartAt" -> "scheduled_start_at".
QString toSnakeCase(QStringView name);
/// Wire name to field name: "scheduled_start_at" -> "scheduledStartAt";
/// a name without "_" between words is kept as it is.
QString fromSnakeCase(QStringView name);

// Selects the record coder. A struct gets it by being described with BOOST_DESCRIBE_STRUCT;
// without that it matches no coder below.
template <class T>
concept DescribedStruct =
    std::is_class_v<T> && boost::describe::has_describe_members<T>::value && !std::is_union_v<T>;

namespace json {

// Declared without a body, so a type that has no specialization fails to compile instead of being
// coded by some default. A plain `int` field has none below, nor has SessionAction, which lacks an
// `unknown` case. Each specialization offers `decode` for a document value, `read` for bytes and
// `encode`.
template <class T> struct Coder;

template <class T> T decodeValue(const QJsonValue& v) {
    return Coder<T>::decode(v);
}
template <class T> void encodeValue(JsonWriter& w, const T& value) {
    Coder<T>::encode(w, value);
}

// Decides two things for a record's field: whether it may be missing on input and whether its key
// is left out on output.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Nothing is converted: a number or a null where text is expected throws. A field that may be null
// has to be a std::optional.
template <> struct Coder<QString> {
    static QString decode(const QJsonValue& v) {
        if (!v.isString())
            throw DecodingError(QStringLiteral("Expected text"));
        return v.toString();
    }
    static QString read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::string)
            throw DecodingError(QStringLiteral("Expected text"));
        return r.readString();
    }
    static void encode(JsonWriter& w, const QString& s) { w.string(s); }
};

template <> struct Coder<qint64> {
    static qint64 decode(const QJsonValue& v) {
        if (!v.isDouble())
            throw DecodingError(QStringLiteral("Expected an integer"));
        // toInteger returns its default when the number is not a whole qint64, and the default
        // here is itself a possible value. The second test tells them apart: 2.5 yields the
        // sentinel but its double differs, so it throws, while a real -9223372036854775808 is
        // accepted.
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 i = v.toInteger(sentinel);
        if (i == sentinel && v.toDouble() != double(sentinel))
            throw DecodingError(QStringLiteral("Expected a whole number"));
        return i;
    }
    static qint64 read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::number)
            throw DecodingError(QStringLiteral("Expected an integer"));
        const JsonReader::Number n = r.readNumber();
        if (n.isInteger)
            return n.integer;
        // As a document value reads it: a whole number in range, else none.
        if (n.real >= -9223372036854775808.0 && n.real < 9223372036854775808.0 &&
            std::trunc(n.real) == n.real)
            return qint64(n.real);
        throw DecodingError(QStringLiteral("Expected a whole number"));
    }
    static void encode(JsonWriter& w, qint64 i) { w.integer(i); }
};

template <> struct Coder<bool> {
    static bool decode(const QJsonValue& v) {
        if (!v.isBool())
            throw DecodingError(QStringLiteral("Expected true or false"));
        return v.toBool();
    }
    static bool read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::boolean)
            throw DecodingError(QStringLiteral("Expected true or false"));
        return r.readBool();
    }
    static void encode(JsonWriter& w, bool b) { w.boolean(b); }
};

template <> struct Coder<double> {
    static double decode(const QJsonValue& v) {
        if (!v.isDouble())
            throw DecodingError(QStringLiteral("Expected a number"));
        return v.toDouble();
    }
    static double read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::number)
            throw DecodingError(QStringLiteral("Expected a number"));
        // Whole numbers such as 5 are valid here too, so this relies on the reader filling `real`
        // even when `isInteger` is set.
        return r.readNumber().real;
    }
    static void encode(JsonWriter& w, double d) {
        if (!w.number(d))
            throw EncodingError(QStringLiteral("A number that is not finite has no JSON form"));
    }
};

template <> struct Coder<Date> {
    static Date decode(const QJsonValue& v) {
        if (!v.isString())
            throw DecodingError(QStringLiteral("Expected a date text"));
        const QString text = v.toString();
        if (auto d = parseAPIDate(text))
            return *d;
        throw DecodingError(QStringLiteral("Invalid date ") + text);
    }
    static Date read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::string)
            throw DecodingError(QStringLiteral("Expected a date text"));
        const QString text = r.readString();
        if (auto d = parseAPIDate(text))
            return *d;
        throw DecodingError(QStringLiteral("Invalid date ") + text);
    }
    // Written raw because the ISO text has no character that JSON must escape.
    static void encode(JsonWriter& w, const Date& d) { w.rawString(encodeAPIDate(d)); }
};

// Leniency covers only the text. A number or a null still throws, and a text read as `unknown` is
// written back as "unknown", so the received spelling is lost.
template <LenientEnum E> struct Coder<E> {
    static E decode(const QJsonValue& v) {
        if (!v.isString())
            throw DecodingError(QStringLiteral("Expected an enumeration text"));
        return lenientFromText<E>(v.toString());
    }
    static E read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::string)
            throw DecodingError(QStringLiteral("Expected an enumeration text"));
        return lenientFromText<E>(r.readString());
    }
    static void encode(JsonWriter& w, E e) { w.string(enumText(e)); }
};

// Only null, or an undefined document value, gives an empty optional. A present value of the wrong
// kind throws as it would without the optional.
template <class T> struct Coder<std::optional<T>> {
    static std::optional<T> decode(const QJsonValue& v) {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return Coder<T>::decode(v);
    }
    static std::optional<T> read(JsonReader& r) {
        if (r.peekKind() == JsonReader::Kind::null) {
            // The null has to be consumed, or the reader would still stand on it when the next
            // member or element is due.
            r.readNull();
            return std::nullopt;
        }
        return Coder<T>::read(r);
    }
    static void encode(JsonWriter& w, const std::optional<T>& o) {
        if (o)
            Coder<T>::encode(w, *o);
        else
            w.null();
    }
};

// One element that does not decode fails the whole list; none is dropped.
template <class T> struct Coder<QList<T>> {
    static QList<T> decode(const QJsonValue& v) {
        if (!v.isArray())
            throw DecodingError(QStringLiteral("Expected a list"));
        const QJsonArray a = v.toArray();
        QList<T> out;
        out.reserve(a.size());
        for (const QJsonValue& e : a)
            out.push_back(Coder<T>::decode(e));
        return out;
    }
    static QList<T> read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::array)
            throw DecodingError(QStringLiteral("Expected a list"));
        QList<T> out;
        // The body runs before nextElement() is asked, so beginArray() has to report an empty list
        // as false.
        if (r.beginArray()) {
            do
                out.push_back(Coder<T>::read(r));
            while (r.nextElement());
        }
        return out;
    }
    static void encode(JsonWriter& w, const QList<T>& list) {
        w.beginArray();
        for (const T& e : list) {
            // Called before the first element as well, so leaving out the leading comma is up to
            // the writer.
            w.separator();
            Coder<T>::encode(w, e);
        }
        w.endArray();
    }
};

/// A small map body (keys already in their wire form, written as they are).
template <class V> struct Coder<QMap<QString, V>> {
    static QMap<QString, V> decode(const QJsonValue& v) {
        if (!v.isObject())
            throw DecodingError(QStringLiteral("Expected an object"));
        QMap<QString, V> out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), Coder<V>::decode(it.value()));
        return out;
    }
    static QMap<QString, V> read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::object)
            throw DecodingError(QStringLiteral("Expected an object"));
        QMap<QString, V> out;
        QByteArray scratch;
        if (r.beginObject()) {
            do {
                // Copied into a text of its own, since the scratch buffer is used again for the
                // next key.
                const QString key = QString::fromUtf8(r.readKey(scratch));
                // With a repeated key the later value replaces the earlier one.
                out.insert(key, Coder<V>::read(r));
            } while (r.nextMember());
        }
        return out;
    }
    static void encode(JsonWriter& w, const QMap<QString, V>& map) {
        w.beginObject();
        // QMap iterates in key order, so equal maps give the same bytes whatever the order of
        // insertion.
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.key(it.key());
            Coder<V>::encode(w, it.value());
        }
        w.endObject();
    }
};

/// Per record type: wire names, the field each incoming member fills, and
/// which fields must be present. Built once on first use, then only read.
template <DescribedStruct T> class FieldTable {
public:
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    static constexpr std::size_t count = boost::mp11::mp_size<Members>::value;
    // `requiredMask` and the decoder's `seen` give each field one bit of a 64-bit word; a 65th
    // field would need a shift past its width.
    static_assert(count <= 64, "a record has at most 64 fields");
    using Decoder = void (*)(T&, const QJsonValue&);
    using Reader = void (*)(T&, JsonReader&);

    static const FieldTable& get() {
        static const FieldTable table;
        return table;
    }

    // Returns -1 for a key that matches no field. "created_at" is found directly; "CREATED_AT"
    // misses, is converted to "createdAt" and is found by that name.
    int indexFor(const QString& key) const {
        const auto it = m_direct.constFind(key);
        if (it != m_direct.cend())
            return it.value();
        return m_byName.value(fromSnakeCase(key), -1);
    }

    /// The same from a key's bytes: the field after `expected` first (members mostly come
    /// in declaration order), then every wire and field name; a text is built only for a
    /// key spelled some other way.
    int indexForBytes(QByteArrayView key, std::size_t expected) const {
        // `expected` equals `count` after the last field, so the range test must come before the
        // index.
        if (expected < count && key == QByteArrayView(wireKeys[expected]))
            return int(expected);
        for (std::size_t i = 0; i < count; ++i) {
            if (key == QByteArrayView(wireKeys[i]) || key == QByteArrayView(fieldNames[i]))
                return int(i);
        }
        return m_byName.value(fromSnakeCase(QString::fromUtf8(key)), -1);
    }

    // These four lists run in parallel: position i belongs to the i-th field in declaration order,
    // as does bit i of `requiredMask`.
    std::vector<Decoder> decoders;
    std::vector<Reader> readers;
    std::vector<QByteArray> wireKeys;
    std::vector<QByteArray> fieldNames;
    std::uint64_t requiredMask = 0;

private:
    FieldTable() {
        int index = 0;
        // Visits the described members in order, which fixes every index. Reordering the fields of
        // a record therefore changes its output order but not which input it accepts.
        boost::mp11::mp_for_each<Members>([&](auto d) {
            using D = decltype(d);
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
            const QString name = QString::fromLatin1(D::name);
            const QString wire = toSnakeCase(name);
            m_byName.insert(name, index);
            m_direct.insert(name, index);
            m_direct.insert(wire, index);
            wireKeys.push_back(wire.toLatin1());
            fieldNames.push_back(QByteArray(D::name));
            // The member pointer is a compile-time constant, so the lambda captures nothing and
            // the "+" can turn it into a plain function pointer. That lets fields of different
            // types share one list.
            decoders.push_back(
                +[](T& t, const QJsonValue& v) { t.*D::pointer = Coder<M>::decode(v); });
            readers.push_back(+[](T& t, JsonReader& r) { t.*D::pointer = Coder<M>::read(r); });
            // Only std::optional makes a field optional; a default initializer does not.
            // BusinessCategory has `canGoLive = false`, yet input without "can_go_live" is
            // refused. For AuthUser the bits of `id` and `fullName` are set, giving a mask of 3,
            // and `email` adds none.
            if constexpr (!IsOptional<M>::value)
                requiredMask |= std::uint64_t(1) << index;
            ++index;
        });
    }

    // Field names and their wire names: a member spelled either way is found
    // without converting it.
    QHash<QString, int> m_direct;
    // Holds field names alone, because it is searched with the result of fromSnakeCase.
    QHash<QString, int> m_byName;
};

template <DescribedStruct T> struct Coder<T> {
    static T decode(const QJsonValue& v) {
        if (!v.isObject())
            throw DecodingError(QStringLiteral("Expected an object"));
        return decodeObject(v.toObject());
    }

    // Fills the record in one pass over the bytes. Members may come in any order; a repeated one
    // overwrites the earlier value.
    static T read(JsonReader& r) {
        if (r.peekKind() != JsonReader::Kind::object)
            throw DecodingError(QStringLiteral("Expected an object"));
        const auto& table = FieldTable<T>::get();
        // Value-initialized, so an optional field that never arrives stays empty.
        T out{};
        std::uint64_t seen = 0;
        QByteArray scratch;
        std::size_t expected = 0;
        if (r.beginObject()) {
            do {
                const int index = table.indexForBytes(r.readKey(scratch), expected);
                if (index < 0) {
                    // The value must be passed over too, or its bytes would be taken for the next
                    // key. In a do-while loop `continue` goes on to the condition, so nextMember()
                    // still runs.
                    r.skipValue();
                    continue;
                }
                // Asked before the field's reader runs, since that consumes the null. A null for a
                // required field makes that reader throw; for an optional one the bit stays clear.
                const bool isNull = r.peekKind() == JsonReader::Kind::null;
                table.readers[std::size_t(index)](out, r);
                if (!isNull)
                    seen |= std::uint64_t(1) << index;
                // Follows the field just read, so after a jump in the order the quick comparison
                // works again from the new place.
                expected = std::size_t(index) + 1;
            } while (r.nextMember());
        }
        checkRequired(table, seen);
        return out;
    }

    static void checkRequired(const FieldTable<T>& table, std::uint64_t seen) {
        // One comparison settles the normal case; the loop runs only to name the first missing
        // field. If AuthUser received `id` and `email`, `seen` is 5, and 5 & 3 is 1 rather than 3,
        // so the error names "full_name".
        if ((seen & table.requiredMask) != table.requiredMask) {
            for (std::size_t i = 0; i < table.count; ++i) {
                if ((table.requiredMask >> i & 1) && !(seen >> i & 1))
                    throw DecodingError(QStringLiteral("Missing member ") +
                                        QString::fromLatin1(table.wireKeys[i]));
            }
        }
    }

    // The counterpart of read() for a parsed object. It looks each key up by hash, as the object's
    // iteration does not follow declaration order.
    static T decodeObject(const QJsonObject& o) {
        const auto& table = FieldTable<T>::get();
        T out{};
        std::uint64_t seen = 0;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const int index = table.indexFor(it.key());
            if (index < 0)
                continue;
            const QJsonValue value = it.value();
            table.decoders[std::size_t(index)](out, value);
            if (!value.isNull())
                seen |= std::uint64_t(1) << index;
        }
        // The same rule as in checkRequired; the two must stay in step so that both paths refuse
        // the same records.
        if ((seen & table.requiredMask) != table.requiredMask) {
            for (std::size_t i = 0; i < table.count; ++i) {
                if ((table.requiredMask >> i & 1) && !(seen >> i & 1))
                    throw DecodingError(QStringLiteral("Missing member ") +
                                        QString::fromLatin1(table.wireKeys[i]));
            }
        }
        return out;
    }

    static void encode(JsonWriter& w, const T& value) {
        const auto& table = FieldTable<T>::get();
        w.beginObject();
        std::size_t index = 0;
        boost::mp11::mp_for_each<typename FieldTable<T>::Members>([&](auto d) {
            using D = decltype(d);
            const auto& field = value.*D::pointer;
            using M = std::remove_cvref_t<decltype(field)>;
            // An empty optional writes neither key nor null, so a DeletedAccount without
            // `exportEmail` becomes {}. A present one goes straight to the coder of its inner
            // type.
            if constexpr (IsOptional<M>::value) {
                if (field) {
                    w.rawKey(table.wireKeys[index]);
                    Coder<typename M::value_type>::encode(w, *field);
                }
            } else {
                w.rawKey(table.wireKeys[index]);
                Coder<M>::encode(w, field);
            }
            // Counted outside the branches, so a field that was left out still uses up its index.
            // Otherwise the fields after it would be written under the wrong keys.
            ++index;
        });
        w.endObject();
    }
};

/// Parses JSON bytes of any kind, scalars at the top level included.
QJsonValue parseJson(const QByteArray& bytes);

} // namespace json

/// The one shared decoder.
class APIDecoder {
public:
    /// Reads the bytes straight into the record, without a document in between.
    template <class T> T decode(const QByteArray& bytes) const {
        json::JsonReader reader(bytes);
        T value = json::Coder<T>::read(reader);
        // Refuses input that goes on after the value, so two records in a row do not pass as one.
        reader.expectEnd();
        return value;
    }
    template <class T> T decodeValue(const QJsonValue& value) const {
        return json::Coder<T>::decode(value);
    }
    /// The decoded value, or nothing when it does not decode.
    template <class T> std::optional<T> tryDecode(const QByteArray& bytes) const {
        // Turns only DecodingError into an empty result; any other exception still reaches the
        // caller.
        try {
            return decode<T>(bytes);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }
};

/// The one shared encoder: compact output, fields in declaration order.
class APIEncoder {
public:
    template <class T> QByteArray encode(const T& value) const {
        JsonWriter w;
        // An EncodingError from a non-finite number passes through, and the partly written output
        // is dropped with the writer.
        json::Coder<T>::encode(w, value);
        return w.take();
    }
};

// Neither object holds state, so one instance of each serves all callers.
const APIDecoder& apiDecoder();
const APIEncoder& apiEncoder();

} // namespace vundel
