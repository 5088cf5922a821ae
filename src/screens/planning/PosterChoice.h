#pragma once

// Which poster the performer chose: a new picture, or one an earlier session used.

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace vundel {

struct PosterChoice {
    enum class Kind { photo, existing };
    Kind kind = Kind::photo;
    /// The picked or dropped file's bytes, exactly as read (`photo`).
    QByteArray bytes;
    /// An earlier poster's address (`existing`).
    QString url;

    static PosterChoice photo(QByteArray bytes) { return {Kind::photo, std::move(bytes), {}}; }
    static PosterChoice existing(QString url) { return {Kind::existing, {}, std::move(url)}; }

    friend bool operator==(const PosterChoice& a, const PosterChoice& b) {
        if (a.kind != b.kind)
            return false;
        return a.kind == Kind::photo ? a.bytes == b.bytes : a.url == b.url;
    }
};

} // namespace vundel

Q_DECLARE_METATYPE(vundel::PosterChoice)
