#pragma once

class QHBoxLayout;
class QWidget;

namespace vundel {

/// Lays `content` out over the whole of `screen`, above a divider and a padded
/// row for the screen's buttons; returns that row for the caller to fill.
QHBoxLayout* layOutWithActionRow(QWidget* screen, QWidget* content);

} // namespace vundel
