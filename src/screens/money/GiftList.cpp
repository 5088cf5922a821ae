/*
 * Paints gifts as rows that wrap their messages and slide in on one shared spring. The model's
 * insert, reset and data-change signals lead to arrived(), which notes the ids of the affected
 * rows and restarts the spring. Each spring step stores the progress and repaints the viewport,
 * and the delegate asks revealOf() how far its gift has come. Heights come from rowHeight() at the
 * viewport's width, so a change of width has to measure the rows again.
 */
#include "screens/money/GiftList.h"

#include "ui/ActivityRow.h"
#include "ui/Spring.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace vundel {

void GiftListModel::setGifts(QList<ConsoleTip> gifts) {
    setItems(std::move(gifts), dividerRole);
}

QVariant GiftListModel::data(const QModelIndex& index, int role) const {
    const ConsoleTip* g = record(index.row());
    if (!g || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return GiftList::lineText(*g) + QStringLiteral(", ") + GiftList::amountText(*g);
    case giftRole:
        return QVariant::fromValue(*g);
    case dividerRole:
        // Compared by id, so the last gift has no line under it; a list of one gift draws none.
        return g->id != items().last().id;
    default:
        return {};
    }
}

namespace {

class GiftDelegate : public QStyledItemDelegate {
public:
    explicit GiftDelegate(GiftList* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto gift = index.data(GiftListModel::giftRole).value<ConsoleTip>();
        const QRect r = option.rect;
        const QPalette& pal = option.palette;
        // The opacity and the shift below would carry over to the rows painted next without this
        // save and the restore at the end.
        p->save();
        // A new gift slides down into its place and fades in.
        if (const qreal reveal = m_list->revealOf(gift.id); reveal < 1) {
            p->setOpacity(std::clamp(reveal, 0.0, 1.0));
            // At reveal 0.5 a row 50 high is painted 15 higher than its place and at half opacity;
            // at 1 or beyond this branch is skipped.
            p->translate(0, -(1 - reveal) * r.height() * 0.6);
        }
        ActivityRow::paint(*p, GiftList::contentRect(r), ActivityEntry::gift(gift), false, pal);
        if (index.data(GiftListModel::dividerRole).toBool()) {
            p->setPen(Theme::separatorColor(pal));
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto gift = index.data(GiftListModel::giftRole).value<ConsoleTip>();
        // The height follows the viewport's width, since that decides how the message wraps; the
        // 200 takes no part in it.
        return QSize(200, GiftList::rowHeight(gift, m_list->viewport()->width()));
    }

private:
    GiftList* m_list;
};

} // namespace

GiftList::GiftList(QWidget* parent)
    : FullHeightListView(parent), m_model(new GiftListModel(this)),
      m_reveal(new SpringAnimation(this, Spring::standard(), this)) {
    setAccessibleName(QStringLiteral("Gifts"));
    setResizeMode(QListView::Adjust);
    setItemDelegate(new GiftDelegate(this));
    setModel(m_model);
    // A new gift, and every gift of a new list, slides into its place on a spring.
    m_reveal->setPrecision(0.002);
    m_reveal->setValue(1);
    connect(m_reveal, &SpringAnimation::valueChanged, this, [this](double v) {
        m_progress = v;
        viewport()->update();
    });
    connect(m_reveal, &SpringAnimation::settled, this, [this] {
        m_progress = 1;
        m_revealIds.clear();
        viewport()->update();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { arrived(first, last); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { arrived(0, m_model->rowCount() - 1); });
    // A gift replaced in place (its message or amount corrected) shows again too.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                // Not when only the dividers moved to another row.
                if (roles != QList<int>{GiftListModel::dividerRole})
                    arrived(a.row(), b.row());
            });
}

// Marks the rows first to last as sliding in. A reset to an empty model arrives as 0 to -1 and
// ends at the first check.
void GiftList::arrived(int first, int last) {
    if (first < 0 || last < first)
        return;
    // While the spring still runs, the earlier ids stay marked and start over together with the
    // new ones; after it has come to rest they are dropped.
    if (!m_reveal->isRunning())
        m_revealIds.clear();
    for (int r = first; r <= last && r < m_model->rowCount(); ++r)
        m_revealIds.insert(m_model->at(r).id);
    m_reveal->setValue(0);
    m_reveal->animateTo(1);
    // If the spring did not start to run, no id may stay marked, or its row would be held at the
    // stored progress.
    if (!m_reveal->isRunning())
        m_revealIds.clear();
}

qreal GiftList::revealOf(const QString& giftId) const {
    return m_revealIds.contains(giftId) ? m_progress : 1.0;
}

bool GiftList::isRevealing() const {
    return m_reveal->isRunning();
}

QString GiftList::amountText(const ConsoleTip& gift) {
    return ActivityRow::amountText(ActivityEntry::gift(gift));
}

QRect GiftList::contentRect(const QRect& row) {
    return row.adjusted(0, kRowPadding, 0, -kRowPadding);
}

int GiftList::rowHeight(const ConsoleTip& gift, int width) {
    // Adds the same padding that contentRect() takes off, so a content height of 40 gives a row of
    // 64. A width of 0 is measured as 1.
    return ActivityRow::heightFor(ActivityEntry::gift(gift), std::max(width, 1)) + 2 * kRowPadding;
}

void GiftList::resizeEvent(QResizeEvent* event) {
    FullHeightListView::resizeEvent(event);
    // A message wraps anew at another width, and the rows' heights with it.
    if (event->size().width() != event->oldSize().width())
        contentChanged();
}

// Gives "Ann: Hi" with a message and plain "Ann" without one.
QString GiftList::lineText(const ConsoleTip& gift) {
    return gift.message ? gift.username + QStringLiteral(": ") + *gift.message : gift.username;
}

} // namespace vundel
