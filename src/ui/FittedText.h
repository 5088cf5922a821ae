#pragma once

// One line of text that shrinks to fit before it is cut short.

#include "ui/Theme.h"

#include <QWidget>

namespace vundel {

/// Drawn at its style's size when that fits; otherwise smaller, down to
/// `minimumScale` of it; past that, elided at the end.
class FittedText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit FittedText(const QString& text = {}, TextStyle style = TextStyle::body,
                        QFont::Weight weight = QFont::Normal, qreal minimumScale = 0.6,
                        QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setInk(Theme::Ink ink);
    /// Left and vertically centred unless told otherwise.
    void setAlignment(Qt::Alignment alignment);
    /// The full size in pixels, in place of the style's.
    void setPixelSize(int pixelSize);
    /// Digits of equal width, for amounts (off unless told).
    void setTabularFigures(bool tabular);
    bool hasTabularFigures() const { return m_tabular; }

    /// The font the text is drawn in at the current width.
    QFont fittedFont() const;
    /// The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QString m_text;
    qreal m_minimumScale;
    Theme::Ink m_ink = Theme::Ink::primary;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_tabular = false;

    qreal advance(const QFont& font, const QString& text) const;
};

} // namespace vundel
