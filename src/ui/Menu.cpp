/*
 * Keeps the destructive mark as a dynamic property on the action itself and reads it back whenever
 * an item's style option is filled.
 */
#include "ui/Menu.h"

#include "ui/Theme.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace vundel {

namespace {
const char* const kDestructive = "destructive";
}

Menu::Menu(QWidget* parent) : QMenu(parent) {}

void Menu::setDestructive(QAction* action, bool destructive) {
    if (action)
        action->setProperty(kDestructive, destructive);
}

bool Menu::isDestructive(const QAction* action) {
    return action && action->property(kDestructive).toBool();
}

void Menu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    // The base call comes first: it fills the palette that is read and recoloured below.
    QMenu::initStyleOption(option, action);
    // A null action counts as not destructive, so isEnabled() is not reached for it. Disabled
    // items keep their usual colour.
    if (!isDestructive(action) || !action->isEnabled())
        return;
    // Red while it rests; the highlight keeps its own text colour under the pointer.
    const QColor red = Theme::redColor(option->palette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            option->palette.setColor(group, role, red);
    }
}

} // namespace vundel
