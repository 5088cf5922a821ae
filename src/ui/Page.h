#pragma once

// The scrolling column every page is laid out in.

#include <QScrollArea>

class QVBoxLayout;

namespace vundel {

class ColumnLayout;

/// Content stacked top to bottom 20 apart, at most `maxWidth` wide, padded 28
/// left and right and 24 above and below, and centred in the window.
class Page : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(int maxWidth READ maxWidth WRITE setMaxWidth NOTIFY maxWidthChanged)

public:
    explicit Page(int maxWidth, QWidget* parent = nullptr);

    int maxWidth() const;
    void setMaxWidth(int width);

    /// Appends below what is there; widgets fill the column's width unless an
    /// alignment is given.
    void addWidget(QWidget* widget, Qt::Alignment alignment = {});
    void addLayout(QLayout* layout);
    /// The column that holds the content.
    QWidget* column() const { return m_column; }

signals:
    void maxWidthChanged(int width);

private:
    ColumnLayout* m_frame;
    QWidget* m_column;
    QVBoxLayout* m_stack;
};

} // namespace vundel
