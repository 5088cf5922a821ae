#pragma once

// A small round icon button on a translucent backing.

#include <QAbstractButton>

namespace vundel {

/// The symbol sits centred on a translucent circle with a faint outline; the
/// circle lightens under the pointer and darkens while pressed.
class GlassCircle : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString systemImage READ systemImage WRITE setSystemImage NOTIFY systemImageChanged)

public:
    explicit GlassCircle(const QString& systemImage, int diameter = 32, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    void setSystemImage(const QString& name);
    int diameter() const { return m_diameter; }

    /// The backing alone, for controls that draw their own content.
    static void paintBacking(QPainter& painter, const QRectF& circle, const QPalette& palette,
                             bool hovered, bool pressed);

    QSize sizeHint() const override { return QSize(m_diameter, m_diameter); }

signals:
    void systemImageChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_systemImage;
    int m_diameter;
};

} // namespace vundel
