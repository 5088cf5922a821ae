#include "AccountContext.h"

#include "APIError.h"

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

bool isOutdatedTerms(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        return e.code() == u"terms_version_outdated";
    } catch (...) {
        return false;
    }
}

} // namespace vundel
