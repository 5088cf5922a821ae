/*
 * Moves the picture bytes into the ImageTools coroutines and awaits them; nothing is caught here,
 * so an image error reaches whoever awaits the task.
 */
#include "screens/linkpage/LinkImages.h"

#include "ui/ImageTools.h"

namespace vundel {

QString LinkImages::unreadableMessage() {
    return ImageTools::ImageError::text();
}

QCoro::Task<QByteArray> LinkImages::thumbnailJPEG(QByteArray bytes) {
    co_return co_await ImageTools::prepareAvatar(std::move(bytes));
}

QCoro::Task<QByteArray> LinkImages::coverJPEG(QByteArray bytes) {
    co_return co_await ImageTools::prepareUpload(std::move(bytes));
}

} // namespace vundel
