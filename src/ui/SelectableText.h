#pragma once

// Plain text the user can select and copy, wrapped to as many lines as it needs: a word
// longer than the line breaks where it must instead of running out of sight.

#include "ui/Theme.h"

#include <QTextEdit>
#include <QTextOption>

namespace vundel {

/// Read-only, frameless, on its parent's background; as tall as its text at its width.
class SelectableText : public QTextEdit {
    Q_OBJECT

public:
    /// Breaks between words, and inside a word only when it is wider than the line.
    static constexpr QTextOption::WrapMode kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

    explicit SelectableText(const QString& text = {}, TextStyle style = TextStyle::body,
                            Theme::Ink ink = Theme::Ink::primary, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    void setInk(Theme::Ink ink);
    Theme::Ink ink() const { return m_ink; }
    /// The selected part; empty when nothing is selected.
    QString selectedText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyInk();

    Theme::Ink m_ink;
    int m_lastHeight = -1;
};

} // namespace vundel
