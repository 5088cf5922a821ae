#pragma once

// One activity row as a widget, for the few rows that are not a feed of their own.

#include "screens/session/FeedItem.h"

#include <QWidget>

namespace vundel {

/// Paints `ActivityRow` for one item; as tall as the row needs at its width. Setting an
/// equal item changes nothing.
class ActivityRowView : public QWidget {
    Q_OBJECT

public:
    explicit ActivityRowView(QWidget* parent = nullptr);

    void setItem(const FeedItem& item);
    const FeedItem& item() const { return m_item; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FeedItem m_item;
};

} // namespace vundel
