/*
 * Decides whether two records are equal by walking their described public members and choosing a
 * fieldEqual overload for each by its type. Optionals, lists and nested records recurse until a
 * text, number, flag, date or enum is reached. operator== is the entrance, open to described
 * records whose kRecordEquality is true.
 */
#pragma once

// Memberwise equality of the records: text by Unicode canonical equivalence,
// dates as instants, numbers exactly (a NaN equals nothing), lists in order.

#include "model/ApiDate.h"
#include "model/JsonCoder.h"

#include <QList>
#include <QString>

#include <optional>

namespace vundel {

/// Records that are only ever sent have no equality.
template <class T> inline constexpr bool kRecordEquality = true;

bool textEquivalent(const QString& a, const QString& b);
/// A hash consistent with `textEquivalent`.
size_t textHash(const QString& text, size_t seed);

namespace detail {

inline bool fieldEqual(const QString& a, const QString& b) {
    return textEquivalent(a, b);
}
inline bool fieldEqual(qint64 a, qint64 b) {
    return a == b;
}
inline bool fieldEqual(bool a, bool b) {
    return a == b;
}
inline bool fieldEqual(double a, double b) {
    return a == b;
}
inline bool fieldEqual(const Date& a, const Date& b) {
    return a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}
template <DescribedEnum E> bool fieldEqual(E a, E b) {
    return a == b;
}
// Declared ahead of their bodies because they call one another: an optional or list may hold a
// record and a record may hold both. Lookup at instantiation would not search detail for Qt or std
// types.
template <class T> bool fieldEqual(const std::optional<T>& a, const std::optional<T>& b);
template <class T> bool fieldEqual(const QList<T>& a, const QList<T>& b);
template <DescribedStruct T> bool fieldEqual(const T& a, const T& b);

template <class T> bool fieldEqual(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Both are empty or both are full here, so *b is read only when it exists.
    return !a || fieldEqual(*a, *b);
}

template <class T> bool fieldEqual(const QList<T>& a, const QList<T>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!fieldEqual(a[i], b[i]))
            return false;
    }
    return true;
}

template <DescribedStruct T> bool fieldEqual(const T& a, const T& b) {
    // mp_for_each cannot stop early, so once a member differs this flag skips the remaining
    // comparisons.
    bool equal = true;
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
        [&](auto d) {
            if (equal && !fieldEqual(a.*d.pointer, b.*d.pointer))
                equal = false;
        });
    return equal;
}

} // namespace detail

template <DescribedStruct T>
requires kRecordEquality<T>
bool operator==(const T& a, const T& b) {
    return detail::fieldEqual(a, b);
}

} // namespace vundel
