/*
 * Shows the feed as a painted list in which at most one row is current, with a header widget that
 * scrolls above the rows, a round flag at the right of rows that can be flagged, and one
 * selectable text widget laid over the current row's text. The current row and the lit flag are
 * kept as item ids and turned into row numbers when needed, so arriving rows do not move them.
 * Keys and row presses go through moveCurrent, which scrolls, places the text widget, tells the
 * screen reader and emits the change. Anything that moves rows or the scroll bar has to end in
 * placeSelectable, or the text widget stays behind.
 */
#include "screens/session/FeedView.h"

#include "screens/session/FeedModel.h"
#include "ui/ActivityRow.h"
#include "ui/PlainToolTip.h"
#include "ui/SelectableText.h"
#include "ui/Spring.h"
#include "ui/Theme.h"

#include <QAbstractItemDelegate>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <cmath>

namespace vundel {

namespace {

// Negative means absent: no model, an empty id or an item that has left the feed. Callers test for
// less than 0, so "nothing is current" needs no case of its own.
int rowOfId(const FeedModel* model, const QString& id) {
    return model && !id.isEmpty() ? model->rowOf(id) : -1;
}

/// One row, or its flag, as a screen reader sees it; found again by the item's feed id, so
/// rows arriving above do not change what it stands for.
class FeedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Takes the id and not a row number; row() looks it up anew on each call, so an item pushed
    // from row 2 to row 3 is still the same part.
    FeedPartAccessible(FeedView* view, QString id, bool flag)
        : m_view(view), m_id(std::move(id)), m_flag(flag) {}

    int row() const { return m_view ? rowOfId(m_view->model(), m_id) : -1; }

    // A flag part is also invalid while its row stays but can no longer be flagged, because
    // flagRect is then null.
    bool isValid() const override {
        const int r = row();
        return r >= 0 && (!m_flag || !m_view->flagRect(r).isNull());
    }
    // No QObject stands behind a row or a flag; the parts are known to Qt by the id they get when
    // registered in accessibleRow and accessibleFlag.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_view && m_view->window() ? m_view->window()->windowHandle() : nullptr;
    }
    // The tree has three levels: the list, its rows, and under a row its flag. A flag therefore
    // answers with the row's part, and a row with the view's own interface.
    QAccessibleInterface* parent() const override {
        if (!m_view)
            return nullptr;
        if (m_flag)
            return m_view->accessibleRow(row());
        return QAccessible::queryAccessibleInterface(m_view);
    }
    // A row has one child, its flag, or none. An item that has gone gives row() as -1, for which
    // flagRect is null, so the count falls to 0.
    int childCount() const override {
        return !m_flag && m_view && !m_view->flagRect(row()).isNull() ? 1 : 0;
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1 ? m_view->accessibleFlag(row()) : nullptr;
    }
    // Comparing pointers works because accessibleFlag hands out the same registered part for an id
    // each time.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return childCount() == 1 && child == m_view->accessibleFlag(row()) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* flag = child(0);
        return flag && flag->rect().contains(x, y) ? flag : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const int r = row();
        if (r < 0)
            return {};
        if (t == QAccessible::Name)
            return m_flag ? m_view->flagAccessibleName(r) : m_view->rowAccessibleText(r);
        if (t == QAccessible::Description && m_flag)
            return m_view->flagToolTip(r);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Rows are laid out in viewport coordinates, while accessibility wants screen coordinates;
    // only the corner needs mapping, as the size is the same in both.
    QRect rect() const override {
        const int r = row();
        if (r < 0)
            return {};
        const QRect local = m_flag ? m_view->flagRect(r) : m_view->rowRect(r);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return m_flag ? QAccessible::Button : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        if (!m_flag)
            s.selectable = true;
        const int r = row();
        if (r < 0)
            return s;
        // Focus belongs to either the row or its flag. With the flag focused, the row's part
        // reports selected but not focused, and the flag's part reports focused.
        const bool current = m_view->currentRow() == r && m_view->isFlagFocused() == m_flag;
        s.focused = current && m_view->hasFocus();
        s.selected = !m_flag && m_view->currentRow() == r;
        const QRect local = m_view->rowRect(r);
        s.offscreen = !m_view->viewport()->rect().intersects(local);
        s.invisible = !m_view->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (m_flag)
            return {pressAction(), setFocusAction()};
        return {setFocusAction(), showMenuAction()};
    }
    // The item may have left the feed since the screen reader last asked, so the row is looked up
    // first and a gone item does nothing.
    void doAction(const QString& name) override {
        const int r = row();
        if (r < 0)
            return;
        if (name == pressAction() && m_flag) {
            emit m_view->flagClicked(r);
        } else if (name == setFocusAction()) {
            // OtherFocusReason keeps focusInEvent from choosing the first row in sight; the row is
            // set explicitly next.
            m_view->setFocus(Qt::OtherFocusReason);
            m_view->setCurrentRow(r);
            if (m_flag) {
                // setCurrentRow selects the row part, never the flag. The Right key, sent through
                // keyPressEvent, then moves the focus on to the flag.
                QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QCoreApplication::sendEvent(m_view, &right);
            }
        } else if (name == showMenuAction() && !m_flag) {
            emit m_view->contextMenuRequestedFor(
                r, m_view->viewport()->mapToGlobal(m_view->rowRect(r).center()));
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction() && m_flag)
            return {QStringLiteral("Space")};
        if (name == showMenuAction() && !m_flag)
            return {QStringLiteral("Menu")};
        return {};
    }

private:
    // Registered parts are held by QAccessible, not by the view; should one outlive the view, this
    // turns null and row() answers -1.
    QPointer<FeedView> m_view;
    QString m_id;
    bool m_flag;
};

