#pragma once

// An amount or count whose digits roll to each new value, counting, on the standard spring.
//
//     m_roll = new NumberRoll(m_label);
//     connect(m_roll, &NumberRoll::shownChanged, m_label,
//             [this](qint64 v) { m_label->setText(formatRWF(v)); });
//     m_roll->setValue(amount);       // the first value shows at once
//
// Works over the whole 64-bit range (the spring runs on the share of the way, not on the
// value). The shown value never passes the new one, so an amount does not read higher than
// it is while the spring overshoots.

#include <QObject>

#include <functional>

class QLabel;
class QWidget;

namespace vundel {

class SpringAnimation;

class NumberRoll : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qint64 shown READ shown NOTIFY shownChanged)

public:
    /// `watched` is the widget that shows the number; the roll belongs to `parent`, by
    /// default that widget.
    explicit NumberRoll(QWidget* watched, QObject* parent = nullptr);

    /// The value the number rolls to (or rests at).
    qint64 value() const { return m_to; }
    /// The value to show now.
    qint64 shown() const { return m_shown; }
    bool isRolling() const;
    bool hasValue() const { return m_hasValue; }

    /// Rolls from what shows now to `value`; the first value, and any while the widget cannot
    /// be seen or Reduce Motion is on, shows at once.
    void setValue(qint64 value);
    /// Shows `value` at once.
    void jumpTo(qint64 value);

    SpringAnimation* animation() const { return m_spring; }

    /// A roll that writes `format` of what shows into `label`, from now on:
    ///     m_totalRoll = NumberRoll::onLabel(m_total, formatRWF);   // then setValue(...)
    static NumberRoll* onLabel(QLabel* label, std::function<QString(qint64)> format);

    /// The value `share` of the way from `from` to `to`, exact at both ends, never outside them.
    static qint64 between(qint64 from, qint64 to, double share);

signals:
    void valueChanged(qint64 value);
    void shownChanged(qint64 shown);

private:
    void show(qint64 shown);
    void onProgress(double share);

    SpringAnimation* m_spring;
    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_shown = 0;
    bool m_hasValue = false;
    bool m_arrived = true;
};

} // namespace vundel
