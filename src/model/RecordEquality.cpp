/*
 * Compares and hashes text in its canonically decomposed form, so a precomposed "é" and an "e"
 * with a combining accent are equal and hash alike.
 */
#include "model/RecordEquality.h"

#include <QHash>

namespace vundel {

bool textEquivalent(const QString& a, const QString& b) {
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

size_t textHash(const QString& text, size_t seed) {
    return qHash(text.normalized(QString::NormalizationForm_D), seed);
}

} // namespace vundel
