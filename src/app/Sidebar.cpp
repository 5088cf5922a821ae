/*
 * Lists the app's places and keeps the selected row equal to the router's section. The rows are
 * derived from the performer's profile, the live session and the router, then stored in m_rows and
 * mirrored one to one in the item model, so one row number is valid in both. A user's pick travels
 * from the selection model to the router, and the router's change signal leads back to the
 * selection. m_syncing is up while this class alters the model or the selection itself, so that
 * such changes are not taken for a user's pick.
 */
#include "app/Sidebar.h"

#include "api/AuthModel.h"
#include "app/ProfileFooter.h"
#include "live/LiveStore.h"
#include "ui/PulseAnimation.h"
#include "ui/RowDelegate.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vundel {

namespace {

enum Roles {
    SymbolRole = Qt::UserRole + 1,
    CaptionRole,
    HeaderRole,
    InkRole,
    PulseRole,
    RowRole,
};

// Stored in the model as an int. A row without InkRole would read as 0, which is `normal`, so that
// value has to stay first.
enum class RowInk { normal, accent, yellow, secondary };

/// Where a row's symbol sits in the row's inset rectangle, for painting it and for
/// repainting it alone.
QRectF symbolRect(const QRect& r) {
    const int s = Theme::symbolSize(TextStyle::body);
    // Dividing by 2.0 keeps half pixels for odd sizes. For a row from y 1 to 30, center().y() is
    // 15, so a symbol of 16 starts at 7 and one of 17 at 6.5.
    return QRectF(r.left() + 10, r.center().y() - s / 2.0, s, s);
}

// Paints group headers entirely by itself and leaves other rows to the base class, supplying their
// content in paintRow and their height in rowHeight. The pulse is borrowed from the sidebar, not
// owned.
class SidebarDelegate : public RowDelegate {
public:
    SidebarDelegate(PulseAnimation* pulse, QObject* parent) : RowDelegate(parent), m_pulse(pulse) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.data(HeaderRole).toBool()) {
            RowDelegate::paint(p, option, index);
            return;
        }
        // A group header is never hovered or selected: no plate.
        p->save();
        p->setFont(Theme::font(TextStyle::caption, QFont::DemiBold));
        p->setPen(Theme::secondaryColor(option.palette));
        // The uneven margins push the text down: of a header's 30 pixels, 9 are left free above
        // and 1 below, which sets the group apart from the rows before it.
        p->drawText(option.rect.adjusted(kInset + 8, 9, -kInset, -1),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        p->restore();
    }

protected:
    int rowHeight(const QModelIndex& index) const override {
        if (index.data(HeaderRole).toBool())
            return 30;
        // The taller row makes room for a second line. Only the live row can have a caption, and
        // an empty session title keeps it at 32.
        return index.data(CaptionRole).toString().isEmpty() ? 32 : 44;
    }

    void paintRow(QPainter* p, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        const QRect r = option.rect;
        QColor ink = Theme::primaryColor(pal);
        switch (RowInk(index.data(InkRole).toInt())) {
        case RowInk::accent:
            ink = Theme::accentColor(pal);
            break;
        case RowInk::yellow:
            ink = Theme::yellowColor(pal);
            break;
        case RowInk::secondary:
            ink = Theme::secondaryColor(pal);
            break;
        case RowInk::normal:
            ink = Theme::accentColor(pal);
            break;
        }
        // The opacity is read at paint time, so repainting the symbol is enough to show the next
        // step of the pulse.
        if (index.data(PulseRole).toBool())
            ink = Theme::withOpacity(ink, m_pulse->opacity());
        const QRectF icon = symbolRect(option.rect);
        Symbols::paint(*p, icon, index.data(SymbolRole).toString(), ink);

        const QString caption = index.data(CaptionRole).toString();
        // adjusted() takes offsets, so the icon's right edge is made relative to the row. With the
        // row at x 8 and a symbol of 16, the icon ends at 34, the offset is 36 and the text starts
        // at 44, 10 pixels after the icon.
        const QRect text = r.adjusted(int(icon.right()) - r.left() + 10, 0, -6, 0);
        p->setPen(Theme::primaryColor(pal));
        // Only the live row carries a pulse flag; its title is semibold.
        const bool liveRow = index.data(PulseRole).isValid();
        p->setFont(Theme::font(TextStyle::body, liveRow ? QFont::DemiBold : QFont::Normal));
        if (caption.isEmpty()) {
            p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        } else {
            QRect top = text;
            // The title gets slightly more than half. With 42 pixels of height it takes 23 and
            // leaves 19 for the caption.
            top.setHeight(text.height() / 2 + 2);
            p->drawText(top, Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
            // Set before the caption is elided below, since the width is measured with the
            // painter's current font.
            p->setFont(Theme::font(TextStyle::caption));
            p->setPen(Theme::secondaryColor(pal));
            QRect bottom = text;
            bottom.setTop(top.bottom() + 1);
            p->drawText(
                bottom, Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(p->font()).elidedText(caption, Qt::ElideRight, bottom.width()));
        }
    }

private:
    PulseAnimation* m_pulse;
};

} // namespace

