/*
 * Holds the values exchanged for a link page: plain records, each listed with Boost.Describe so
 * that generic code can walk its members. The typed decode matches JSON keys against described
 * names, so a member added to a struct must be added to its list too, or such code will not see
 * it. Scalars carry initialisers because a default-built record would otherwise hold indeterminate
 * values.
 */
#pragma once

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/RecordEquality.h"

#include <QList>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>

namespace vundel {

// Meant to work as a key in QHash or QSet through the qHash below, which must give equal hashes
// for values that compare equal.
struct Social {
    QString network;
    QString url;
};
BOOST_DESCRIBE_STRUCT(Social, (), (network, url))
size_t qHash(const Social& social, size_t seed = 0);

struct PerformerLink {
    QString id;
    LinkKind kind = LinkKind::unknown;
    QString title;
    QString url;
    qint64 position = 0;
    bool enabled = false;
    bool spotlight = false;
    std::optional<QString> thumbnailUrl;
    std::optional<Date> startsAt;
    std::optional<Date> endsAt;
    std::optional<QString> embedUrl;
    bool visibleNow = false;
};
BOOST_DESCRIBE_STRUCT(PerformerLink, (),
                      (id, kind, title, url, position, enabled, spotlight, thumbnailUrl, startsAt,
                       endsAt, embedUrl, visibleNow))

/// The body that creates or changes one link; also the editor's form.
struct LinkInput {
    // Unlike PerformerLink, which starts as unknown and disabled, a fresh form starts as an
    // enabled link.
    LinkKind kind = LinkKind::link;
    QString title;
    QString url;
    bool enabled = true;
    bool spotlight = false;
    std::optional<Date> startsAt;
    std::optional<Date> endsAt;
};
BOOST_DESCRIBE_STRUCT(LinkInput, (), (kind, title, url, enabled, spotlight, startsAt, endsAt))

struct LinkPagePremium {
    bool active = false;
    bool freeForEveryone = false;
    QList<QString> features;
};
BOOST_DESCRIBE_STRUCT(LinkPagePremium, (), (active, freeForEveryone, features))

struct LinkPage {
    QString bio;
    QList<Social> socials;
    QString theme;
    std::optional<QString> coverUrl;
    bool hideBranding = false;
    bool showUpcoming = false;
    QList<PerformerLink> links;
    LinkPagePremium premium;
    QList<QString> themes;
    QList<QString> networks;
};
BOOST_DESCRIBE_STRUCT(LinkPage, (),
                      (bio, socials, theme, coverUrl, hideBranding, showUpcoming, links, premium,
                       themes, networks))

/// A partial update of the page: only the members that are set are sent.
struct LinkPageUpdate {
    // Set to an empty list is not the same as unset: the first is sent, the second left out. Test
    // has_value() on these members, as a hideBranding set to false counts too.
    std::optional<QList<Social>> socials;
    std::optional<QString> theme;
    std::optional<bool> hideBranding;
    std::optional<bool> showUpcoming;
};
BOOST_DESCRIBE_STRUCT(LinkPageUpdate, (), (socials, theme, hideBranding, showUpcoming))
template <> inline constexpr bool kRecordEquality<LinkPageUpdate> = false;

struct ImageURLResult {
    std::optional<QString> url;
};
BOOST_DESCRIBE_STRUCT(ImageURLResult, (), (url))

} // namespace vundel
