/*
 * Draws settings rows and turns mouse and key input into signals that carry a row id. The view
 * asks the delegate for row heights and fixes its own height to their sum, again whenever the
 * model's rows or data change. The button is painted and is not a widget, so painting, hit testing
 * and the view's buttonRect() must derive its rectangle from the same inset and the same
 * buttonSize(). A press is remembered by id in the delegate and becomes a click on release; the
 * view forwards that signal and adds row clicks when it is clickable.
 */
#include "screens/settings/RowListView.h"

#include "screens/settings/RowListModel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace vundel {

namespace {

constexpr int kPadding = 8;
constexpr int kLineGap = 3;
constexpr int kButtonGap = 12;

QFont titleFont() {
    return Theme::font(TextStyle::body, QFont::Medium);
}
QFont lineFont() {
    return Theme::font(TextStyle::caption);
}
QFont trailingFont() {
    return Theme::font(TextStyle::subheadline, QFont::DemiBold);
}
QFont buttonFont() {
    return Theme::font(TextStyle::body);
}

QSize buttonSize(const QString& text) {
    const QFontMetrics metrics(buttonFont());
    return {metrics.horizontalAdvance(text) + 24, metrics.height() + 10};
}

} // namespace

// Sits flush with the right edge and is centred vertically. QRect::right() is the last pixel
// inside, hence the + 1: in a row spanning 0 to 299, a button 80 wide starts at 220 and ends at
// 299. Without text the rectangle is empty and contains no point.
QRect RowListDelegate::buttonRect(const QRect& rect, const QString& text, const QFont&) const {
    if (text.isEmpty())
        return {};
    const QSize size = buttonSize(text);
    return QRect(rect.right() - size.width() + 1, rect.center().y() - size.height() / 2,
                 size.width(), size.height());
}

RowListDelegate::RowListDelegate(QObject* parent)
    : RowDelegate({.wash = Wash::row, .hovered = 0.04, .selected = 0, .dividerInset = 0}, parent) {}

// The view's cursor doubles as the clickable flag here, so setClickable() must set it on the view
// itself as well as on the viewport.
bool RowListDelegate::showsHover(const QStyleOptionViewItem& option) const {
    return isHovered(option) && option.widget &&
           option.widget->cursor().shape() == Qt::PointingHandCursor;
}

// The taller of text and button decides, plus padding above and below and one extra pixel. With a
// title 20 high and two lines of 15, the text takes 20 + 2 * 18 = 56 and the row 73.
int RowListDelegate::rowHeight(const QModelIndex& index) const {
    const QStringList lines = index.data(RowListModel::linesRole).toStringList();
    int height = QFontMetrics(titleFont()).height();
    height += int(lines.size()) * (QFontMetrics(lineFont()).height() + kLineGap);
    const QString button = index.data(RowListModel::buttonTextRole).toString();
    if (!button.isEmpty())
        height = std::max(height, buttonSize(button).height());
    return height + 2 * kPadding + 1;
}

void RowListDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    // Takes off exactly what rowHeight() added. editorEvent() and RowListView::buttonRect() repeat
    // this inset, so change all of them together or clicks miss the painted button.
    const QRect rect = option.rect.adjusted(0, kPadding, 0, -kPadding - 1);

    // The last pixel still free, moved left by each block. With 299 and a button 80 wide it
    // becomes 208; trailing text 60 wide then fills 149 to 208 and leaves 136 for the title and
    // lines.
    int right = rect.right();
    const QString button = index.data(RowListModel::buttonTextRole).toString();
    if (!button.isEmpty()) {
        QStyleOptionButton face;
        face.rect = buttonRect(rect, button, buttonFont());
        face.text = button;
        face.palette = palette;
        face.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (m_pressed == index.data(RowListModel::idRole).toString())
            face.state |= QStyle::State_Sunken;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        painter->setFont(buttonFont());
        style->drawControl(QStyle::CE_PushButton, &face, painter, widget);
        right = face.rect.left() - kButtonGap;
    }

    const QString trailingTitle = index.data(RowListModel::trailingTitleRole).toString();
    const QString trailingDetail = index.data(RowListModel::trailingDetailRole).toString();
    int trailingWidth = 0;
    if (!trailingTitle.isEmpty() || !trailingDetail.isEmpty()) {
        trailingWidth = std::max(QFontMetrics(trailingFont()).horizontalAdvance(trailingTitle),
                                 QFontMetrics(lineFont()).horizontalAdvance(trailingDetail));
        // Centres both trailing lines as one block, even when one of them is empty.
        const int top = rect.center().y() - (QFontMetrics(trailingFont()).height() + kLineGap +
                                             QFontMetrics(lineFont()).height()) /
                                                2;
        QRect line(right - trailingWidth + 1, top, trailingWidth,
                   QFontMetrics(trailingFont()).height());
        painter->setPen(Theme::primaryColor(palette));
        painter->setFont(trailingFont());
        painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, trailingTitle);
        line.translate(0, line.height() + kLineGap);
        line.setHeight(QFontMetrics(lineFont()).height());
        painter->setPen(Theme::secondaryColor(palette));
        painter->setFont(lineFont());
        painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, trailingDetail);
        right -= trailingWidth + kButtonGap;
    }

    const QStringList lines = index.data(RowListModel::linesRole).toStringList();
    const int textHeight = QFontMetrics(titleFont()).height() +
                           int(lines.size()) * (QFontMetrics(lineFont()).height() + kLineGap);
    // Button and trailing text can use up a narrow row, so the width stops at zero.
    const int width = std::max(0, right - rect.left() + 1);
    QRect line(rect.left(), rect.center().y() - textHeight / 2, width,
               QFontMetrics(titleFont()).height());
    painter->setPen(Theme::primaryColor(palette));
    painter->setFont(titleFont());
    painter->drawText(
        line, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont()).elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->setFont(lineFont());
    painter->setPen(Theme::secondaryColor(palette));
    for (const QString& text : lines) {
        // The step uses the height of the line just drawn, so it comes before the new height is
        // set; the first step clears the taller or shorter title.
        line.translate(0, line.height() + kLineGap);
        line.setHeight(QFontMetrics(lineFont()).height());
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(lineFont()).elidedText(text, Qt::ElideRight, width));
    }

    // Painted last, so the focus outline lies over the row's contents.
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        painter->setPen(QPen(Theme::accentColor(palette), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -2), 6, 6);
    }
}

