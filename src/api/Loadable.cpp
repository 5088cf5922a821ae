#include "api/Loadable.h"

namespace vundel {

QString errorMessage(const std::exception_ptr& error) {
    if (!error)
        return messages::kSomethingWrong;
    try {
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        return e.message();
    } catch (...) {
        // Raw exception texts are never shown.
        return messages::kSomethingWrong;
    }
}

} // namespace vundel