Sidebar::Sidebar(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_list(new QListView(this)),
      m_model(new QStandardItemModel(this)), m_footer(new ProfileFooter(context, this)),
      m_pulse(new PulseAnimation(0.35, 700, this)) {
    setMinimumWidth(210);
    setMaximumWidth(320);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    m_list->setModel(m_model);
    (new SidebarDelegate(m_pulse, m_list))->attach(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAccessibleName(QStringLiteral("Sections"));
    // Neither the list nor its viewport fills its background, so the sidebar's own color shows
    // through behind the rows.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_footer);

    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would watch the wrong one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Sidebar::onSelectionChanged);
    // Only the live row's symbol pulses: nothing else is painted again.
    connect(m_pulse, &PulseAnimation::opacityChanged, this, &Sidebar::repaintLiveSymbol);
    // A new section only moves the selection. The signals connected below can change which rows
    // exist or what they say, so they rebuild the list.
    connect(context.router, &Router::sectionChanged, this, &Sidebar::syncSelection);
    connect(context.router, &Router::liveSessionIdChanged, this, &Sidebar::rebuild);
    connect(context.auth, &AuthModel::performerChanged, this, &Sidebar::rebuild);
    connect(context.live, &LiveStore::sessionsChanged, this, &Sidebar::rebuild);
    rebuild();
}

QList<Sidebar::Row> Sidebar::rows() const {
    return m_rows;
}

// Recomputes every row from the current state instead of patching the list. Clearing the model
// also drops the selection, which is why syncSelection runs at the end.
void Sidebar::rebuild() {
    using Section = Router::Section;
    using Page = Router::SettingsPage;
    // With no profile loaded yet, going live counts as allowed.
    const std::optional<Performer>& performer = m_context.auth->performer();
    const bool canGoLive = !performer || goLiveAllowed(*performer);
    const std::optional<Session> live = m_context.live->liveSession();

    QList<Row> rows;
    RowInk liveInk = RowInk::secondary;
    bool pulse = false;
    // The row depends on the router's session id, not on the store having a session. With an id
    // but no session it stays "Last session" in the secondary color, without a caption. A paused
    // session titled "Friday set" gives "Paused" in yellow with that title as caption and no
    // pulse.
    if (canGoLive && m_context.router->liveSessionId()) {
        Row row{
            QStringLiteral("Last session"), QStringLiteral("record.circle"), Section::live(), {}};
        if (live && live->state == SessionState::live) {
            row.title = QStringLiteral("Live now");
            liveInk = RowInk::accent;
            pulse = true;
        } else if (live && live->state == SessionState::paused) {
            // Replaces the whole row, symbol and caption included, so the caption has to be filled
            // in afterwards.
            row = {
                QStringLiteral("Paused"), QStringLiteral("pause.circle.fill"), Section::live(), {}};
            liveInk = RowInk::yellow;
        }
        if (live)
            row.caption = live->title;
        rows.push_back(row);
    }
    rows.push_back({QStringLiteral("Home"), QStringLiteral("house"), Section::home(), {}});
    if (canGoLive)
        rows.push_back(
            {QStringLiteral("History"), QStringLiteral("clock"), Section::history(), {}});
    rows.push_back(
        {QStringLiteral("Earnings"), QStringLiteral("banknote"), Section::earnings(), {}});
    // A row without a tag is a group header. It has no section to open, and the model loop below
    // makes it unselectable.
    rows.push_back({QStringLiteral("Your business"), {}, std::nullopt, {}});
    rows.push_back({QStringLiteral("My Links"),
                    QStringLiteral("link"),
                    Section::settings(Page::linkPage),
                    {}});
    if (canGoLive)
        rows.push_back({QStringLiteral("Venues"),
                        QStringLiteral("mappin.and.ellipse"),
                        Section::settings(Page::venues),
                        {}});
    rows.push_back({QStringLiteral("Blocked fans"),
                    QStringLiteral("hand.raised"),
                    Section::settings(Page::blockedFans),
                    {}});
    rows.push_back({QStringLiteral("Account"), {}, std::nullopt, {}});
    rows.push_back({QStringLiteral("Notifications"),
                    QStringLiteral("bell.badge"),
                    Section::settings(Page::notifications),
                    {}});
    rows.push_back({QStringLiteral("Account details"),
                    QStringLiteral("person.text.rectangle"),
                    Section::settings(Page::account),
                    {}});
    rows.push_back({QStringLiteral("Business terms"),
                    QStringLiteral("doc.text"),
                    Section::settings(Page::terms),
                    {}});

    // Raised before the model is touched, and m_rows is replaced together with the model, so no
    // handler acts on rows that do not match.
    m_syncing = true;
    m_rows = rows;
    m_model->clear();
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        auto* item = new QStandardItem(row.title);
        item->setData(row.symbol, SymbolRole);
        item->setData(!row.tag.has_value(), HeaderRole);
        item->setData(i, RowRole);
        // Gives screen readers both lines of a row, for example "Live now, Friday set".
        item->setAccessibleText(
            row.caption.isEmpty() ? row.title : row.title + QStringLiteral(", ") + row.caption);
        if (!row.tag) {
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The live row, when present, was added first. repaintLiveSymbol depends on it being
            // row 0.
            if (row.tag->kind == Section::Kind::live) {
                item->setData(row.caption, CaptionRole);
                item->setData(int(liveInk), InkRole);
                item->setData(pulse, PulseRole);
            } else {
                item->setData(int(RowInk::normal), InkRole);
            }
        }
        m_model->appendRow(item);
    }
    // The animation is wanted only while a session is live; paused and past sessions leave it off.
    m_pulse->setWanted(pulse);
    m_pulse->setShown(true);
    m_syncing = false;
    syncSelection();
}

