#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace vundel {

/// "No connection. Trying to reconnect…" on the accent colour, above the screen.
/// It arrives by moving in from the top edge with a fade, pushing the screen
/// down as it grows, and leaves the reverse way; with Reduce Motion on, or in
/// a window not on screen, it comes and goes at once.
class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    explicit OfflineBanner(QWidget* parent = nullptr);
    static QString text();

    /// Brings the banner in or sends it away, animated where motion is allowed.
    void setShown(bool shown);
    /// Where the banner is going: true from the moment it is asked to arrive.
    bool isShown() const { return m_shown; }
    /// How far in it is, 0 (gone) to 1 (fully in).
    qreal progress() const { return m_progress; }
    bool isMoving() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyProgress(qreal progress);
    void placePlate();
    int fullHeight() const;

    QWidget* m_plate;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation* m_move;
    bool m_shown = true;
    qreal m_progress = 1;
};

} // namespace vundel
