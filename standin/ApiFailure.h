#pragma once

#include <QString>

namespace vundel::standin {

// A refusal the way the service words it: an HTTP status plus the code and message of the
// error envelope. Thrown from deep inside a handler and turned into the answer in one place.
struct ApiFailure {
    int status = 500;
    QString code;
    QString message;
};

} // namespace vundel::standin
