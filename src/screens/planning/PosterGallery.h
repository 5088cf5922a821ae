#pragma once

// The sheet with a grid of the earlier posters, from which one is picked.

#include "model/Records.h"

#include <QDialog>
#include <QList>
#include <QStyledItemDelegate>

#include <optional>

class QListView;
class QNetworkAccessManager;

namespace vundel {

class PastPosterModel;

/// Paints one poster cell: the picture filling 160 px (a tint until it
/// loads), the check of the chosen poster and the session's title.
class PosterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kPictureHeight = 160;
    static constexpr int kMinimumWidth = 140;
    static constexpr int kSpacing = 12;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setCellWidth(int width) { m_cellWidth = width; }

private:
    int m_cellWidth = kMinimumWidth;
};

/// Reports only through `picked`; it never closes itself after a pick (the
/// caller does), and "Close" closes it without a pick.
class PosterGallery : public QDialog {
    Q_OBJECT

public:
    PosterGallery(QNetworkAccessManager* network, const QList<PastPoster>& posters,
                  const std::optional<QString>& selected, QWidget* parent = nullptr);

    PastPosterModel* model() const { return m_model; }
    QListView* grid() const { return m_grid; }
    /// As a click on the cell of `row`.
    void pickRow(int row);

signals:
    void picked(const QString& posterUrl);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutGrid();

    PastPosterModel* m_model;
    QListView* m_grid;
    PosterCellDelegate* m_delegate;
};

} // namespace vundel
