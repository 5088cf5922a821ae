#pragma once

// The product's logo, drawn in the current text colour.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace vundel {

/// The "BrandMark" artwork fitted without distortion into a `size` square.
/// Like a template image, only its shape is used: it takes the widget's
/// text colour, or the colour it is given.
class BrandMark : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int markSize READ markSize WRITE setMarkSize NOTIFY markSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit BrandMark(int size, QWidget* parent = nullptr);

    int markSize() const { return m_size; }
    void setMarkSize(int size);
    /// An invalid colour means the text colour.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    /// The artwork as a picture, for the tray and window icons; null when missing.
    static QPixmap pixmap(int size, const QColor& color, qreal devicePixelRatio = 1.0);
    static QString resourcePath();

    QSize sizeHint() const override { return QSize(m_size, m_size); }

signals:
    void markSizeChanged(int size);
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    QColor m_color;
};

} // namespace vundel
