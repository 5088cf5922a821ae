#pragma once

// A hairline between rows or columns, in the separator colour.

#include <QWidget>

namespace vundel {

class Divider : public QWidget {
    Q_OBJECT

public:
    /// Horizontal: a full-width line one pixel high; vertical: one pixel wide
    /// and `length` high (full height when 0).
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, int length = 0,
                     QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_length;
};

} // namespace vundel