/// The feed as a list of its rows (not of its scroll bars and viewport).
class FeedAccessible : public QAccessibleWidget {
public:
    explicit FeedAccessible(FeedView* view)
        : QAccessibleWidget(view, QAccessible::List, QStringLiteral("Activity")) {}
    FeedView* view() const { return static_cast<FeedView*>(widget()); }

    int childCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    QAccessibleInterface* child(int index) const override { return view()->accessibleRow(index); }
    // Only row parts are children of the list. A flag part is a child of its row, so it gives -1
    // here.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* part = dynamic_cast<const FeedPartAccessible*>(child))
            return part->role() == QAccessible::ListItem ? part->row() : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int row = view()->rowAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? view()->accessibleRow(row) : nullptr;
    }
    // Follows the view's own idea of the current part, so what is announced as focused matches the
    // ring that paintRow draws.
    QAccessibleInterface* focusChild() const override {
        const int row = view()->currentRow();
        if (row < 0)
            return nullptr;
        return view()->isFlagFocused() ? view()->accessibleFlag(row) : view()->accessibleRow(row);
    }
};

// Qt asks installed factories by class name for each object; null for other classes lets the next
// factory answer.
QAccessibleInterface* feedAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("vundel::FeedView")) {
        if (auto* view = qobject_cast<FeedView*>(object))
            return new FeedAccessible(view);
    }
    return nullptr;
}

} // namespace

/// A row's height and its drawing (author, text, amount and time); the view adds the flag,
/// the focus ring and the selectable text.
class FeedRowDelegate : public QAbstractItemDelegate {
public:
    explicit FeedRowDelegate(FeedView* view) : QAbstractItemDelegate(view), m_view(view) {}

    // Sets the model as a second result. It is null when the index does not come from a FeedModel,
    // and then no item is returned either.
    static const FeedItem* item(const QModelIndex& index, const FeedModel** model) {
        *model = qobject_cast<const FeedModel*>(index.model());
        return *model ? (*model)->record(index) : nullptr;
    }
    /// Where the row's text and amounts go inside the row's rectangle.
    QRect contentRect(const QRect& row, const FeedModel& model, const FeedItem& it) const {
        const int pad = m_view->rowPadding();
        QRect content = row.adjusted(0, pad, 0, -pad);
        if (model.canFlag(it))
            content.setRight(content.right() - FlagIcon::kSide - FeedView::kFlagGap);
        return content;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const FeedModel* model = nullptr;
        const FeedItem* it = item(index, &model);
        if (!it)
            return {};
        const bool flag = model->canFlag(*it);
        // At least 1, so that a view narrower than the flag and its gap still measures with a
        // positive width.
        const int width =
            std::max(option.rect.width() - (flag ? FlagIcon::kSide + FeedView::kFlagGap : 0), 1);
        const int content = ActivityRow::heightFor(it->entry(), width);
        // A short row still has room for its flag. If the content were 18 high, the flag 24 and
        // the padding 6, the row would be 24 + 12 = 36 high.
        return QSize(option.rect.width(),
                     std::max(content, flag ? FlagIcon::kSide : 0) + 2 * m_view->rowPadding());
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintContent(*painter, option, index, true);
    }
    // With withText false the rest of the row is drawn and the text left out, for the row whose
    // text the selectable widget shows.
    void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, bool withText) const {
        const FeedModel* model = nullptr;
        if (const FeedItem* it = item(index, &model))
            ActivityRow::paint(painter, contentRect(option.rect, *model, *it), it->entry(),
                               model->isBlocked(*it), option.palette, withText);
    }

