/*
 * Stacks a row, holding the title and the actions, above a horizontal divider. The stretch after
 * the title takes the spare width, so actions added later line up at the trailing end in the order
 * they were added.
 */
#include "ui/PageToolbar.h"

#include "ui/Divider.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

PageToolbar::PageToolbar(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(20, 10, 16, 10);
    // Set here: a nested row would take the column's zero spacing between its actions.
    m_row->setSpacing(6);
    m_title = new StyledLabel(title, TextStyle::title2, Theme::Ink::primary, this);
    m_title->setWeight(QFont::Bold);
    m_row->addWidget(m_title);
    m_row->addStretch(1);
    column->addLayout(m_row);
    column->addWidget(new Divider(Qt::Horizontal, 0, this));
}

QString PageToolbar::title() const {
    return m_title->text();
}

void PageToolbar::setTitle(const QString& title) {
    m_title->setText(title);
}

void PageToolbar::addAction(QWidget* action) {
    // The toolbar becomes the action's parent, so it deletes the action along with itself.
    action->setParent(this);
    m_row->addWidget(action);
}

} // namespace vundel
