/*
 * Stacks a symbol, a title, a description and a row of actions in a width-limited column. The
 * constructor creates every part once, and the setters then change the parts in place. The
 * description and the action row are hidden while they have nothing to show.
 */
#include "ui/ContentUnavailableView.h"

#include "ui/ColumnLayout.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>

namespace vundel {

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& symbol,
                                               const QString& description, QWidget* parent)
    : QWidget(parent) {
    // A centred column, so long descriptions wrap instead of widening the panel.
    auto* frame = new ColumnLayout(420, this);
    // These margins lie outside the 420 limit, so the column reaches its full width once the panel
    // is 468 wide.
    frame->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Also makes the column a child of this widget, which then deletes it.
    frame->addWidget(column);

    m_symbol = new SymbolView(symbol, TextStyle::body);
    m_symbol->setSymbolSize(44);
    m_symbol->setInk(Theme::Ink::secondary);

    m_title = new StyledLabel(title, TextStyle::title2, Theme::Ink::primary);
    m_title->setWeight(QFont::Bold);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);

    m_description = new StyledLabel(description, TextStyle::body, Theme::Ink::secondary);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    m_description->setVisible(!description.isEmpty());

    m_actions = new QWidget;
    m_actionRow = new QHBoxLayout(m_actions);
    m_actionRow->setContentsMargins(0, 0, 0, 0);
    m_actionRow->setSpacing(10);
    // Shown by the first action added; nothing here hides it again.
    m_actions->setVisible(false);

    // This stretch and the equal one at the end share the spare height, which centres the stack
    // vertically.
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addWidget(m_description);
    // The gaps are separate items, not part of the widgets, so they stay when a neighbour is
    // hidden: a title alone still has 6 + 18 = 24 pixels below it.
    layout->addSpacing(18);
    layout->addWidget(m_actions, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QString ContentUnavailableView::title() const {
    return m_title->text();
}

void ContentUnavailableView::setTitle(const QString& title) {
    m_title->setText(title);
}

QString ContentUnavailableView::description() const {
    return m_description->text();
}

void ContentUnavailableView::setDescription(const QString& description) {
    m_description->setText(description);
    // Visibility follows the text on every change, as in the constructor, so a description can be
    // cleared and later set again.
    m_description->setVisible(!description.isEmpty());
}

void ContentUnavailableView::setSymbol(const QString& symbol) {
    m_symbol->setName(symbol);
}

QPushButton* ContentUnavailableView::addAction(const QString& text, bool prominent) {
    auto* button = WideLabel::actionButton(text, prominent);
    // The layout gives the button its parent, so the returned pointer is for connecting and
    // adjusting, not for deleting.
    m_actionRow->addWidget(button);
    m_actions->setVisible(true);
    return button;
}

void ContentUnavailableView::addActionWidget(QWidget* widget, int position) {
    // Position 0 puts the widget before the existing actions, and a negative one appends it. The
    // row takes over ownership through its parent.
    m_actionRow->insertWidget(position, widget);
    m_actions->setVisible(true);
}

} // namespace vundel