void Sidebar::repaintLiveSymbol() {
    if (m_rows.isEmpty() || !m_rows.front().tag ||
        m_rows.front().tag->kind != Router::Section::Kind::live)
        return;
    // The insets must match the rectangle the delegate paints its content in, or the wrong area
    // would be refreshed.
    const QRect row = m_list->visualRect(m_model->index(0, 0))
                          .adjusted(RowDelegate::kInset, 1, -RowDelegate::kInset, -1);
    // Rounded outwards and widened by a pixel, so that smoothed edges of the symbol are repainted
    // too.
    m_list->viewport()->update(symbolRect(row).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Selects the row of the router's section, or none if no row has it, as with History when going
// live is not allowed. It always leaves m_syncing false, so a caller that raised the flag must
// have finished its own changes first.
void Sidebar::syncSelection() {
    m_syncing = true;
    const Router::Section& section = m_context.router->section();
    m_list->selectionModel()->clearSelection();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].tag && *m_rows[i].tag == section) {
            const QModelIndex index = m_model->index(i, 0);
            m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
            // Also moves the current item, so that keyboard navigation continues from the selected
            // row.
            m_list->setCurrentIndex(index);
            break;
        }
    }
    m_syncing = false;
}

void Sidebar::onSelectionChanged() {
    if (m_syncing)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // An attempt to select nothing keeps the section.
        syncSelection();
        return;
    }
    const int row = selected.front().row();
    // The router's change signal runs syncSelection, which selects the same row with m_syncing up,
    // so the round trip ends there.
    if (row >= 0 && row < m_rows.size() && m_rows[row].tag)
        m_context.router->setSection(*m_rows[row].tag);
    else
        syncSelection();
}

// Leaves m_syncing down on purpose: the selection change then reaches the router through
// onSelectionChanged. A section without a row is ignored, and a row that is already selected
// causes no change signal.
void Sidebar::choose(const Router::Section& section) {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].tag && *m_rows[i].tag == section) {
            m_list->selectionModel()->select(m_model->index(i, 0),
                                             QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

} // namespace vundel
