#pragma once

// The small busy indicator: spokes around a centre, the brightest one going round.

#include <QColor>
#include <QWidget>

namespace vundel {

class AnimationTicker;

/// Turns on the shared clock only while it can be seen (hiding it, or a window that is
/// unmapped or minimised, stops it) and stands still under Reduce Motion. Drawn in the
/// secondary text colour unless given a colour of its own (white over a filled button).
class Spinner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool spinning READ isSpinning NOTIFY spinningChanged)

public:
    static constexpr int kSpokes = 8;
    /// Small: the height of a line of body text.
    static constexpr int kDefaultDiameter = 18;

    explicit Spinner(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const;
    void setDiameter(int diameter);
    int diameter() const { return m_diameter; }

    /// Whether it turns now: shown, seen and motion allowed.
    bool isSpinning() const;
    /// The spoke drawn brightest, 0 to kSpokes - 1.
    int leadSpoke() const { return m_lead; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void spinningChanged(bool spinning);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncMotion();

    AnimationTicker* m_ticker;
    QColor m_color;
    int m_diameter = kDefaultDiameter;
    int m_lead = 0;
};

} // namespace vundel
