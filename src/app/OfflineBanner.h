#pragma once

#include <QWidget>

namespace vundel {

/// "No connection. Trying to reconnect…" on the accent colour, above the screen.
class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    explicit OfflineBanner(QWidget* parent = nullptr);
    static QString text();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_plate;
};

} // namespace vundel
