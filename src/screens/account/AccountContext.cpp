/*
 * Recognizes one service error inside a stored exception.
 */
#include "screens/account/AccountContext.h"

#include "api/APIError.h"

#include "api/Cancellation.h"

namespace vundel {

bool isOutdatedTerms(const std::exception_ptr& error) {
    try {
        // `error` must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        return e.code() == u"terms_version_outdated";
    } catch (...) {
        return false;
    }
}

} // namespace vundel
