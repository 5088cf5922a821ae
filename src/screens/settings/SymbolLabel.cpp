/*
 * Lays out an accent-coloured symbol and a wrapping text side by side; the accessors read straight
 * from these two child widgets, so no copy of the text or symbol name is kept.
 */
#include "screens/settings/SymbolLabel.h"

#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"

#include <QBoxLayout>

namespace vundel {

SymbolLabel::SymbolLabel(const QString& text, const QString& symbol, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_symbol = new SymbolView(symbol, TextStyle::body, this);
    m_symbol->setInk(Theme::Ink::accent);
    m_text = new StyledLabel(text, TextStyle::body, Theme::Ink::primary, this);
    m_text->setWordWrap(true);
    // Top alignment keeps the symbol beside the first line when the text wraps; the stretch of 1
    // gives the text the remaining width.
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
}

QString SymbolLabel::text() const {
    return m_text->text();
}

QString SymbolLabel::symbol() const {
    return m_symbol->name();
}

} // namespace vundel
