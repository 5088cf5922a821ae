#pragma once

// The face of a prominent call to action: a filled capsule with an upper-case title.

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>

namespace vundel {

class HeroButtonShadow;
class PulseAnimation;

/// The whole capsule is the button. Brightens a little under the pointer
/// while enabled; drawn at 45 % while disabled. The symbol, when given,
/// pulses while `pulsing` is set.
class HeroButtonLabel : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString systemImage READ systemImage WRITE setSystemImage NOTIFY systemImageChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inkChanged)
    Q_PROPERTY(bool pulsing READ isPulsing WRITE setPulsing NOTIFY pulsingChanged)
    Q_PROPERTY(bool hovering READ isHovering NOTIFY hoveringChanged)

public:
    static constexpr int kMinimumHeight = 48;
    /// How far the drop shadow reaches beyond the capsule: a layout that leaves this much
    /// room around the button shows the whole of it.
    static constexpr int kShadowReach = 24;

    HeroButtonLabel(const QString& title, const QString& systemImage, const QColor& fill,
                    const QColor& ink, bool pulsing = false, QWidget* parent = nullptr);
    ~HeroButtonLabel() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString systemImage() const { return m_systemImage; }
    void setSystemImage(const QString& name);
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    QColor ink() const { return m_ink; }
    void setInk(const QColor& ink);
    bool isPulsing() const { return m_pulsing; }
    void setPulsing(bool pulsing);
    bool isHovering() const { return m_hovering; }

    /// What the face is drawn with now: the title in upper case, the added
    /// brightness (0 or 0.05) and the opacity (1 or 0.45).
    QString shownTitle() const { return m_title.toUpper(); }
    qreal brightness() const;
    qreal faceOpacity() const;
    const PulseAnimation* pulse() const { return m_pulse; }
    /// The drop shadow's widget, once the button has a parent.
    QWidget* shadow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void titleChanged(const QString& title);
    void systemImageChanged(const QString& name);
    void fillChanged(const QColor& fill);
    void inkChanged(const QColor& ink);
    void pulsingChanged(bool pulsing);
    void hoveringChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);
    QFont titleFont() const;
    void syncPulse();

    QString m_title;
    QString m_systemImage;
    QColor m_fill;
    QColor m_ink;
    bool m_pulsing;
    bool m_hovering = false;
    PulseAnimation* m_pulse;
    QImage m_innerShadow;
    QPointer<HeroButtonShadow> m_shadow;
};

} // namespace vundel