private:
    FeedView* m_view;
};

FeedView::FeedView(QWidget* parent)
    : PaintedRowList(parent), m_delegate(new FeedRowDelegate(this)),
      m_selectable(new SelectableText({}, TextStyle::body, Theme::Ink::primary)),
      m_slide(new SpringAnimation(viewport(), Spring::standard(), this)),
      m_flagSpring(new SpringAnimation(viewport(), Spring(0.15, 0.85), this)) {
    // A function-local static runs its initializer once however many views are made, so the
    // factory is not installed again for each.
    static const bool installed = [] {
        QAccessible::installFactory(feedAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the flag could not light up
    // under a hovering mouse.
    viewport()->setMouseTracking(true);
    setPictureIdRole(FeedModel::idRole);
    setItemDelegate(m_delegate);
    applyMargins();
    // The header and the selectable text are real child widgets that painting does not move, so
    // both are placed again at each scroll step.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeHeader();
        placeSelectable();
    });
    // What the keyboard reaches in the header (a button) comes into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_header && m_header->isAncestorOf(now))
            ensureHeaderPartVisible(now);
    });

    m_selectable->setParent(viewport());
    m_selectable->setFont(ActivityRow::textFont());
    // Its menu is the row's: the right button over the text still offers copy and report.
    m_selectable->setContextMenuPolicy(Qt::NoContextMenu);
    // The keyboard stays with the rows; a selection made in the text is copied from here.
    m_selectable->setFocusProxy(this);
    m_selectable->hide();

    m_slide->setPrecision(0.5);
    m_slide->setValue(0);
    // The spring runs in fractions of a pixel while rows shift by whole ones. The text widget
    // follows at each step, or it would part from its row during the slide.
    connect(m_slide, &SpringAnimation::valueChanged, this, [this] {
        setRowShift(int(std::lround(m_slide->value())));
        placeSelectable();
    });
    m_flagSpring->setPrecision(0.01);
    m_flagSpring->setValue(0);
    connect(m_flagSpring, &SpringAnimation::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    // The id has to survive the fade-out, since flagLight gives light only to the row with this
    // id. It is dropped once the spring rests at 0; at rest on 1 the flag is still lit and keeps
    // it.
    connect(m_flagSpring, &SpringAnimation::settled, this, [this] {
        if (m_flagSpring->value() <= 0)
            m_flagId.clear();
    });
}

FeedView::~FeedView() {
    // Passing true drops each registered part without looking its id up in the model.
    forgetAccessible(true);
}

void FeedView::setModel(FeedModel* model) {
    // Stored before the base call, so whatever runs during that call already reads the new model.
    m_model = model;
    PaintedRowList::setModel(model);
}

void FeedView::setPadding(const QMargins& padding) {
    m_padding = padding;
    applyMargins();
}

void FeedView::setRowPadding(int padding) {
    m_rowPadding = padding;
    relayoutAll();
}

// A shown header's height replaces the top padding and is not added to it: with a padding of 12
// and a header of 80, the rows begin at 80, not 92.
void FeedView::applyMargins() {
    const bool header = m_header && !m_header->isHidden();
    setMargins(QMargins(m_padding.left(), header ? m_headerHeight : m_padding.top(),
                        m_padding.right(), m_padding.bottom()));
}

// The header becomes a child of the viewport, so it is clipped to it and owned by it. The event
// filter reports later changes of its height or visibility.
void FeedView::setHeader(QWidget* header) {
    if (m_header)
        m_header->removeEventFilter(this);
    m_header = header;
    if (m_header) {
        m_header->setParent(viewport());
        m_header->installEventFilter(this);
        m_header->show();
        // Keeps the text widget above a header that was added after it.
        m_selectable->raise();
    }
    placeHeader();
    // placeHeader sets the margins only when the height changes. A first header of height 0
    // changes no height, yet it switches the top margin from the padding to the header, so the
    // margins are set here in any case.
    applyMargins();
    viewport()->update();
}

