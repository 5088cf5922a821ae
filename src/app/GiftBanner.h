#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QLabel;

namespace vundel {

class SpringAnimation;

/// The few seconds' announcement of a new gift, floating at the top of the window.
/// A new gift moves it in from the top edge as it fades in, on a spring; it leaves the
/// reverse way. With Reduce Motion on, or in a window not on screen, it comes
/// and goes at once.
class GiftBanner : public QWidget {
    Q_OBJECT
public:
    explicit GiftBanner(QWidget* parent = nullptr);

    /// Shows the notice: a banner already shown takes the new text where it is, a hidden or
    /// leaving one enters afresh; nothing hides the banner.
    void show(const QString& id, const QString& title, const QString& detail);
    /// Sends the banner away (animated where motion is allowed).
    void dismiss();
    /// Moving in or out right now.
    bool isMoving() const;
    /// On its way out: still drawn, no longer holding a notice.
    bool isLeaving() const { return m_leaving; }
    qreal opacity() const;
    const std::optional<QString>& noticeId() const { return m_id; }
    QString title() const;
    QString detail() const;

    /// Places itself at the top centre of its parent.
    void reposition();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_card;
    QLabel* m_title;
    QLabel* m_detail;
    bool motionAllowed() const;
    QPoint restingPos() const;
    void runTransition(bool entering);
    void setFading(bool fading);

    std::optional<QString> m_id;
    QGraphicsOpacityEffect* m_fade;
    /// 0 above the top edge and transparent, 1 at rest: on a critically damped spring.
    SpringAnimation* m_transition;
    void applyTransition(double progress);
    void landed();
    bool m_leaving = false;
    QImage m_shadow;
    QRect m_shadowCard;
};

} // namespace vundel
