#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPropertyAnimation;

namespace vundel {

/// The few seconds' announcement of a new gift, floating at the top of the window.
class GiftBanner : public QWidget {
    Q_OBJECT
public:
    explicit GiftBanner(QWidget* parent = nullptr);

    /// Shows the notice (a new `id` enters afresh); nothing hides the banner.
    void show(const QString& id, const QString& title, const QString& detail);
    void dismiss();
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
    std::optional<QString> m_id;
    QPropertyAnimation* m_slide = nullptr;
};

} // namespace vundel
