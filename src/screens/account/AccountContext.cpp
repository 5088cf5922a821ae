#include "AccountContext.h"

#include "Cancellation.h"

#include <QDesktopServices>

namespace vundel {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

bool isCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const Cancellation&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vundel
