#pragma once

#include <QMetaType>
#include <QString>

namespace vundel {

/// What one console frame changed in the snapshot, so views touch only that.
struct SnapshotChange {
    enum class Kind {
        whole,           // a new snapshot, or a change too broad to describe: read it all again
        tipAdded,        // `id` is the new gift's
        messageAdded,    // `id` is the new message's
        requestAdded,    // `id` is the new song request's
        tipReplaced,     // the record `id` was replaced in place
        messageReplaced,
        requestReplaced,
        other,           // totals, blocks, the session or reactions: no feed record changed
    };
    Kind kind = Kind::whole;
    QString id;
};

} // namespace vundel

Q_DECLARE_METATYPE(vundel::SnapshotChange)
