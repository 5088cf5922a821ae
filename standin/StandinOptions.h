#pragma once

#include <QString>

namespace vundel::standin {

struct StandinOptions {
    quint16 port = 0;  // 0: the system picks a free one
    QString fixedCode; // empty: a fresh random 6-digit code per request
    int accessTokenLifetimeSeconds = 3600;
    bool printToConsole = false; // one-time codes on standard output
    bool logRequests = false;    // one line per answered request (method, path, status)
};

} // namespace vundel::standin
