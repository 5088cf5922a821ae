#pragma once

// The scrolling feed: rows painted from the model, only those on screen.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <optional>

namespace vundel {

class FeedModel;

/// Keeps one height per row, worked out when the row arrives (and again when the width
/// changes), so a new row costs its own layout and nothing more. A row inserted above the
/// visible part while the feed is scrolled down keeps what the performer reads in place.
class FeedView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kPadding = 20; // around the column
    static constexpr int kRowPadding = 12;
    static constexpr int kFlagGap = 8;

    explicit FeedView(QWidget* parent = nullptr);

    void setModel(FeedModel* model);
    FeedModel* model() const { return m_model; }

    /// The row under a point of the viewport; -1 for none.
    int rowAt(const QPoint& viewportPos) const;
    QRect rowRect(int row) const;
    /// The flag's square of a row that has one, in viewport coordinates; null otherwise.
    QRect flagRect(int row) const;
    /// The tooltip of a row's flag: "Block " and the author, or "Report this message".
    QString flagToolTip(int row) const;
    int hoveredFlag() const { return m_hoverFlag; }
    int pressedFlag() const { return m_pressedFlag; }
    int contentHeight() const { return m_total; }
    /// As tall as its rows, without a scroll bar of its own, for a list inside a page.
    void setFitsContent(bool fits);
    QSize sizeHint() const override;

signals:
    void flagClicked(int row);
    void contextMenuRequestedFor(int row, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int rowHeight(int row) const;
    int rowContentWidth(int row) const;
    int measure(int row) const;
    int rowTop(int row) const;
    void relayoutAll();
    void updateScrollRange();
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);
    void setHoverFlag(int row);

    /// The row's drawing, made once and reused until the row, the width or the colours change:
    /// a new row at the top moves the others without laying their text out again.
    QPixmap rowPicture(int row, const QSize& size);

    QPointer<FeedModel> m_model;
    QHash<QString, QPixmap> m_pictures;
    QList<int> m_heights;
    int m_total = 0;
    int m_layoutWidth = -1;
    int m_hoverFlag = -1;
    int m_pressedFlag = -1;
    bool m_fits = false;
};

} // namespace vundel
