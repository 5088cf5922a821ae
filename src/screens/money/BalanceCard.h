#pragma once

#include "live/LiveStore.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace vundel {

class NumberRoll;
class Preferences;

/// The balance at the top of both home screens, with the eye button that hides it behind
/// dots. Hiding is the shared preference, so the tray panel follows at once.
class BalanceCard : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)
    Q_PROPERTY(bool hidden READ isAmountHidden NOTIFY hiddenChanged)
public:
    static constexpr int kFullHeight = 190;
    static constexpr int kCompactHeight = 140;

    /// Without preferences the card keeps its own hidden flag.
    BalanceCard(const BalanceLoadable& earnings, bool compact, Preferences* preferences,
                QWidget* parent = nullptr);

    void setEarnings(const BalanceLoadable& earnings);
    bool isCompact() const { return m_compact; }
    bool isAmountHidden() const;
    /// "•••••• RWF" while hidden; else the amount, "…" while loading, "—" after a failure.
    QString amountText() const;
    /// The text drawn now (the amount rolls to `amountText` when it changes).
    QString shownText() const;
    static QString amountText(const BalanceLoadable& earnings, bool hidden);
    void toggleHidden();
    QAbstractButton* eyeButton() const { return m_eye; }
    /// The amount's font at the current width (shrunk to fit, at least 60 %).
    QFont fittedAmountFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void amountTextChanged(const QString& text);
    void hiddenChanged(bool hidden);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void sync();
    void syncEye();
    QRectF amountRect() const;

    BalanceLoadable m_earnings;
    bool m_compact;
    QPointer<Preferences> m_preferences;
    bool m_ownHidden = false;
    QString m_text;
    NumberRoll* m_roll;
    QAbstractButton* m_eye;
};

} // namespace vundel
