#pragma once

#include <QString>

namespace vundel::standin {

// A token pair as a verified code or a refresh hands it out.
struct IssuedSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresInSeconds = 0;
};

} // namespace vundel::standin
