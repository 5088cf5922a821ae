#pragma once

// Text rules of the link page editor.

#include "model/ApiDate.h"

#include <QString>

namespace vundel {

class LinkText {
public:
    /// Trims spaces, tabs and the other Unicode space separators at both ends;
    /// line breaks stay.
    static QString trimmedBlanks(const QString& text);
    /// Trims all white space, line breaks included.
    static QString trimmedWhiteSpace(const QString& text);
    /// Whether the text reads as an address at all (any scheme, or none).
    static bool parsesAsAddress(const QString& text);
    /// The abbreviated date and shortened time of the user's locale: "3 Jan 2027, 19:00".
    static QString abbreviatedDateTime(const Date& date);
};

} // namespace vundel
