#pragma once

// The dark panel beside the sign-in form that presents the service in three pages.

#include "screens/account/OnboardingArt.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace vundel {

/// Turns to the next page every `advanceIntervalMs` while shown; a dot shows
/// its page at once without restarting that rhythm. Every page change makes a
/// new drawing, which starts at its first frame and fades in over the old one.
class OnboardingPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)

public:
    struct Page {
        OnboardingArt::Kind art;
        QString title;
        QString detail;
    };
    static const QList<Page>& pages();

    static constexpr int kAdvanceIntervalMs = 6000;

    explicit OnboardingPanel(QWidget* parent = nullptr, int advanceIntervalMs = kAdvanceIntervalMs);

    int page() const { return m_page; }
    /// Shows page `index` (taken modulo the number of pages).
    void setPage(int index);
    /// The next page; the last is followed by the first.
    void advance();

    /// The drawing of the page shown now.
    OnboardingArt* art() const { return m_art; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    const QList<QPushButton*>& dots() const { return m_dots; }
    const QTimer& advanceTimer() const { return m_advance; }

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPage(int index, int fadeMs);
    void styleDots();

    int m_page = 0;
    QWidget* m_stage;
    OnboardingArt* m_art = nullptr;
    QPointer<OnboardingArt> m_leaving;
    QVariantAnimation* m_fade;
    QLabel* m_title;
    QLabel* m_detail;
    QList<QPushButton*> m_dots;
    QTimer m_advance;
};

} // namespace vundel
