#pragma once

// Text-valued enumerations. Every enumeration is described once; its text is
// the enumerator's name, and both coding and hashing go through that text.

#include <QHash>
#include <QString>
#include <QtGlobal>

// Qt's `forever` keyword macro would swallow BlockScope::forever; Q_FOREVER stays.
#ifdef forever
#undef forever
#endif
#include <QStringView>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <functional>
#include <optional>
#include <type_traits>

namespace vundel {

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

/// The text value of a case.
template <DescribedEnum E> QString enumText(E value) {
    const char* name = "unknown";
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (d.value == value)
            name = d.name;
    });
    return QString::fromLatin1(name);
}

/// The case whose text equals `text` exactly (case-sensitive), or nothing.
template <DescribedEnum E> std::optional<E> enumFromText(QStringView text) {
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!found && text == QLatin1StringView(d.name))
            found = d.value;
    });
    return found;
}

/// A status enumeration of the service: any text it does not know reads as `unknown`.
template <class E>
concept LenientEnum = DescribedEnum<E> && requires {
    E::unknown;
};

template <LenientEnum E> E lenientFromText(QStringView text) {
    return enumFromText<E>(text).value_or(E::unknown);
}

} // namespace vundel

// Describes an enumeration and hashes it by its text, in Qt and standard containers.
#define VUNDEL_ENUM(E, ...)                                                                        \
    BOOST_DESCRIBE_ENUM(E, __VA_ARGS__)                                                            \
    inline size_t qHash(E value, size_t seed = 0) noexcept {                                       \
        return ::qHash(::vundel::enumText(value), seed);                                           \
    }

#define VUNDEL_STD_HASH(E)                                                                         \
    template <> struct std::hash<E> {                                                              \
        size_t operator()(E value) const noexcept { return qHash(value); }                         \
    };

namespace vundel {

enum class SessionState { draft, live, paused, ended, cancelled, unknown };
VUNDEL_ENUM(SessionState, draft, live, paused, ended, cancelled, unknown)

/// A step the performer asks for; no `unknown`, never coded as JSON by itself.
enum class SessionAction { start, pause, resume, end, cancel };
VUNDEL_ENUM(SessionAction, start, pause, resume, end, cancel)

enum class RequestStatus { queued, playing, played, rejected, cancelled, unknown };
VUNDEL_ENUM(RequestStatus, queued, playing, played, rejected, cancelled, unknown)

enum class MessageKind { message, announcement, unknown };
VUNDEL_ENUM(MessageKind, message, announcement, unknown)

enum class WithdrawalStatus { requested, paid, rejected, cancelled, unknown };
VUNDEL_ENUM(WithdrawalStatus, requested, paid, rejected, cancelled, unknown)

enum class Role { attendee, performer, unknown };
VUNDEL_ENUM(Role, attendee, performer, unknown)

enum class PerformerStatus { pending, active, suspended, rejected, unknown };
VUNDEL_ENUM(PerformerStatus, pending, active, suspended, rejected, unknown)

enum class BlockScope { session, forever, unknown };
VUNDEL_ENUM(BlockScope, session, forever, unknown)

enum class LinkKind { link, embed, unknown };
VUNDEL_ENUM(LinkKind, link, embed, unknown)

static_assert(LenientEnum<SessionState> && !LenientEnum<SessionAction>);

} // namespace vundel

VUNDEL_STD_HASH(vundel::SessionState)
VUNDEL_STD_HASH(vundel::SessionAction)
VUNDEL_STD_HASH(vundel::RequestStatus)
VUNDEL_STD_HASH(vundel::MessageKind)
VUNDEL_STD_HASH(vundel::WithdrawalStatus)
VUNDEL_STD_HASH(vundel::Role)
VUNDEL_STD_HASH(vundel::PerformerStatus)
VUNDEL_STD_HASH(vundel::BlockScope)
VUNDEL_STD_HASH(vundel::LinkKind)
