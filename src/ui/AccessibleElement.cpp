/*
 * Stores a role on the widget as a dynamic property and has Qt ask a factory for accessible
 * interfaces; for a widget carrying that property the factory builds one that reports no children.
 * For other objects it returns null, which lets Qt try its next factory.
 */
#include "ui/AccessibleElement.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace vundel {

namespace {

constexpr char kRoleProperty[] = "vundelOneElementRole";

/// The widget alone, without children.
class OneElement : public QAccessibleWidget {
public:
    OneElement(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
};

QAccessibleInterface* oneElementFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new OneElement(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void readAsOneElement(QWidget* widget, QAccessible::Role role) {
    // The static initialiser runs on the first call only, so the factory is installed once however
    // many widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(oneElementFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
}

} // namespace vundel