// Finds the header's height for the current width and moves it up by the scroll value, so it
// scrolls like a row. Without a header, or with a hidden one, the height is 0 and the top margin
// returns to the padding.
void FeedView::placeHeader() {
    int height = 0;
    if (m_header && !m_header->isHidden()) {
        const int width = viewport()->width();
        height = m_header->hasHeightForWidth() ? m_header->heightForWidth(width)
                                               : m_header->sizeHint().height();
        height = std::max(height, m_header->minimumSizeHint().height());
        m_header->setGeometry(0, -verticalScrollBar()->value(), width, height);
        // Its layout may hold it taller than asked.
        height = m_header->height();
    }
    if (height != m_headerHeight) {
        // Stored before the margins are set: if the new margins lead back here through laidOut,
        // the height already matches and the recursion ends.
        m_headerHeight = height;
        applyMargins();
        placeSelectable();
        viewport()->update();
    }
}

void FeedView::laidOut() {
    // Hover and press are kept as row numbers, which a new layout may have given to other items,
    // so they are dropped. The current row and the lit flag are ids and are only checked again.
    m_hoverFlag = m_pressedFlag = -1;
    forgetGoneRows();
    placeHeader();
    syncFlagLight();
    placeSelectable();
}

// The slide starts where the old rows stood and runs to 0. At rest, a new row 60 high starts the
// shift at -60; if another comes while the shift is -20, it continues from -80 with the same
// velocity. The start is capped at one viewport height, so a large batch does not send rows flying
// in from far away.
void FeedView::rowsArrived(int first, int, int height) {
    // At the top new rows push the others down on a spring (further down, the list kept the
    // place being read).
    if (first == 0 && verticalScrollBar()->value() == 0)
        m_slide->animate(std::max(m_slide->value() - height, -double(viewport()->height())),
                         m_slide->velocity(), 0);
    // A press under way is given up too: the release then finds no pressed flag and emits no
    // click, instead of clicking the item that moved into that row.
    m_hoverFlag = m_pressedFlag = -1;
    syncFlagLight();
    placeSelectable();
}

void FeedView::rowsGone() {
    m_hoverFlag = m_pressedFlag = -1;
    forgetGoneRows();
    syncFlagLight();
    placeSelectable();
}

void FeedView::rowsUpdated(int, int) {
    // An update can take the flag from an item, for example when it may no longer be flagged; the
    // focus then falls back to the row itself.
    if (m_flagFocus && flagRect(currentRow()).isNull())
        m_flagFocus = false;
    syncFlagLight();
    placeSelectable();
}

// The current id is cleared once its item is gone, so the item would not become current by itself
// if it came back later.
void FeedView::forgetGoneRows() {
    if (currentRow() < 0) {
        m_currentId.clear();
        m_flagFocus = false;
    }
    forgetAccessible(false);
}

// The one test for whether a row has a flag: a null rectangle stands for no model, a row out of
// range or an item that cannot be flagged. A null rectangle contains no point, so callers may pass
// -1 from rowAt and test a position directly.
QRect FeedView::flagRect(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount() || !m_model->canFlag(m_model->at(row)))
        return {};
    const QRect r = rowRect(row);
    // QRect::right() is the last pixel inside, hence the + 1: in a row covering x 0 to 399, a flag
    // 20 wide covers 380 to 399.
    return QRect(r.right() - FlagIcon::kSide + 1, r.top() + m_rowPadding, FlagIcon::kSide,
                 FlagIcon::kSide);
}

QString FeedView::flagToolTip(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {};
    // Without a message to report, the flag acts on the author, and the wording changes to match.
    const FeedItem& it = m_model->at(row);
    if (!it.reportTarget())
        return QStringLiteral("Block ") + it.author();
    return QStringLiteral("Report this message");
}

QString FeedView::flagAccessibleName(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {};
    return QStringLiteral("Report ") + m_model->at(row).author();
}

// Read out as one phrase in the order author, "Blocked", text, amount, time, leaving out the parts
// the item lacks.
QString FeedView::rowAccessibleText(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {};
    const FeedItem& it = m_model->at(row);
    QStringList parts{it.author()};
    if (m_model->isBlocked(it))
        parts << QStringLiteral("Blocked");
    if (it.hasText())
        parts << *it.text();
    if (it.isGift())
        parts << ActivityRow::amountText(it.entry());
    parts << ActivityRow::timeText(it.entry());
    return parts.join(QStringLiteral(", "));
}

// Worked out from the id on each call, so it can change between calls as rows come and go; -1 when
// nothing is current.
int FeedView::currentRow() const {
    return rowOfId(m_model, m_currentId);
}

