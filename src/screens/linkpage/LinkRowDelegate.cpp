/*
 * Lays out, paints and hit-tests one row of the link list. The eye and the "Edit" button are
 * painted, not real widgets: editRect and eyeRect work out their places from the row's rectangle
 * alone. paintRow, editorEvent and helpEvent share those two, so what is drawn and what reacts
 * stay on the same pixels. The record is looked up afresh through linkAt on each call, and each
 * caller copes with null.
 */
#include "screens/linkpage/LinkRowDelegate.h"

#include "screens/linkpage/LinkListModel.h"
#include "screens/linkpage/LinkRowView.h"
#include "screens/linkpage/PictureCache.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace vundel {

namespace {
constexpr int kPadding = 10;
constexpr int kEditWidth = 56;
constexpr int kButtonHeight = 26;
constexpr int kEyeSide = 26;

// Null for an invalid index and for a model that is not itself a LinkListModel, such as a proxy
// put in between.
const PerformerLink* linkAt(const QModelIndex& index) {
    const auto* model = qobject_cast<const LinkListModel*>(index.model());
    return model ? model->record(index.row()) : nullptr;
}
} // namespace

// `pictures` is not owned and may be null; paintRow then passes on an empty thumbnail.
LinkRowDelegate::LinkRowDelegate(PictureCache* pictures, QObject* parent)
    : RowDelegate({.wash = Wash::row, .hovered = 0.04, .selected = 0.12, .dividerInset = kPadding},
                  parent),
      m_pictures(pictures) {}

bool LinkRowDelegate::offersEditing(const PerformerLink& link) {
    return link.kind != LinkKind::unknown;
}

QString LinkRowDelegate::eyeSymbol(const PerformerLink& link) {
    return link.enabled ? QStringLiteral("eye") : QStringLiteral("eye.slash");
}

QString LinkRowDelegate::eyeHelp(const PerformerLink& link) {
    return link.enabled ? QStringLiteral("Hide from fans") : QStringLiteral("Show to fans");
}

// QRect::right() is the last pixel inside, hence the + 1. For a row at 0,0 of 400 by 56, x = 399 -
// 10 - 56 + 1 = 334, which leaves 10 free at the right, and y = 27 - 13 + 1 = 15, which leaves 15
// above and below.
QRect LinkRowDelegate::editRect(const QRect& row) {
    return {row.right() - kPadding - kEditWidth + 1, row.center().y() - kButtonHeight / 2 + 1,
            kEditWidth, kButtonHeight};
}

// Hangs off the "Edit" button, so moving that moves the eye too: in the same 400 wide row, 334 - 8
// - 26 = 300.
QRect LinkRowDelegate::eyeRect(const QRect& row) {
    const QRect edit = editRect(row);
    return {edit.left() - 8 - kEyeSide, row.center().y() - kEyeSide / 2 + 1, kEyeSide, kEyeSide};
}

// Must agree with the insets in paintRow: content of 36 gives 36 + 20 = 56. A row without a record
// still gets that height.
int LinkRowDelegate::rowHeight(const QModelIndex& index) const {
    const PerformerLink* link = linkAt(index);
    const int content = link ? LinkRowView::contentHeight(*link) : 36;
    return qMax(content, kButtonHeight) + 2 * kPadding;
}

void LinkRowDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const PerformerLink* link = linkAt(index);
    if (!link)
        return;
    const QPalette& palette = option.palette;

    const bool editable = offersEditing(*link);
    const QRect content = option.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    QRect text = content;
    if (editable)
        text.setRight(eyeRect(option.rect).left() - 12);
    QImage thumbnail;
    // hasThumbnail has to come first, as it proves that thumbnailUrl is set. The cache is asked in
    // device pixels: 36 at a ratio of 1.5 asks for 54 by 54. The image stays null until the
    // picture has arrived.
    if (LinkRowView::hasThumbnail(*link) && m_pictures)
        thumbnail = m_pictures->picture(*link->thumbnailUrl,
                                        (QSizeF(LinkRowView::kThumbnail, LinkRowView::kThumbnail) *
                                         (option.widget ? option.widget->devicePixelRatioF() : 1.0))
                                            .toSize());
    LinkRowView::paint(*painter, text, *link, palette, thumbnail);

    if (editable) {
        const QRect eye = eyeRect(option.rect);
        const int side = Theme::symbolSize(TextStyle::body);
        Symbols::paint(*painter,
                       QRectF(eye.center().x() - side / 2.0 + 0.5,
                              eye.center().y() - side / 2.0 + 0.5, side, side),
                       eyeSymbol(*link), Theme::secondaryColor(palette));
        QStyleOptionButton button;
        button.rect = editRect(option.rect);
        button.text = QStringLiteral("Edit");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = palette;
        button.fontMetrics = option.fontMetrics;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
}

bool LinkRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Returning false leaves the event to the view, so presses, other buttons and clicks beside
    // the two rectangles keep their usual effect.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const PerformerLink* link = linkAt(index);
    if (mouse->button() != Qt::LeftButton || !link || !offersEditing(*link))
        return false;
    const QPoint at = mouse->position().toPoint();
    if (eyeRect(option.rect).contains(at)) {
        emit eyeClicked(index.row());
        return true;
    }
    if (editRect(option.rect).contains(at)) {
        emit editClicked(index.row());
        return true;
    }
    return false;
}

bool LinkRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const PerformerLink* link = linkAt(index);
    if (event->type() == QEvent::ToolTip && link && offersEditing(*link) &&
        eyeRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), eyeHelp(*link), view);
        return true;
    }
    return RowDelegate::helpEvent(event, view, option, index);
}

} // namespace vundel
