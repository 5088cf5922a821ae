/*
 * Stacks three texts in a card: label, value and hint. Label and value live in their text widgets,
 * which the getters read and the setters compare against, so setting an equal text emits nothing.
 * The hint is kept apart as an optional, and its label is shown or hidden to match.
 */
#include "ui/StatTile.h"

#include "ui/FittedText.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

StatTile::StatTile(const QString& label, const QString& value, std::optional<QString> hint,
                   QWidget* parent)
    : Card(14, parent) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_label = new StyledLabel(label, TextStyle::footnote, Theme::Ink::secondary);
    m_value = new FittedText(value, TextStyle::title3, QFont::Bold, 0.6);
    // The value fits itself to the tile; it never widens it.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_hintLabel = new StyledLabel(QString(), TextStyle::caption, Theme::Ink::secondary);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    layout->addWidget(m_hintLabel);
    setContent(body);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHint(std::move(hint));
    // Needed even after setHint(): with no hint given, that call finds nothing changed and returns
    // before it hides the label.
    m_hintLabel->setVisible(m_hint.has_value());
}

QString StatTile::label() const {
    return m_label->text();
}

void StatTile::setLabel(const QString& label) {
    if (m_label->text() == label)
        return;
    m_label->setText(label);
    emit labelChanged(label);
}

QString StatTile::value() const {
    return m_value->text();
}

void StatTile::setValue(const QString& value) {
    if (m_value->text() == value)
        return;
    m_value->setText(value);
    emit valueChanged(value);
}

void StatTile::setHint(std::optional<QString> hint) {
    if (m_hint == hint)
        return;
    // An empty string is still a hint: its label stays visible without text, while no value hides
    // it.
    m_hint = std::move(hint);
    m_hintLabel->setText(m_hint.value_or(QString()));
    m_hintLabel->setVisible(m_hint.has_value());
    emit hintChanged();
}

} // namespace vundel
