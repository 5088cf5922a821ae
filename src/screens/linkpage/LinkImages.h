#pragma once

// The pictures the link page sends: a square thumbnail and a cover, prepared
// off the GUI thread.

#include <QByteArray>
#include <QString>

#include <QCoroTask>

namespace vundel {

class LinkImages {
public:
    /// The image error's message, for a picture that cannot be read or made small enough.
    static QString unreadableMessage();
    /// 512 by 512 JPEG of the centred square; throws the image error.
    static QCoro::Task<QByteArray> thumbnailJPEG(QByteArray bytes);
    /// JPEG with the longer side at most 1600 pixels, on white; throws the image error.
    static QCoro::Task<QByteArray> coverJPEG(QByteArray bytes);
};

} // namespace vundel
