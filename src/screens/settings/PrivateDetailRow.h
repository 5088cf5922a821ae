#pragma once

// One private detail of the account, masked until the user reveals it.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace vundel {

class StyledLabel;

/// "••••••" without an "@" or with one first; else the first character,
/// three bullets and everything from the "@" on.
QString maskEmail(const QString& text);

class PrivateDetailRow : public QWidget {
    Q_OBJECT

public:
    using Mask = std::function<QString(const QString&)>;

    PrivateDetailRow(const QString& label, std::optional<QString> value, Mask mask,
                     QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    /// A new value keeps whether the row is revealed.
    void setValue(std::optional<QString> value);
    /// What the row shows as its value now.
    QString valueText() const;
    /// Hidden while the row has no value.
    QToolButton* eyeButton() const { return m_eye; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void sync();

    QString m_label;
    std::optional<QString> m_value;
    Mask m_mask;
    bool m_shown = false;
    StyledLabel* m_text;
    QToolButton* m_eye = nullptr;
};

} // namespace vundel
