/*
 * Declares a card that shows one figure and signals when its parts change. Callers set plain
 * strings, and the tile passes them to its own text widgets.
 */
#pragma once

// One statistic on a card: label, value and an optional hint.

#include "ui/Card.h"

#include <QString>

#include <optional>

namespace vundel {

class FittedText;
class StyledLabel;

class StatTile : public Card {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    StatTile(const QString& label, const QString& value, std::optional<QString> hint = {},
             QWidget* parent = nullptr);

    QString label() const;
    void setLabel(const QString& label);
    QString value() const;
    void setValue(const QString& value);
    std::optional<QString> hint() const { return m_hint; }
    void setHint(std::optional<QString> hint);

    // The inner widgets stay owned by the tile. Text set on them directly bypasses the tile's
    // change signals, so use the setters for content.
    FittedText* valueText() const { return m_value; }
    StyledLabel* hintLabel() const { return m_hintLabel; }

signals:
    void labelChanged(const QString& label);
    void valueChanged(const QString& value);
    void hintChanged();

private:
    StyledLabel* m_label;
    FittedText* m_value;
    StyledLabel* m_hintLabel;
    // Kept beside the hint label because a label's text cannot tell an absent hint from an empty
    // one.
    std::optional<QString> m_hint;
};

} // namespace vundel
