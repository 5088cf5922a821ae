#pragma once

// Draws one link row with its eye and "Edit" buttons, and turns clicks on
// them into signals.

#include "ui/RowDelegate.h"

namespace vundel {

class PictureCache;
struct PerformerLink;

class LinkRowDelegate : public RowDelegate {
    Q_OBJECT

public:
    explicit LinkRowDelegate(PictureCache* pictures, QObject* parent = nullptr);

    /// Links of a kind this client does not know get neither button: they are
    /// never sent back rewritten.
    static bool offersEditing(const PerformerLink& link);
    static QString eyeSymbol(const PerformerLink& link);
    static QString eyeHelp(const PerformerLink& link);
    static QRect eyeRect(const QRect& row);
    static QRect editRect(const QRect& row);

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void eyeClicked(int row);
    void editClicked(int row);

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override;
    int rowHeight(const QModelIndex& index) const override;

private:
    PictureCache* m_pictures;
};

} // namespace vundel
