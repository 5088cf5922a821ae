#include "ui/DefaultAction.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace vundel {

void setDefaultAction(QWidget* screen, QAbstractButton* button) {
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QPointer<QAbstractButton> target(button);
        QObject::connect(shortcut, &QShortcut::activated, screen, [target] {
            if (target && target->isEnabled() && target->isVisible())
                target->click();
        });
    }
}

} // namespace vundel
