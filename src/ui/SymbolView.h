#pragma once

// One symbol as a widget, optionally pulsing.

#include "ui/Theme.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace vundel {

class PulseAnimation;

/// Square, sized for text of a style. Without a colour it takes the
/// widget's text colour, so it follows light and dark.
class SymbolView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int symbolSize READ symbolSize WRITE setSymbolSize NOTIFY symbolSizeChanged)
    Q_PROPERTY(bool pulsing READ isPulsing WRITE setPulsing NOTIFY pulsingChanged)

public:
    explicit SymbolView(const QString& name = {}, TextStyle style = TextStyle::body,
                        QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    /// An invalid colour means the text colour.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    /// A theme ink, used while no colour is set.
    void setInk(Theme::Ink ink);
    int symbolSize() const { return m_size; }
    void setSymbolSize(int size);
    void setTextStyle(TextStyle style) { setSymbolSize(Theme::symbolSize(style)); }
    bool isPulsing() const;
    void setPulsing(bool pulsing);
    /// The pulse, for callers that follow it.
    const PulseAnimation* pulse() const { return m_pulse; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void nameChanged(const QString& name);
    void colorChanged(const QColor& color);
    void symbolSizeChanged(int size);
    void pulsingChanged(bool pulsing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_name;
    QColor m_color;
    std::optional<Theme::Ink> m_ink;
    int m_size;
    PulseAnimation* m_pulse;
};

} // namespace vundel
