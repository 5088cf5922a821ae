#pragma once

// The grouped form every settings page is laid out in.

#include "ui/FormSection.h"
#include "ui/Page.h"

#include <QString>
#include <QWidget>

namespace vundel {

class StyledLabel;

/// A scrolling column of sections.
class SettingsForm : public Page {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    /// Lays `view` out as a settings page, its toolbar (named by its window title)
    /// over a new form, which it returns.
    static SettingsForm* underToolbar(QWidget* view);

    /// A divided section: its rows kept apart by hairlines.
    FormSection* addSection(const QString& header = {});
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
