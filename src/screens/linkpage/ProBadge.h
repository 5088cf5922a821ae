#pragma once

// The small "Pro" capsule beside the labels of Pro options.

#include <QWidget>

namespace vundel {

class ProBadge : public QWidget {
    Q_OBJECT

public:
    explicit ProBadge(QWidget* parent = nullptr);

    static QString text() { return QStringLiteral("Pro"); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vundel