void FeedView::setCurrentRow(int row) {
    moveCurrent(row, false);
}

// A row out of range clears the current row, and asking for the flag of a row without one selects
// the row. When nothing changes it returns early, with no repaint, announcement or signal.
void FeedView::moveCurrent(int row, bool flag) {
    if (!m_model || row < 0 || row >= m_model->rowCount()) {
        if (m_currentId.isEmpty())
            return;
        m_currentId.clear();
        m_flagFocus = false;
    } else {
        const QString id = m_model->at(row).id();
        flag = flag && !flagRect(row).isNull();
        if (id == m_currentId && flag == m_flagFocus)
            return;
        m_currentId = id;
        m_flagFocus = flag;
        // Scrolling comes before placeSelectable, which reads the row's position in the viewport.
        // The signal goes out last, when id, focus and text widget agree.
        ensureRowVisible(row);
    }
    placeSelectable();
    viewport()->update();
    notifyFocus();
    emit currentRowChanged(currentRow());
}

// One spring serves the whole feed, so only the row with m_flagId has light; all others are at 0.
qreal FeedView::flagLight(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount() || m_flagId.isEmpty())
        return 0;
    return m_model->at(row).id() == m_flagId ? m_flagSpring->value() : 0;
}

// Decides which flag should be lit and steers the spring there. It may be called at any time: a
// spring already heading for the right target is left alone.
void FeedView::syncFlagLight() {
    if (!m_model)
        return;
    // Lit: the row whose report sheet is open, else the one being pressed.
    QString lit;
    if (m_model->reporting() && rowOfId(m_model, *m_model->reporting()) >= 0)
        lit = *m_model->reporting();
    else if (m_pressedFlag >= 0 && m_pressedFlag < m_model->rowCount())
        lit = m_model->at(m_pressedFlag).id();
    if (!lit.isEmpty()) {
        if (lit != m_flagId) {
            m_flagId = lit;
            // Another item begins dark instead of taking over the light of the previous one. The
            // same item lit again during its fade goes on from where it is.
            m_flagSpring->setValue(0);
        }
        if (m_flagSpring->target() != 1)
            m_flagSpring->animateTo(1);
    } else if (!m_flagId.isEmpty() && m_flagSpring->target() != 0) {
        m_flagSpring->animateTo(0);
        // A spring with no way left to go may not run, and then no settled signal is there to
        // clear the id.
        if (!m_flagSpring->isRunning())
            m_flagId.clear();
    }
}

// Scrolls by as little as brings the row in, plus the row padding, and not at all if the row is in
// sight.
void FeedView::ensureRowVisible(int row) {
    const QRect r = rowRect(row);
    if (r.isNull())
        return;
    if (fitsContent()) {
        // The page scrolls, not the view.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                if (area->widget()) {
                    // ensureVisible takes a point and margins, so the row's centre with half its
                    // height around it stands for the whole row. A row 60 high with a padding of 8
                    // asks for 38 above and below the centre.
                    const QPoint c = viewport()->mapTo(area->widget(), r.center());
                    area->ensureVisible(c.x(), c.y(), 0, r.height() / 2 + m_rowPadding);
                }
                break;
            }
        }
        return;
    }
    // The rectangle is relative to the viewport, so what sticks out is the distance to scroll. In
    // a viewport 400 high, a row with its bottom at 439 and a padding of 8 scrolls by 439 - 400 +
    // 8 = 47.
    QScrollBar* bar = verticalScrollBar();
    if (r.top() < 0)
        bar->setValue(bar->value() + r.top() - m_rowPadding);
    else if (r.bottom() > viewport()->height())
        bar->setValue(bar->value() + r.bottom() - viewport()->height() + m_rowPadding);
}

// The part has to lie inside the viewport's widget tree for mapTo; the focusChanged handler makes
// sure by accepting only descendants of the header. When the view fits its content it has nothing
// of its own to scroll.
void FeedView::ensureHeaderPartVisible(QWidget* part) {
    if (fitsContent())
        return;
    const QRect r(part->mapTo(viewport(), QPoint(0, 0)), part->size());
    QScrollBar* bar = verticalScrollBar();
    if (r.top() < 0)
        bar->setValue(bar->value() + r.top() - m_rowPadding);
    else if (r.bottom() > viewport()->height())
        bar->setValue(bar->value() + r.bottom() - viewport()->height() + m_rowPadding);
}

