#pragma once

// Lengths and cuts in user-perceived characters.

#include <QString>

namespace vundel {

qsizetype graphemeCount(const QString& text);
/// The first `count` user-perceived characters (the whole text when shorter).
QString firstGraphemes(const QString& text, qsizetype count);

} // namespace vundel
