/*
 * Shows session entries as a list and turns clicks, the menu and hovering into actions. The
 * delegate reads each entry from the model and leaves the drawing of sessions to RecentSessionRow,
 * while a separate layer under the list draws the hover highlight from the view's hovered row.
 * Opening emits openRequested at once; going live again first passes through askReuse(), and
 * reuseConfirmed follows only from its confirmation. The reuse flags are set from outside and
 * affect painting, clicks and the menu alike.
 */
#include "screens/money/SessionListView.h"

#include "screens/common/ReuseConfirmation.h"
#include "screens/money/RecentSessionRow.h"
#include "screens/money/ThumbnailCache.h"
#include "ui/Confirmation.h"
#include "ui/PlainToolTip.h"
#include "ui/RowDelegate.h"
#include "ui/Theme.h"
#include "ui/Underlay.h"

#include <QHelpEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

namespace vundel {

namespace {

// Space above a heading that is not the first, and space below each heading. Painting and
// rowHeight() must use the same values or the text is cut off or shifted.
constexpr int kHeadingGap = 24;
constexpr int kHeadingBelow = 4;

// The hover wash is the highlight under the list, so the rows draw none.
class SessionRowDelegate : public RowDelegate {
public:
    explicit SessionRowDelegate(SessionListView* view)
        : RowDelegate({.wash = Wash::none, .hovered = 0, .selected = 0, .followsWidth = false},
                      view),
          m_view(view) {}

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override {
        const auto e = index.data(SessionListModel::entryRole).value<SessionListEntry>();
        if (e.kind == SessionListEntry::Kind::heading) {
            painter->save();
            painter->setFont(Theme::font(TextStyle::subheadline, QFont::Medium));
            painter->setPen(Theme::secondaryColor(option.palette));
            // Undoes what rowHeight() added. With text 20 high, a later heading's row is 48 high,
            // and taking 24 off the top and 4 off the bottom leaves 20; the first heading's row is
            // just 24.
            const QRect text =
                option.rect.adjusted(0, e.firstHeading ? 0 : kHeadingGap, 0, -kHeadingBelow);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, e.heading);
            painter->restore();
            return;
        }
        RecentSessionRow::Look look;
        look.offersReuse = RecentSessionRow::offersReuse(e.session, m_view->reuseGiven());
        look.canReuse = m_view->canReuse();
        look.divider = e.divider;
        // Whatever the cache gives now is drawn, and a null image becomes the initial. The loaded
        // signal repaints the viewport later.
        look.thumbnail =
            m_view->thumbnails()->image(RecentSessionRow::thumbnailUrl(e.session, e.venue));
        RecentSessionRow::paint(*painter, option.rect, option.palette, e.session, e.venue,
                                e.underVenue, look);
    }

    int rowHeight(const QModelIndex& index) const override {
        const auto e = index.data(SessionListModel::entryRole).value<SessionListEntry>();
        if (e.kind == SessionListEntry::Kind::heading) {
            const int text =
                QFontMetrics(Theme::font(TextStyle::subheadline, QFont::Medium)).height();
            return text + kHeadingBelow + (e.firstHeading ? 0 : kHeadingGap);
        }
        return RecentSessionRow::kMinimumHeight;
    }

    void fillMenu(QMenu* menu, const QModelIndex& index) const override {
        m_view->fillMenu(menu, index.row());
    }

private:
    SessionListView* m_view;
};

} // namespace

/// The hover highlight: it overhangs the row on either side, beyond the list's own edges,
/// so it is drawn under the list rather than by the row.
class SessionRowHighlight : public Underlay {
public:
    explicit SessionRowHighlight(SessionListView* list)
        : Underlay(list, QMargins(RecentSessionRow::kHighlightOverhang, 0,
                                  RecentSessionRow::kHighlightOverhang, 0)),
          m_list(list) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_list)
            return;
        // Asked anew at each paint, so the layer keeps no row of its own. A null rectangle means
        // that nothing is highlighted.
        const QRect row = m_list->highlightedRowRect();
        if (row.isNull())
            return;
        QPainter p(this);
        // The row's rectangle is relative to the list, so it is shifted by the list's place in
        // this layer before it is widened.
        RecentSessionRow::paintHighlight(
            p, RecentSessionRow::highlightRect(row.translated(ownerRect().topLeft())),
            m_list->palette());
    }

private:
    QPointer<SessionListView> m_list;
};

SessionListView::SessionListView(QNetworkAccessManager* network, QWidget* parent)
    : FullHeightListView(parent), m_model(new SessionListModel(this)),
      m_thumbnails(new ThumbnailCache(network, 80, this)) {
    setAccessibleName(QStringLiteral("Sessions"));
    (new SessionRowDelegate(this))->attach(this);
    setModel(m_model);
    setAttribute(Qt::WA_Hover);
    m_highlight = new SessionRowHighlight(this);
    // Rows that come or go move the hovered one.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] { setHoveredRow(-1); });
    // A reset makes the old row number meaningless, so the highlight goes until the next hover
    // event.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setHoveredRow(-1); });
    // One picture may belong to several rows, such as sessions at the same venue, so the whole
    // viewport is repainted.
    connect(m_thumbnails, &ThumbnailCache::loaded, viewport(), qOverload<>(&QWidget::update));
}

void SessionListView::setReuseGiven(bool given) {
    if (m_reuseGiven == given)
        return;
    m_reuseGiven = given;
    viewport()->update();
}

void SessionListView::setCanReuse(bool can) {
    if (m_canReuse == can)
        return;
    m_canReuse = can;
    viewport()->update();
}

const SessionListEntry* SessionListView::entryAt(int row) const {
    return m_model->record(row);
}