// Moves the single text widget onto the current row's text, or hides it when no row is current or
// the row has no text. Each change of visibility repaints the viewport, because paintRow looks at
// it to decide who draws the text.
void FeedView::placeSelectable() {
    const int row = currentRow();
    if (!m_model || row < 0 || !m_model->at(row).hasText()) {
        if (!m_selectable->isHidden()) {
            m_selectable->hide();
            viewport()->update();
        }
        return;
    }
    const FeedItem& it = m_model->at(row);
    const QRect content = m_delegate->contentRect(rowRect(row), *m_model, it);
    const QRect text = ActivityRow::textRect(content, it.entry());
    // Text of a blocked fan is dimmed.
    m_selectable->setInk(m_model->isBlocked(it) ? Theme::Ink::secondary : Theme::Ink::primary);
    m_selectable->setText(*it.text());
    if (m_selectable->geometry() != text)
        m_selectable->setGeometry(text);
    if (m_selectable->isHidden()) {
        m_selectable->show();
        viewport()->update();
    }
}

// Layers from back to front: the focus tint and ring, the row's content, then the flag with its
// own ring. Only one of the two rings shows, depending on m_flagFocus.
void FeedView::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) {
    const QPalette pal = palette();
    const int r = index.row();
    const FeedItem& it = m_model->at(r);
    const bool flag = m_model->canFlag(it);
    const bool current = !m_currentId.isEmpty() && it.id() == m_currentId;
    const bool focused = current && hasFocus();
    const QRect row = option.rect;
    if (focused && !m_flagFocus) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Theme::accentColor(pal);
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Theme::withOpacity(accent, 0.06));
        painter.drawRoundedRect(QRectF(row).adjusted(-6, 1, 6, -1), 8, 8);
        painter.restore();
    }
    if (current && !m_selectable->isHidden()) {
        // The text is the selectable copy's to draw.
        m_delegate->paintContent(painter, option, index, false);
    } else {
        PaintedRowList::paintRow(painter, option, index);
    }
    if (flag) {
        // The same square as flagRect, computed here from the rectangle being painted. Keep the
        // two alike, or the flag would be drawn beside the place that takes the click.
        const QRect square(row.right() - FlagIcon::kSide + 1, row.top() + m_rowPadding,
                           FlagIcon::kSide, FlagIcon::kSide);
        FlagIcon::paint(painter, square, flagLight(r), m_hoverFlag == r, pal);
        if (focused && m_flagFocus) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Theme::accentColor(pal), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(square).adjusted(-2, -2, 2, 2));
            painter.restore();
        }
    }
}

void FeedView::resizeEvent(QResizeEvent* event) {
    PaintedRowList::resizeEvent(event);
    // A new width can wrap the header differently and so change its height, which moves the rows
    // and the text widget.
    placeHeader();
    placeSelectable();
}

bool FeedView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The placing is queued so that the header is not resized in the middle of handling its own
    // event. A resize counts only if the height differs from the stored one; otherwise the
    // header's own placement would keep calling for another.
    if (watched == m_header &&
        (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Hide ||
         (type == QEvent::Resize && m_header->height() != m_headerHeight))) {
        // The header's contents changed (fans blocked or unblocked): it and the rows move.
        QMetaObject::invokeMethod(this, &FeedView::placeHeader, Qt::QueuedConnection);
    }
    return PaintedRowList::eventFilter(watched, event);
}

void FeedView::setHoverFlag(int row) {
    // Moves come in quick succession; repainting only when the hovered flag changes keeps them
    // cheap.
    if (m_hoverFlag == row)
        return;
    m_hoverFlag = row;
    viewport()->update();
}

