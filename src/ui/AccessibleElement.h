#pragma once

// A group of widgets that screen readers read as one element.

#include <QAccessible>

class QWidget;

namespace vundel {

/// From now on `widget` is one element for screen readers: it is read by its accessible name
/// (set it to the whole text it shows, and again when that changes) and the widgets inside
/// it are not read apart. Call it before anything asks for the widget's accessible element.
void readAsOneElement(QWidget* widget, QAccessible::Role role = QAccessible::StaticText);

} // namespace vundel