// A click needs press and release on the same row's button. Pressing on row "a" and releasing on
// the button of row "b" finds a different id, clears the press and emits nothing. Ids are compared
// instead of indexes, so rows shifting in between do not matter.
bool RowListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString button = index.data(RowListModel::buttonTextRole).toString();
    if (button.isEmpty())
        return RowDelegate::editorEvent(event, model, option, index);
    const QRect rect = option.rect.adjusted(0, kPadding, 0, -kPadding - 1);
    const QRect target = buttonRect(rect, button, buttonFont());
    const QString id = index.data(RowListModel::idRole).toString();
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && target.contains(mouse->position().toPoint())) {
            m_pressed = id;
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool wasPressed = m_pressed == id;
        // Cleared before the signal goes out, so a slot that repaints the row no longer finds it
        // pressed.
        m_pressed.clear();
        if (wasPressed && target.contains(mouse->position().toPoint())) {
            // Each press is one click, whatever the one before is still doing.
            emit buttonClicked(id);
            return true;
        }
    }
    return RowDelegate::editorEvent(event, model, option, index);
}

RowListView::RowListView(RowListModel* model, QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(new RowListDelegate(this)) {
    // setModel() does not take ownership; with this parent the model is deleted along with the
    // view, so callers must not share or delete it on their own.
    model->setParent(this);
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows differ in their number of lines, so one measured height cannot stand for the others.
    setUniformItemSizes(false);
    // Delivers pointer moves with no button held, which hover needs.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_delegate, &RowListDelegate::buttonClicked, this, &RowListView::buttonClicked);
    // Connected once; the flag is read at each click, so setClickable() may be called at any time.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (m_clickable)
            emit rowClicked(index.data(RowListModel::idRole).toString());
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &RowListView::fitHeight);
    connect(model, &QAbstractItemModel::modelReset, this, &RowListView::fitHeight);
    // New data can add lines or a button to an existing row and so change its height.
    connect(model, &QAbstractItemModel::dataChanged, this, &RowListView::fitHeight);
    // The model may already hold rows, for which no signal will arrive.
    fitHeight();
}

void RowListView::setClickable(bool clickable) {
    m_clickable = clickable;
    // A row that opens something is reached with Tab and the arrows, opened with Return.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Opening the row takes precedence: in a clickable row with a button, Return emits rowClicked
// only. Keys that find neither action keep the list's normal handling, arrows included.
void RowListView::keyPressEvent(QKeyEvent* event) {
    const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space;
    if (open && currentIndex().isValid()) {
        const QString id = currentIndex().data(RowListModel::idRole).toString();
        if (m_clickable) {
            emit rowClicked(id);
            return;
        }
        // A row whose only action is its button presses it.
        if (!currentIndex().data(RowListModel::buttonTextRole).toString().isEmpty()) {
            emit buttonClicked(id);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

// Adds up the delegate's hints row by row, so an empty model gives height 0. The width of at least
// 200 keeps the option rectangle usable before the view has been laid out.
QSize RowListView::sizeHint() const {
    int height = 0;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, std::max(width(), 200), 0);
    for (int i = 0; i < m_model->rowCount(); ++i)
        height += m_delegate->sizeHint(option, m_model->index(i)).height();
    return {200, height};
}

QSize RowListView::minimumSizeHint() const {
    return {100, sizeHint().height()};
}

// The fixed height holds the view at its content size, and updateGeometry() tells the surrounding
// layout to ask again.
void RowListView::fitHeight() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

// The result is in viewport coordinates, as visualRect() gives them, and is empty for a row
// without button text.
QRect RowListView::buttonRect(int row) const {
    const QModelIndex index = m_model->index(row);
    const QRect rect = visualRect(index).adjusted(0, kPadding, 0, -kPadding - 1);
    return m_delegate->buttonRect(rect, index.data(RowListModel::buttonTextRole).toString(),
                                  buttonFont());
}

} // namespace vundel