void FeedView::mouseMoveEvent(QMouseEvent* event) {
    // The press landed on the feed's viewport, so Qt sends the rest of the drag here as well. Each
    // move is passed on in the text widget's coordinates to extend the selection.
    if (m_forwarding) {
        QMouseEvent moved(
            event->type(),
            m_selectable->viewport()->mapFrom(viewport(), event->position().toPoint()),
            event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(m_selectable->viewport(), &moved);
        return;
    }
    const int row = rowAt(event->position().toPoint());
    setHoverFlag(flagRect(row).contains(event->position().toPoint()) ? row : -1);
    PaintedRowList::mouseMoveEvent(event);
}

// Pressing a flag only arms it; the click is emitted on release. A press elsewhere on a row makes
// that row current, with the right button too, so the menu opens on the row it belongs to.
void FeedView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    if (event->button() == Qt::LeftButton && flagRect(row).contains(pos)) {
        m_pressedFlag = row;
        setFocus(Qt::MouseFocusReason);
        moveCurrent(row, true);
        syncFlagLight();
        viewport()->update();
        event->accept();
        return;
    }
    if (row >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        setFocus(Qt::MouseFocusReason);
        // Has to come before the test below: it is what puts the selectable text over the row just
        // pressed.
        moveCurrent(row, false);
        // A press on the text starts a selection in the selectable copy now over it.
        if (event->button() == Qt::LeftButton && !m_selectable->isHidden() &&
            m_selectable->geometry().contains(pos)) {
            QMouseEvent press(event->type(), m_selectable->viewport()->mapFrom(viewport(), pos),
                              event->globalPosition(), event->button(), event->buttons(),
                              event->modifiers());
            QCoreApplication::sendEvent(m_selectable->viewport(), &press);
            m_forwarding = true;
        }
        event->accept();
        return;
    }
    PaintedRowList::mousePressEvent(event);
}

void FeedView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_forwarding) {
        // Ends the forwarding before the release is delivered, so moves after it count as hovering
        // again.
        m_forwarding = false;
        QMouseEvent release(
            event->type(),
            m_selectable->viewport()->mapFrom(viewport(), event->position().toPoint()),
            event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(m_selectable->viewport(), &release);
        return;
    }
    if (event->button() == Qt::LeftButton && m_pressedFlag >= 0) {
        // The pressed row is cleared first, so syncFlagLight sees no press and lets the flag fade,
        // and a handler of flagClicked finds no press pending. Letting go outside the flag cancels
        // the click.
        const int row = std::exchange(m_pressedFlag, -1);
        syncFlagLight();
        viewport()->update();
        if (flagRect(row).contains(event->position().toPoint()))
            emit flagClicked(row);
        event->accept();
        return;
    }
    PaintedRowList::mouseReleaseEvent(event);
}

