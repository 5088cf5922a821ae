#pragma once

// The animated drawings of the onboarding pages.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace vundel {

class AnimationTicker;

/// Dark modules of the code card in the gifts scene: one list of column
/// indices per row, top to bottom (the three corner marks are drawn apart).
const QList<QList<int>>& qrModuleRows();

/// One scene drawn as a pure function of the seconds since the drawing was
/// made, so any frame can be drawn again exactly. Redrawn at display rate
/// while shown; with Reduce Motion on it holds still at its first frame.
class OnboardingArt : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    enum class Kind { goLive, gifts, payout };

    /// The scenes are drawn in a box of this size, fitted and centred.
    static constexpr qreal kBoxWidth = 390;
    static constexpr qreal kBoxHeight = 430;
    static constexpr int kFrameIntervalMs = 16;

    explicit OnboardingArt(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    /// Seconds since the drawing was made; 0 while Reduce Motion holds it still.
    double elapsed() const;
    bool isAnimating() const;

    /// The whole drawing's opacity, for the fade between pages.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    /// Draws the scene of `kind` at `t` seconds into a canvas of `size`, at the
    /// painter's current opacity.
    static void render(QPainter& painter, const QSizeF& size, Kind kind, double t);
    /// The scene on a transparent picture.
    static QImage image(Kind kind, const QSize& size, double t);

    // What the scenes are made of at a given moment.
    struct Ring {
        double radius;
        double opacity;
    };
    /// Pulse ring k (0 to 3) of the go-live scene.
    static Ring pulseRing(int k, double t);
    /// Confetti piece i (0 to 4) of the gifts scene.
    static QColor confettiColor(int i, double t);
    static double confettiOpacity(int i, double t);
    /// Banknote n (0 to 2) of the payout scene.
    static QPointF banknoteCentre(int n, double t);
    static double banknoteOpacity(int n, double t);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateFrames();

    Kind m_kind;
    QElapsedTimer m_clock;
    AnimationTicker* m_frames;
    qreal m_opacity = 1.0;
    bool m_reduceMotion = false;
};

} // namespace vundel
