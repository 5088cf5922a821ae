#pragma once

// The block at the top of the live console: what the session made, over the dome.

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace vundel {

class LiveSpectrum;
class NumberRoll;

class GiftsHero : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRegionHeight = 200;

    explicit GiftsHero(QWidget* parent = nullptr);

    void setAmountMinor(qint64 amountMinor);
    qint64 amountMinor() const { return m_amountMinor; }
    void setElapsed(const QString& elapsed);
    const QString& elapsed() const { return m_elapsed; }
    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    LiveSpectrum* spectrum() const { return m_spectrum; }
    /// The amount as it rolls to each new value.
    NumberRoll* amountRoll() const { return m_roll; }

    /// The side of the dome in a region `width` wide: at most twice the height, never below 0.
    static double domeSide(double width);
    /// The amount's font, shrunk to fit `width` down to half its size.
    static QFont amountFont(const QString& text, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF domeRect() const;
    void syncMotion();

    qint64 m_amountMinor = 0;
    QString m_elapsed;
    bool m_animating = false;
    LiveSpectrum* m_spectrum;
    NumberRoll* m_roll;
    // The dome and the arc text change with the size, the colours and the minute only.
    QPixmap m_backdrop;
};

} // namespace vundel
