/*
 * Builds a message box with one acting and one declining button, opens it without blocking and
 * hands back pointers to its parts. The answer arrives later through the action button's click,
 * while declining runs no callback. The owner must not be null, since its window becomes the box's
 * parent.
 */
#include "ui/Confirmation.h"

#include <QPushButton>

namespace vundel {

Confirmation Confirmation::ask(QWidget* owner, const ConfirmationText& text,
                               std::function<void()> onAction, std::function<bool()> stillHolds) {
    Confirmation c;
    c.box = new QMessageBox(owner->window());
    c.box->setAttribute(Qt::WA_DeleteOnClose);
    c.box->setWindowModality(Qt::WindowModal);
    c.box->setIcon(text.icon);
    c.box->setWindowTitle(text.title);
    c.box->setText(text.title);
    if (!text.message.isEmpty())
        c.box->setInformativeText(text.message);
    c.action = c.box->addButton(text.action, text.irreversible ? QMessageBox::DestructiveRole
                                                               : QMessageBox::AcceptRole);
    c.keep = c.box->addButton(text.keep, QMessageBox::RejectRole);
    // Escape and the window's close button both count as this button.
    c.box->setEscapeButton(c.keep);
    if (text.irreversible) {
        c.box->setDefaultButton(c.keep);
        // With the focus on it, an auto-default button would take Return for itself.
        c.action->setAutoDefault(false);
    } else {
        c.box->setDefaultButton(c.action);
        c.keep->setAutoDefault(false);
    }
    // The owner is the connection's context, so destroying it disconnects the callback even if the
    // box is still open.
    QObject::connect(c.action, &QPushButton::clicked, owner,
                     [onAction = std::move(onAction), stillHolds = std::move(stillHolds)] {
                         if (stillHolds && !stillHolds())
                             return;
                         if (onAction)
                             onAction();
                     });
    // Returns at once. The box deletes itself on closing, so the returned pointers are valid only
    // until then.
    c.box->open();
    return c;
}

} // namespace vundel
