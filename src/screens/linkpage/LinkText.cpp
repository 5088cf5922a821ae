/*
 * Trims and checks typed text.
 */
#include "screens/linkpage/LinkText.h"

#include <QUrl>

namespace vundel {

namespace {
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

// Stops at the first other character from each end: "\tab \n" becomes "ab \n", as the line break
// shields the space before it.
QString LinkText::trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString LinkText::trimmedWhiteSpace(const QString& text) {
    return text.trimmed();
}

bool LinkText::parsesAsAddress(const QString& text) {
    if (text.isEmpty())
        return false;
    // Strict mode rejects a stray space; tolerant mode would encode it.
    return QUrl(text, QUrl::StrictMode).isValid();
}

} // namespace vundel
