#pragma once

#include <QString>
#include <QWidget>

namespace vundel {

class FittedText;
class OnScreenWatch;
class PulseAnimation;

/// The session title beside a status dot: in the accent colour and pulsing while live, steady yellow while
/// paused; steady with Reduce Motion. The pulse runs only while the title is on screen.
/// Short of room, the title is cut short at the end.
class LiveTitle : public QWidget {
    Q_OBJECT

public:
    LiveTitle(const QString& title, bool live, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setLive(bool live);
    bool isLive() const { return m_live; }
    QString title() const;
    /// The dot's colour and opacity as drawn now.
    QColor dotColor() const;
    qreal dotOpacity() const;
    const PulseAnimation* pulse() const { return m_pulse; }

    static QString accessibleLabel(const QString& title, bool live);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    FittedText* m_title;
    bool m_live;
    PulseAnimation* m_pulse;
    OnScreenWatch* m_watch;
};

} // namespace vundel
