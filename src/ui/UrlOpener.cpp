/*
 * Passes an address to QDesktopServices; a failure is only logged, with scheme and host but no
 * path or query.
 */
#include "ui/UrlOpener.h"

#include "ui/Logging.h"

#include <QDesktopServices>

namespace vundel {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) {
        if (!QDesktopServices::openUrl(url))
            qCWarning(lcUi) << "No desktop handler opened a" << url.scheme() << "link to"
                            << url.host();
    };
}

} // namespace vundel
