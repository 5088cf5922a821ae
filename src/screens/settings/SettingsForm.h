#pragma once

// The grouped form every settings page is laid out in.

#include "ui/Page.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace vundel {

class Card;
class StyledLabel;

/// One group of a form: an optional header above a card of rows, and an
/// optional footer below it for the explanatory text.
class SettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(const QString& header = {}, QWidget* parent = nullptr);

    /// Appends a row; rows are kept apart by dividers.
    void addRow(QWidget* row);
    void setFooterText(const QString& text);
    /// A footer of the caller's own (a button row), in place of any text.
    void setFooterWidget(QWidget* footer);

    StyledLabel* footerLabel() const { return m_footerText; }
    QWidget* rowsHost() const;

private:
    Card* m_card;
    QVBoxLayout* m_rows;
    QVBoxLayout* m_footer;
    StyledLabel* m_footerText = nullptr;
    int m_rowCount = 0;
};

/// A scrolling column of sections.
class SettingsForm : public Page {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsSection* addSection(const QString& header = {});
};

/// A label at the leading side and, at the trailing side, a value text or a
/// control of the caller's own.
class LabeledRow : public QWidget {
    Q_OBJECT

public:
    LabeledRow(const QString& label, QWidget* trailing, QWidget* parent = nullptr);
    /// A selectable value text.
    LabeledRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    StyledLabel* labelText() const { return m_label; }
    /// The value text of a row built with one, else null.
    StyledLabel* valueText() const { return m_value; }
    QWidget* trailing() const { return m_trailing; }

private:
    void build(const QString& label, QWidget* trailing);

    StyledLabel* m_label = nullptr;
    StyledLabel* m_value = nullptr;
    QWidget* m_trailing = nullptr;
};

} // namespace vundel
