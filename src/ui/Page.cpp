/*
 * Nests a column in a canvas inside the scroll area: the ColumnLayout on the canvas handles the
 * width limit and outer padding, and the box layout in the column stacks the content above a final
 * stretch.
 */
#include "ui/Page.h"

#include "ui/ColumnLayout.h"

#include <QBoxLayout>

namespace vundel {

Page::Page(int maxWidth, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Lets the canvas follow the viewport's width, which the column is then laid out in.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* canvas = new QWidget;
    m_frame = new ColumnLayout(maxWidth, canvas);
    m_frame->setContentsMargins(28, 24, 28, 24);
    m_column = new QWidget;
    m_stack = new QVBoxLayout(m_column);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(20);
    // Content starts at the top; the space left over stays below it.
    m_stack->addStretch(1);
    m_frame->addWidget(m_column);
    setWidget(canvas);
}

int Page::maxWidth() const {
    return m_frame->maxWidth();
}

void Page::setMaxWidth(int width) {
    if (m_frame->maxWidth() == width)
        return;
    m_frame->setMaxWidth(width);
    emit maxWidthChanged(width);
}

void Page::addWidget(QWidget* widget, Qt::Alignment alignment) {
    // The last item is the stretch, so new content goes just before it: with two widgets present
    // the count is 3 and the next goes in at index 2.
    m_stack->insertWidget(m_stack->count() - 1, widget, 0, alignment);
}

void Page::addLayout(QLayout* layout) {
    m_stack->insertLayout(m_stack->count() - 1, layout);
}

} // namespace vundel
