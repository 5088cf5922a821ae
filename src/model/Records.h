/*
 * Gathers the record headers and gives chosen records an identity, read from the first member in
 * their BOOST_DESCRIBE_STRUCT list. A type opts in through a kHasIdentity specialization;
 * identity() accepts no other.
 */
#pragma once

// Every record exchanged with the service, the sockets and the cache.

#include "model/AccountRecords.h"
#include "model/JsonCoder.h"
#include "model/LinkPageRecords.h"
#include "model/MoneyRecords.h"
#include "model/RecordEquality.h"
#include "model/SessionRecords.h"
#include "model/VenueRecords.h"

namespace vundel {

/// Records listed or picked by identity take their first text field as it.
template <class T> inline constexpr bool kHasIdentity = false;
template <> inline constexpr bool kHasIdentity<Session> = true;
template <> inline constexpr bool kHasIdentity<SongRequest> = true;
template <> inline constexpr bool kHasIdentity<ConsoleTip> = true;
template <> inline constexpr bool kHasIdentity<Message> = true;
template <> inline constexpr bool kHasIdentity<Withdrawal> = true;
template <> inline constexpr bool kHasIdentity<Performer> = true;
template <> inline constexpr bool kHasIdentity<Venue> = true;
template <> inline constexpr bool kHasIdentity<PerformerLink> = true;
template <> inline constexpr bool kHasIdentity<BusinessCategory> = true;
// The first described member is sessionId, so a performance is identified by its session.
template <> inline constexpr bool kHasIdentity<VenuePerformance> = true;
template <> inline constexpr bool kHasIdentity<PlaceSuggestion> = true;

// Returns a reference into the record, so the record must outlive it.
template <class T>
requires kHasIdentity<T>
const QString& identity(const T& record) {
    using First =
        boost::mp11::mp_front<boost::describe::describe_members<T, boost::describe::mod_public>>;
    // The assertion below stops the build if a member that is not a QString comes first.
    const auto& id = record.*First::pointer;
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(id)>, QString>);
    return id;
}

} // namespace vundel
