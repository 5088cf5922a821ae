#pragma once

// A label in one of the text styles and inks of the theme.

#include "ui/Theme.h"

#include <QLabel>

#include <optional>

namespace vundel {

/// Its ink is worked out again from the inherited palette whenever that
/// changes, so a secondary or red text follows light and dark.
class StyledLabel : public QLabel {
    Q_OBJECT

public:
    explicit StyledLabel(const QString& text = {}, TextStyle style = TextStyle::body,
                         Theme::Ink ink = Theme::Ink::primary, QWidget* parent = nullptr);

    TextStyle textStyle() const { return m_style; }
    void setTextStyle(TextStyle style);
    /// A weight other than the style's own.
    void setWeight(QFont::Weight weight);
    Theme::Ink ink() const { return m_ink; }
    void setInk(Theme::Ink ink);
    /// A fixed colour instead of an ink; an invalid colour goes back to the ink.
    void setColor(const QColor& color);
    /// The colour the text is drawn in now.
    QColor textColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFont();
    void applyColor();

    TextStyle m_style;
    std::optional<QFont::Weight> m_weight;
    Theme::Ink m_ink;
    QColor m_color;
    bool m_applying = false;
};

} // namespace vundel
