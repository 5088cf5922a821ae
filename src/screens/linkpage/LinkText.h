#pragma once

// Text rules of the link page editor.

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
};

} // namespace vundel