// In viewport coordinates, like mouse positions; highlightedRowRect() converts to the list's own.
QRect SessionListView::rowRect(int row) const {
    return visualRect(m_model->index(row));
}

void SessionListView::clickRow(int row) {
    const SessionListEntry* e = entryAt(row);
    if (e && e->kind == SessionListEntry::Kind::session)
        emit openRequested(e->session);
}

// Repeats the conditions under which the button is offered and enabled, so a call from anywhere
// else cannot ask for a row that does not allow it.
void SessionListView::clickReuse(int row) {
    const SessionListEntry* e = entryAt(row);
    if (!e || e->kind != SessionListEntry::Kind::session ||
        !RecentSessionRow::offersReuse(e->session, m_reuseGiven) || !m_canReuse)
        return;
    askReuse(*e);
}

// The menu deletes itself when it closes, so a caller must not keep the pointer beyond that.
QMenu* SessionListView::menuFor(int row) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu, row);
    return menu;
}

void SessionListView::fillMenu(QMenu* menu, int row) {
    const SessionListEntry* e = entryAt(row);
    if (!e || e->kind != SessionListEntry::Kind::session)
        return;
    // The actions hold copies because the list can be refilled while the menu is open, which would
    // leave the entry pointer dangling.
    const Session session = e->session;
    menu->addAction(QStringLiteral("Open"), this, [this, session] { emit openRequested(session); });
    if (RecentSessionRow::offersReuse(session, m_reuseGiven)) {
        const SessionListEntry entry = *e;
        QAction* again = menu->addAction(QStringLiteral("Go live again"), this,
                                         [this, entry] { askReuse(entry); });
        again->setEnabled(m_canReuse);
    }
}

void SessionListView::askReuse(const SessionListEntry& entry) {
    // One confirmation at a time: a further request while the box is open is dropped.
    if (m_confirm)
        return;
    const QString title =
        reuseConfirmationTitle(RecentSessionRow::placeName(entry.session, entry.venue));
    // Copied for the callback, which runs after entry may be gone.
    const Session session = entry.session;
    m_confirm = Confirmation::ask(this,
                                  {.title = title,
                                   .message = reuseConfirmationMessage(entry.session),
                                   .action = QStringLiteral("Go live"),
                                   .keep = QStringLiteral("Cancel"),
                                   .irreversible = false},
                                  [this, session] { emit reuseConfirmed(session); })
                    .box;
}

void SessionListView::mousePressEvent(QMouseEvent* event) {
    // A persistent index follows its row when others are inserted or removed. If row 2 is pressed
    // and a row arrives above it, the index becomes 3, and a release at the same place hits row 2
    // and opens nothing. Presses with other buttons clear it.
    m_pressed = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->pos()))
                                                  : QPersistentModelIndex();
    QListView::mousePressEvent(event);
}

void SessionListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // A click counts only when press and release hit the same row with the left button.
    if (event->button() != Qt::LeftButton || !index.isValid() || index != m_pressed)
        return;
    // Cleared before anything is emitted, so that one press leads to one action at most.
    m_pressed = QPersistentModelIndex();
    const SessionListEntry* e = entryAt(index.row());
    if (!e || e->kind != SessionListEntry::Kind::session)
        return;
    // The button is tested before the row. While reuse is offered but not possible, a click on it
    // ends in clickReuse() without effect and does not open the session.
    if (RecentSessionRow::offersReuse(e->session, m_reuseGiven) &&
        RecentSessionRow::reuseButtonRect(visualRect(index)).contains(event->pos())) {
        clickReuse(index.row());
        return;
    }
    clickRow(index.row());
}

// Qt sends press, release, double click, release. The first release has cleared m_pressed and this
// handler does not set it again, so the second release matches no row.
void SessionListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is a second click, not a way to open twice.
    event->accept();
}

SessionListView::~SessionListView() {
    delete m_highlight;
}

QWidget* SessionListView::highlightLayer() const {
    return m_highlight;
}

// Headings are never highlighted, and a row number without an entry gives a null rectangle as
// well.
QRect SessionListView::highlightedRowRect() const {
    if (m_hovered < 0)
        return {};
    const SessionListEntry* e = entryAt(m_hovered);
    if (!e || e->kind != SessionListEntry::Kind::session)
        return {};
    return rowRect(m_hovered).translated(viewport()->pos());
}

// Hover moves arrive in great number, so the layer is repainted only when the row changes.
void SessionListView::setHoveredRow(int row) {
    if (m_hovered == row)
        return;
    m_hovered = row;
    if (m_highlight)
        m_highlight->update();
}

bool SessionListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const QModelIndex index = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        // Empty space below the last row counts as no row.
        setHoveredRow(index.isValid() ? index.row() : -1);
        break;
    }
    // Hiding is included because the pointer may not leave in the usual way when the list
    // disappears under it.
    case QEvent::HoverLeave:
    case QEvent::Leave:
    case QEvent::Hide:
        setHoveredRow(-1);
        break;
    default:
        break;
    }
    // Only the reuse button has a tooltip; anywhere else in the viewport one still showing is
    // hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const SessionListEntry* e = index.isValid() ? entryAt(index.row()) : nullptr;
        if (e && e->kind == SessionListEntry::Kind::session &&
            RecentSessionRow::offersReuse(e->session, m_reuseGiven) &&
            RecentSessionRow::reuseButtonRect(visualRect(index)).contains(help->pos()))
            QToolTip::showText(help->globalPos(),
                               plainToolTip(RecentSessionRow::reuseHelp(e->session, e->venue)),
                               viewport());
        else
            QToolTip::hideText();
        // Handled here in both cases, so the base class does not show a tooltip of its own. Hover
        // events do go on to it below.
        return true;
    }
    return FullHeightListView::viewportEvent(event);
}

} // namespace vundel
