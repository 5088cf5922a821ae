#pragma once

// A context menu whose destructive items are drawn in red.

#include <QMenu>

namespace vundel {

class Menu : public QMenu {
    Q_OBJECT

public:
    explicit Menu(QWidget* parent = nullptr);

    /// Marks an item as one that deletes or ends something: its text is drawn in red.
    static void setDestructive(QAction* action, bool destructive = true);
    static bool isDestructive(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace vundel
