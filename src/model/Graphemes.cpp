/*
 * Counts and cuts text at Qt's grapheme boundaries, so a letter with its combining mark is one
 * unit and is not split.
 */
#include "model/Graphemes.h"

#include <QTextBoundaryFinder>

namespace vundel {

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString firstGraphemes(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        position = finder.toNextBoundary();
        // The text ended before `count` was reached; a `count` of 0 skips the loop and gives an
        // empty text.
        if (position == -1)
            return text;
        ++seen;
    }
    return text.left(position);
}

} // namespace vundel
