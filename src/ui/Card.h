#pragma once

// The rounded plate that groups content inside a page.

#include <QWidget>

namespace vundel {

/// Content inset by `padding` on a radius-20 plate of the card colour, with a
/// 1-pixel outline of the text colour at 8 % drawn inside the edge, so the
/// card is no larger than its content and padding.
class Card : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int padding READ padding WRITE setPadding NOTIFY paddingChanged)

public:
    static constexpr qreal kRadius = 20;

    explicit Card(int padding, QWidget* parent = nullptr);

    int padding() const { return m_padding; }
    void setPadding(int padding);

    qreal radius() const { return m_radius; }
    /// A tighter corner for small plates.
    void setRadius(qreal radius);

    /// Puts `content` on the card in place of what was there (which is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    /// The card's plate and outline in `rect`, for widgets that draw their own.
    static void paintPlate(QPainter& painter, const QRectF& rect, const QPalette& palette,
                           qreal radius = kRadius);

    /// In the dark appearance a text field's fill and frame are the card's own colour: the
    /// text fields on the card get a lighter fill and a visible frame (in the light one they
    /// keep the window's look). Runs when the card is shown and when the appearance changes;
    /// call it for a field added later.
    void liftFields();
    /// The palette a text field on a card of `card`'s palette is given.
    static QPalette fieldPalette(const QPalette& card);

signals:
    void paddingChanged(int padding);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_padding;
    qreal m_radius = kRadius;
    QWidget* m_content = nullptr;
};

} // namespace vundel
