#include "ui/UrlOpener.h"

#include <QDesktopServices>

namespace vundel {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

} // namespace vundel
