#pragma once

#include <QString>

namespace vundel::standin {

// Unpredictable identifiers, tokens and codes, drawn from the system's random source.
class RandomText {
public:
    static QString token(int bytes);          // base64url, no padding
    static QString id(const QString& prefix); // "ses_3f9a1c7be2d4"
    static QString digits(int count);         // one-time codes
    static QString businessCode();            // six characters without look-alikes
};

} // namespace vundel::standin
