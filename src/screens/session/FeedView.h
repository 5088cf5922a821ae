#pragma once

// The scrolling feed: rows painted from the model, only those on screen.

#include "ui/PaintedRowList.h"

#include <QAccessible>
#include <QHash>
#include <QMargins>
#include <QPointer>

#include <optional>

class QAccessibleInterface;

namespace vundel {

class FeedModel;
class FeedRowDelegate;
class SelectableText;
class SpringAnimation;

/// The list kit's painted rows: one height per row, worked out when the row arrives, and a
/// picture per row. A row inserted above the visible part while the feed is scrolled down
/// keeps what the performer reads in place; at the top, new rows push the others down on a
/// spring.
///
/// From the keyboard: the arrows (and Home, End, Page Up and Down) move between rows, Right
/// and Left between a row and its flag, Space or Return presses the flag, Ctrl+C copies the
/// row's text and the menu key opens its menu. The current row's text can be selected with
/// the mouse. Screen readers see a list of rows, each with its flag as a button.
class FeedView : public PaintedRowList {
    Q_OBJECT

public:
    static constexpr int kPadding = 20; // around the column, by default
    static constexpr int kRowPadding = 12;
    static constexpr int kFlagGap = 8;

    explicit FeedView(QWidget* parent = nullptr);
    ~FeedView() override;

    void setModel(FeedModel* model);
    FeedModel* model() const { return m_model; }

    /// Around the column (the header, when there is one, stands in for the top), and above
    /// and below each row's content.
    void setPadding(const QMargins& padding);
    void setRowPadding(int padding);
    int rowPadding() const { return m_rowPadding; }

    /// A widget that scrolls above the rows, as wide as the view (it brings its own side
    /// padding); the rows start below it. Null: the rows start after the padding.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }

    /// The flag's square of a row that has one, in viewport coordinates; null otherwise.
    QRect flagRect(int row) const;
    /// The tooltip of a row's flag: "Block " and the author, or "Report this message".
    QString flagToolTip(int row) const;
    /// What a screen reader reads for a row, and for its flag ("Report " and the author).
    QString rowAccessibleText(int row) const;
    QString flagAccessibleName(int row) const;
    int hoveredFlag() const { return m_hoverFlag; }
    int pressedFlag() const { return m_pressedFlag; }

    /// The row the keyboard is on; -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);
    /// The keyboard is on the current row's flag rather than the row.
    bool isFlagFocused() const { return m_flagFocus; }
    /// The current row's text, selectable; hidden while the current row has none.
    SelectableText* selectableText() const { return m_selectable; }
    /// How lit a row's flag is, 0 to about 1, on its spring.
    qreal flagLight(int row) const;
    SpringAnimation* slideAnimation() const { return m_slide; }
    SpringAnimation* flagAnimation() const { return m_flagSpring; }

    /// The accessible row (and its flag) for a row of the model; null out of range.
    QAccessibleInterface* accessibleRow(int row);
    QAccessibleInterface* accessibleFlag(int row);

signals:
    void flagClicked(int row);
    void contextMenuRequestedFor(int row, const QPoint& globalPos);
    /// Ctrl+C on a row: the host copies `text`, the part of the row's text selected, or all
    /// of it.
    void copyRequested(int row, const QString& text);
    void currentRowChanged(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) override;
    void rowsArrived(int first, int last, int height) override;
    void rowsGone() override;
    void rowsUpdated(int first, int last) override;
    void laidOut() override;

private:
    void applyMargins();
    void forgetGoneRows();
    void setHoverFlag(int row);
    void placeHeader();
    void placeSelectable();
    void ensureRowVisible(int row);
    void ensureHeaderPartVisible(QWidget* part);
    void moveCurrent(int row, bool flag);
    void syncFlagLight();
    void notifyFocus();
    void forgetAccessible(bool all);
    QString currentId() const { return m_currentId; }

    QPointer<FeedModel> m_model;
    FeedRowDelegate* m_delegate;
    QPointer<QWidget> m_header;
    int m_headerHeight = 0;
    QMargins m_padding{kPadding, kPadding, kPadding, kPadding};
    int m_rowPadding = kRowPadding;
    int m_hoverFlag = -1;
    int m_pressedFlag = -1;
    QString m_currentId;
    bool m_flagFocus = false;
    SelectableText* m_selectable;
    bool m_forwarding = false;
    SpringAnimation* m_slide;
    SpringAnimation* m_flagSpring;
    QString m_flagId;
    QHash<QString, QAccessible::Id> m_accessibleRows;
    QHash<QString, QAccessible::Id> m_accessibleFlags;
};

} // namespace vundel