void FeedView::keyPressEvent(QKeyEvent* event) {
    const int rows = m_model ? m_model->rowCount() : 0;
    const int row = currentRow();
    // Copies the selected part if there is one, else the row's whole text. The key counts as
    // handled even with nothing to copy, so it does not travel on to a parent.
    if (event->matches(QKeySequence::Copy)) {
        if (row >= 0 && m_model->at(row).hasText()) {
            const QString selected =
                m_selectable->isHidden() ? QString() : m_selectable->selectedText();
            emit copyRequested(row, selected.isEmpty() ? *m_model->at(row).text() : selected);
        }
        event->accept();
        return;
    }
    // Adds up row heights until a viewport's height is passed or the list ends. With rows of 100
    // in a viewport of 300, Page Down from row 2 takes three steps and stops at row 5.
    auto pageRows = [&](int from, int direction) {
        // The row a viewport's height away.
        int travelled = 0, r = from;
        while (r + direction >= 0 && r + direction < rows && travelled < viewport()->height()) {
            travelled += rowHeight(r);
            r += direction;
        }
        return r;
    };
    switch (event->key()) {
    case Qt::Key_Down:
        // Up and Down keep to the flag column while the rows reached have flags; a row without one
        // takes the focus itself. With no current row both start at row 0, which in an empty feed
        // is out of range and leaves nothing current.
        moveCurrent(row < 0 ? 0 : std::min(row + 1, rows - 1), m_flagFocus);
        break;
    case Qt::Key_Up:
        moveCurrent(row < 0 ? 0 : std::max(row - 1, 0), m_flagFocus);
        break;
    case Qt::Key_Home:
        moveCurrent(0, false);
        break;
    case Qt::Key_End:
        moveCurrent(rows - 1, false);
        break;
    case Qt::Key_PageDown:
        moveCurrent(pageRows(std::max(row, 0), 1), false);
        break;
    case Qt::Key_PageUp:
        moveCurrent(pageRows(std::max(row, 0), -1), false);
        break;
    case Qt::Key_Right:
        moveCurrent(std::max(row, 0), true);
        break;
    case Qt::Key_Left:
        moveCurrent(std::max(row, 0), false);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys act only on a focused flag. On the row itself the event is ignored, so a
        // parent can still use it.
        if (row >= 0 && m_flagFocus && !flagRect(row).isNull()) {
            emit flagClicked(row);
            break;
        }
        event->ignore();
        return;
    default:
        PaintedRowList::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FeedView::focusInEvent(QFocusEvent* event) {
    PaintedRowList::focusInEvent(event);
    // Tabbing in lands on the first row in sight, without scrolling; a window coming to the
    // front moves nothing.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason ||
                            event->reason() == Qt::BacktabFocusReason ||
                            event->reason() == Qt::ShortcutFocusReason;
    if (byKeyboard && currentRow() < 0 && m_model && m_model->rowCount() > 0) {
        // Takes the first row whose bottom is not above the viewport. With rows of 60 scrolled by
        // 150 and no header, rows 0 and 1 end at -91 and -31, so row 2, from -30 to 29, is chosen.
        int first = 0;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const QRect rect = rowRect(r);
            if (rect.bottom() >= 0) {
                first = rect.top() < viewport()->height() ? r : 0;
                break;
            }
        }
        // Set directly and not through moveCurrent, which would scroll a partly hidden row fully
        // into sight.
        m_currentId = m_model->at(first).id();
        m_flagFocus = false;
        placeSelectable();
        emit currentRowChanged(first);
    }
    notifyFocus();
    viewport()->update();
}

void FeedView::focusOutEvent(QFocusEvent* event) {
    PaintedRowList::focusOutEvent(event);
    // The focus ring is drawn only while the view has focus, so it has to be painted away.
    viewport()->update();
}

// Announces the focused row or flag instead of the list as a whole, and only while an
// accessibility client is active and the view has the keyboard.
void FeedView::notifyFocus() {
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    if (QAccessibleInterface* part = m_flagFocus ? accessibleFlag(row) : accessibleRow(row)) {
        QAccessibleEvent focus(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Parts are made when first asked for and kept by item id, so a screen reader gets the same one
// while the item stays in the feed. Registering hands the part to QAccessible; it is deleted
// through its id in forgetAccessible.
QAccessibleInterface* FeedView::accessibleRow(int row) {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return nullptr;
    const QString id = m_model->at(row).id();
    if (const auto found = m_accessibleRows.constFind(id); found != m_accessibleRows.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* part = new FeedPartAccessible(this, id, false);
    m_accessibleRows.insert(id, QAccessible::registerAccessibleInterface(part));
    return part;
}

QAccessibleInterface* FeedView::accessibleFlag(int row) {
    // Covers a missing model and a bad row as well. An item that loses its flag gives null here,
    // but its registered part is kept and used again if the flag returns.
    if (flagRect(row).isNull())
        return nullptr;
    const QString id = m_model->at(row).id();
    if (const auto found = m_accessibleFlags.constFind(id); found != m_accessibleFlags.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* part = new FeedPartAccessible(this, id, true);
    m_accessibleFlags.insert(id, QAccessible::registerAccessibleInterface(part));
    return part;
}

void FeedView::forgetAccessible(bool all) {
    // Rows that left the feed take their accessible parts with them.
    for (QHash<QString, QAccessible::Id>* parts : {&m_accessibleRows, &m_accessibleFlags}) {
        for (auto it = parts->begin(); it != parts->end();) {
            // Parts go only when their item has left the model, or all at once. erase returns the
            // next entry, so the iterator moves forward by hand only when nothing was removed.
            if (all || rowOfId(m_model, it.key()) < 0) {
                QAccessible::deleteAccessibleInterface(it.value());
                it = parts->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void FeedView::leaveEvent(QEvent* event) {
    setHoverFlag(-1);
    PaintedRowList::leaveEvent(event);
}

void FeedView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key concerns the current row wherever the mouse is, so the menu is placed at that
    // row's centre; with no current row there is no menu.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int row = currentRow();
        if (row >= 0)
            emit contextMenuRequestedFor(row, viewport()->mapToGlobal(rowRect(row).center()));
        return;
    }
    const int row = rowAt(viewport()->mapFrom(this, event->pos()));
    if (row >= 0)
        emit contextMenuRequestedFor(row, event->globalPos());
}

bool FeedView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Only the flag has a tooltip. Its rectangle is passed along, so the tip goes away when
        // the mouse leaves the flag, and returning true keeps the event from the base class.
        const int row = rowAt(help->pos());
        if (flagRect(row).contains(help->pos()))
            QToolTip::showText(help->globalPos(), plainToolTip(flagToolTip(row)), viewport(),
                               flagRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    // The mouse is tracked on the viewport, so leaving it has to put out the hovered flag as well.
    if (event->type() == QEvent::Leave)
        setHoverFlag(-1);
    return PaintedRowList::viewportEvent(event);
}

} // namespace vundel
