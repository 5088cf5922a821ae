/*
 * Shows one live snapshot as a header, a ranking of fans and a scrolling thread. refresh() fills
 * all of it from the whole snapshot, while edited() carries a single change into it through
 * addItem() or replaceItem(); when either returns false, refresh() takes over. While the panel is
 * hidden both only set m_stale, and showEvent() catches up later. The ranking is kept in m_tallies
 * and m_top, which must be brought up to date before showFans() reads them. The thread's rows live
 * in ThreadModel, in the order of threadOrderBefore(), and ThreadDelegate paints them straight
 * from the model's records.
 */
#include "app/FocusThread.h"

#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/session/LiveTitle.h"
#include "ui/FittedText.h"
#include "ui/NumberRoll.h"
#include "ui/PaintedRowList.h"
#include "ui/PlainToolTip.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"
#include "ui/TabularFigures.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kPadding = 10;
// The gap belongs to each row's height but stays unpainted, so sizeHint() adds it and paint()
// takes it off again.
constexpr int kRowGap = 8;

// Inks are worked out again whenever the palette changes (light and dark).
StyledLabel* label(const QString& text, TextStyle style, QFont::Weight weight, QWidget* parent,
                   Theme::Ink ink = Theme::Ink::primary) {
    auto* l = new StyledLabel(text, style, ink, parent);
    l->setWeight(weight);
    return l;
}

QString timeText(const QDateTime& at) {
    return shortTimeText(at);
}

// The thread's order: the later first; at equal times gifts before messages.
bool threadOrderBefore(const FocusThread::Item& a, const FocusThread::Item& b) {
    if (a.at != b.at)
        return a.at > b.at;
    // Two gifts, or two messages, at the same time are equivalent here. addItem() relies on that
    // to choose between the two ends of such a run.
    return a.amountMinor.has_value() && !b.amountMinor.has_value();
}

FocusThread::Item giftItem(const ConsoleTip& tip) {
    // The prefix keeps the two kinds apart in one model: a gift and a message that both have the
    // id 7 become "t7" and "m7".
    return {QStringLiteral("t") + tip.id, tip.confirmedAt, tip.username, tip.amountMinor,
            tip.message};
}

FocusThread::Item messageItem(const Message& message) {
    // The missing amount is what marks a message from here on: the sort order, the painted chip
    // and the accessible text all test for it.
    return {QStringLiteral("m") + message.id, message.createdAt, message.username, std::nullopt,
            message.body};
}

// One line whose digits take equal widths, so a number keeps its width as it counts.
FittedText* amount(TextStyle style, QFont::Weight weight, QWidget* parent) {
    auto* text = new FittedText({}, style, weight, 1.0, parent);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setTabularFigures(true);
    // The amounts keep their width; the title is shortened first.
    text->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return text;
}

// The header and the fans are filled again on each applied change, so a label whose text stays the
// same is left alone.
void setTextIfNew(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

void setTextIfNew(FittedText* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// ---- what the panel shows, from one snapshot

QList<FocusThread::Item> FocusThread::items(const Snapshot& snapshot) {
    QList<Item> out;
    out.reserve(snapshot.tips.size() + snapshot.messages.size());
    // Gifts go in before messages, and the stable sort below depends on it: it compares times
    // only, so equal times keep this order. The result then agrees with threadOrderBefore(), which
    // the binary search in addItem() needs.
    for (const ConsoleTip& tip : snapshot.tips)
        out.append(giftItem(tip));
    for (const Message& message : snapshot.messages) {
        // A gift's own message already shows in the gift's row.
        if (message.gift)
            continue;
        out.append(messageItem(message));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.at > b.at; });
    return out;
}

// Gifts of 300 from A, 500 from B and 200 from A give both a total of 500; A comes first because
// A's first gift is earlier in the list.
QList<FocusThread::TopFan> FocusThread::topFans(const QList<ConsoleTip>& tips) {
    // The hash has no useful order, so the senders are also listed in the order of their first
    // gifts.
    QList<QString> order;
    QHash<QString, TopFan> bySender;
    for (const ConsoleTip& tip : tips) {
        auto it = bySender.find(tip.senderAccountId);
        if (it == bySender.end()) {
            order.append(tip.senderAccountId);
            it = bySender.insert(tip.senderAccountId, TopFan{tip.username, 0});
        }
        it->totalMinor += tip.amountMinor;
    }
    QList<TopFan> fans;
    for (const QString& sender : std::as_const(order))
        fans.append(bySender.value(sender));
    // Stable: equal totals keep the order of their first gifts.
    std::stable_sort(fans.begin(), fans.end(),
                     [](const TopFan& a, const TopFan& b) { return a.totalMinor > b.totalMinor; });
    // Without the test, resize() would fill a shorter list up to five with nameless fans.
    if (fans.size() > 5)
        fans.resize(5);
    return fans;
}

std::optional<QString> FocusThread::goalText(const Snapshot& snapshot) {
    const std::optional<qint64> goal = snapshot.session.tipGoal;
    if (!goal || *goal <= 0)
        return std::nullopt;
    return QString::fromUtf8("\U0001F3AF %1 / %2 requests").arg(snapshot.totals.count).arg(*goal);
}

std::optional<QString> FocusThread::reactionsText(const Snapshot& snapshot) {
    if (!snapshot.reactions || snapshot.reactions->total <= 0)
        return std::nullopt;
    return QString::fromUtf8("\u2764\uFE0F %1 reactions").arg(snapshot.reactions->total);
}

// ---- the thread: a model diffed by item id and a painting delegate

class FocusThread::ThreadModel : public IdListModel<Item> {
public:
    static constexpr int kIdRole = Qt::UserRole + 1;
    using IdListModel::IdListModel;
    // The painted rows do not come from here, as the delegate reads the records itself. A gift
    // from Ana with the text "hi" reads as the formatted amount followed by "Ana: hi".
    QVariant data(const QModelIndex& index, int role) const override {
        const Item* item = record(index);
        if (!item)
            return {};
        if (role == kIdRole)
            return item->id;
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            QString text = item->name;
            if (item->amountMinor)
                text = formatRWF(*item->amountMinor) + QStringLiteral(" ") + text;
            if (item->text && !item->text->isEmpty())
                text += QStringLiteral(": ") + *item->text;
            return text;
        }
        return {};
    }
    const Item* item(const QModelIndex& index) const { return record(index); }
};

// sizeHint() and paint() work out the same layout separately, from the shared helpers and
// constants below. A change to a distance or font in one has to be made in the other, or texts are
// cut off or leave gaps.
class FocusThread::ThreadDelegate : public QStyledItemDelegate {
public:
    ThreadDelegate(ThreadModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Item* item = m_model->item(index);
        if (!item)
            return {};
        const int width = rowWidth(option);
        // With a header of 24 and a body of 40 the row is 10 + 24 + 4 + 40 + 10 + 8 = 96 high, of
        // which the plate covers 88.
        int height = kPadding + headerHeight();
        if (item->text && !item->text->isEmpty())
            height += 4 + bodyRect(*item->text, width - 2 * kPadding).height();
        return {width, height + kPadding + kRowGap};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Item* item = m_model->item(index);
        if (!item)
            return;
        // The view uses one painter for many rows, so font, pen and render hint must be put back
        // at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        const QRect row = option.rect.adjusted(0, 0, 0, -kRowGap);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(row), 8, 8);
        p->fillPath(plate, Theme::withOpacity(Theme::placeholderFill(pal), 0.5));

        const QRect inner = row.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const int lineHeight = headerHeight();
        // The left edge of what comes next in the header line: the chip if there is an amount,
        // otherwise the name.
        int x = inner.left();
        if (item->amountMinor) {
            const QFont chipFont = Theme::font(TextStyle::subheadline, QFont::Bold);
            const QString amount = formatRWF(*item->amountMinor);
            const QFontMetrics fm(chipFont);
            // The text gets 6 pixels at each side and 2 above and below. headerHeight() is at
            // least this font's height plus 4, so the centring offset cannot become negative.
            const QRect chip(x, inner.top() + (lineHeight - fm.height() - 4) / 2,
                             qCeil(TabularFigures::horizontalAdvance(chipFont, amount)) + 12,
                             fm.height() + 4);
            QPainterPath chipPath;
            chipPath.addRoundedRect(QRectF(chip), 4, 4);
            const QColor green = Theme::greenColor(pal);
            p->fillPath(chipPath, Theme::withOpacity(green, 0.15));
            p->setFont(chipFont);
            p->setPen(green);
            TabularFigures::draw(*p, QRectF(chip), Qt::AlignCenter, amount);
            // QRect::right() is the last pixel inside, hence the 1 before the gap of 8: a chip at
            // 10 with width 60 ends at 69, and the name starts at 78.
            x = chip.right() + 1 + 8;
        }
        const QFont captionFont = Theme::font(TextStyle::caption);
        const QString time = timeText(item->at);
        const int timeWidth = QFontMetrics(captionFont).horizontalAdvance(time);
        // The time is measured before the name is placed, since it keeps its full width and the
        // name gets the rest.
        const QRect timeRect(inner.right() + 1 - timeWidth, inner.top(), timeWidth, lineHeight);
        p->setFont(captionFont);
        p->setPen(Theme::secondaryColor(pal));
        p->drawText(timeRect, Qt::AlignRight | Qt::AlignVCenter, time);

        const QFont nameFont = Theme::font(TextStyle::subheadline, QFont::Bold);
        // With a wide chip there may be no room between chip and time; the width then stops at 0
        // instead of turning negative.
        const QRect nameRect(x, inner.top(), std::max(0, timeRect.left() - 8 - x), lineHeight);
        p->setFont(nameFont);
        p->setPen(Theme::primaryColor(pal));
        p->drawText(
            nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(item->name, Qt::ElideRight, nameRect.width()));

        if (item->text && !item->text->isEmpty()) {
            // bodyRect() measures at the origin, so the result is moved under the header. The
            // width is the one sizeHint() measured with, as long as the row is at least 100 wide;
            // otherwise the lines would break elsewhere.
            const QRect body = bodyRect(*item->text, inner.width())
                                   .translated(inner.left(), inner.top() + lineHeight + 4);
            p->setFont(Theme::font(TextStyle::body));
            // The flags must match those in bodyRect(), or the text wraps differently from its
            // measured height. The pen is still the primary colour set for the name.
            p->drawText(body, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, *item->text);
        }
        p->restore();
    }

private:
    // The view gives the row's width: rows never reach under the scroll bar.
    static int rowWidth(const QStyleOptionViewItem& option) {
        // A narrower row is measured as if it were 100 wide, which leaves 80 for the text to wrap
        // in.
        return std::max(option.rect.width(), 100);
    }
    static int headerHeight() {
        // The first height is that of the amount chip, the second that of the time, so the line
        // holds the taller of the two.
        return std::max(QFontMetrics(Theme::font(TextStyle::subheadline, QFont::Bold)).height() + 4,
                        QFontMetrics(Theme::font(TextStyle::caption)).height());
    }
    static QRect bodyRect(const QString& text, int width) {
        const QFontMetrics fm(Theme::font(TextStyle::body));
        // The height of 100000 is only a generous limit: the text wraps at the width, and the
        // returned rectangle is as high as the lines need.
        return fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }

    // Borrowed: the delegate reads records through it and does not delete it.
    ThreadModel* m_model;
};

// ---- the widget

FocusThread::FocusThread(LiveStore* live, QWidget* parent)
    : QWidget(parent), m_live(live), m_pages(new QStackedLayout(this)),
      m_connecting(new QWidget(this)), m_content(new QWidget(this)) {
    setMinimumSize(280, 320);

    auto* waiting = new QVBoxLayout(m_connecting);
    waiting->addStretch(1);
    auto* spinner = new Spinner(m_connecting);
    waiting->addWidget(spinner, 0, Qt::AlignHCenter);
    waiting->addSpacing(8);
    StyledLabel* connectingText =
        label(QStringLiteral("Connecting\u2026"), TextStyle::body, QFont::Normal, m_connecting);
    connectingText->setInk(Theme::Ink::secondary);
    waiting->addWidget(connectingText, 0, Qt::AlignHCenter);
    waiting->addStretch(1);
    // A stacked layout makes the first page added the current one, so the spinner shows until
    // refresh() finds a snapshot.
    m_pages->addWidget(m_connecting);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = new LiveTitle({}, false, m_content);
    // One line; the totals keep their width before the title is shortened.
    m_title->setMinimumWidth(40);
    // Ignored leaves the title's own size hint out of the layout, so a long title cannot widen the
    // panel or push the totals aside.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1, Qt::AlignBottom);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    StyledLabel* totalCaption =
        label(QStringLiteral("Total"), TextStyle::caption, QFont::Normal, m_content);
    totalCaption->setInk(Theme::Ink::secondary);
    totals->addWidget(totalCaption, 0, Qt::AlignRight);
    m_total = amount(TextStyle::title, QFont::Bold, m_content);
    totals->addWidget(m_total, 0, Qt::AlignRight);
    m_totalRoll = new NumberRoll(m_total, this);
    // The starting text is set by hand, because the connection made next only brings later
    // changes.
    m_total->setText(formatRWF(m_totalRoll->shown()));
    // The label is the connection's context object, so the lambda is no longer called once the
    // label is destroyed.
    connect(m_totalRoll, &NumberRoll::shownChanged, m_total,
            [this](qint64 v) { m_total->setText(formatRWF(v)); });
    m_goal = amount(TextStyle::subheadline, QFont::Normal, m_content);
    totals->addWidget(m_goal, 0, Qt::AlignRight);
    m_reactions = label({}, TextStyle::subheadline, QFont::Normal, m_content);
    m_reactions->setInk(Theme::Ink::secondary);
    totals->addWidget(m_reactions, 0, Qt::AlignRight);
    header->addLayout(totals, 0);
    column->addLayout(header);

    m_fans = new QWidget(m_content);
    // The fans keep their height; the thread takes what is left and scrolls.
    m_fans->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fans = new QVBoxLayout(m_fans);
    fans->setContentsMargins(0, 0, 0, 0);
    fans->setSpacing(6);
    StyledLabel* fansCaption =
        label(QStringLiteral("Top fans"), TextStyle::caption, QFont::Normal, m_fans);
    fansCaption->setInk(Theme::Ink::secondary);
    fans->addWidget(fansCaption);
    // Five rows made once; a frame changes their texts, never the widgets.
    for (int i = 0; i < 5; ++i) {
        // The rows stay in place and showFans() writes the sender at rank i into row i, which is
        // why the rank number can be set once here. The number of rows goes with the limit of five
        // in tallyAll() and tally().
        FanRow r;
        r.row = new QWidget(m_fans);
        auto* line = new QHBoxLayout(r.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        r.rank = label(QString::number(i + 1), TextStyle::subheadline, QFont::Bold, r.row);
        r.rank->setFixedWidth(16);
        r.rank->setInk(i == 0 ? Theme::Ink::yellow : Theme::Ink::secondary);
        line->addWidget(r.rank);
        r.name = new FittedText({}, TextStyle::body, QFont::Medium, 1.0, r.row);
        r.name->setObjectName(QStringLiteral("fanName"));
        line->addWidget(r.name, 1);
        line->addSpacing(8);
        r.total = amount(TextStyle::body, QFont::Bold, r.row);
        r.total->setObjectName(QStringLiteral("fanTotal"));
        line->addWidget(r.total);
        // Rows start hidden; showFans() shows as many as there are ranked senders.
        r.row->hide();
        fans->addWidget(r.row);
        m_fanRows.append(r);
    }
    column->addWidget(m_fans);

    // This line and the thread share the column, and showThreadOrEmpty() keeps exactly one of them
    // visible.
    m_empty = label(QStringLiteral("No requests yet."), TextStyle::body, QFont::Normal, m_content);
    m_empty->setInk(Theme::Ink::secondary);
    column->addWidget(m_empty);
    m_thread = new PaintedRowList(m_content);
    m_model = new ThreadModel(m_thread);
    m_thread->setItemDelegate(new ThreadDelegate(m_model, m_thread));
    m_thread->setModel(m_model);
    m_thread->setPictureIdRole(ThreadModel::kIdRole);
    m_thread->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_thread, 1);
    column->addStretch(0);
    m_pages->addWidget(m_content);

    // A null store is allowed: nothing is connected, and refresh() stays on the connecting page.
    // No snapshot is read here, because m_stale starts as true and the first show fills the panel.
    if (live)
        connect(live->console(), &ConsoleSocket::snapshotEdited, this, &FocusThread::edited);
}

void FocusThread::showEvent(QShowEvent* event) {
    // Qt marks the widget visible before it delivers this event, so the isVisible() test in
    // refresh() lets the catching up through.
    QWidget::showEvent(event);
    // Frames that came while nobody could see the panel were not applied: catch up once.
    if (m_stale)
        refresh();
}

void FocusThread::edited(const SnapshotChange& change) {
    // Closed (hidden), nothing is done per frame; the next show reads the whole snapshot.
    if (m_stale || !isVisible()) {
        // Once one change is missed, the later ones no longer fit what is shown, so they are
        // skipped too until refresh() clears the flag.
        m_stale = true;
        return;
    }
    // Points at the store's own optional, so the snapshot is not copied. There are two ways to
    // have none: a null pointer without a store, or an empty optional.
    const std::optional<Snapshot>* snapshot = m_live ? &m_live->console()->snapshot() : nullptr;
    if (!snapshot || !*snapshot || change.kind == SnapshotChange::Kind::whole) {
        refresh();
        return;
    }
    const Snapshot& s = **snapshot;
    using Kind = SnapshotChange::Kind;
    bool applied = true;
    switch (change.kind) {
    case Kind::tipAdded:
    case Kind::messageAdded:
        applied = addItem(s, change);
        break;
    case Kind::tipReplaced:
    case Kind::messageReplaced:
        applied = replaceItem(s, change);
        break;
    // These kinds touch neither thread nor ranking, so they fall through to the header update
    // below. A whole change has returned already and is listed only to complete the switch.
    case Kind::requestAdded:
    case Kind::requestReplaced:
    case Kind::other:
    case Kind::whole:
        break;
    }
    // addItem() may have counted a gift before it gave up. That does no harm, because refresh()
    // starts the tallies from zero and the gift is not counted twice.
    if (!applied) {
        refresh();
        return;
    }
    ++m_edits;
    showHeader(s);
    showThreadOrEmpty();
}

void FocusThread::refresh() {
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // Counts the passes that end on the connecting page as well.
    ++m_rebuilds;
    const std::optional<Snapshot>* snapshot = m_live ? &m_live->console()->snapshot() : nullptr;
    if (!snapshot || !*snapshot) {
        m_pages->setCurrentWidget(m_connecting);
        return;
    }
    const Snapshot& s = **snapshot;
    m_pages->setCurrentWidget(m_content);
    showHeader(s);
    // Must come before showFans(), which reads only the tallies and not the snapshot.
    tallyAll(s.tips);
    showFans();
    // Diffed by id, so the thread keeps its scroll place across snapshots.
    m_model->setItems(items(s));
    showThreadOrEmpty();
}

void FocusThread::showHeader(const Snapshot& s) {
    m_title->setTitle(s.session.title);
    m_title->setLive(s.session.state == SessionState::live);
    if (const QString tip = plainToolTip(s.session.title); m_title->toolTip() != tip)
        m_title->setToolTip(tip);
    // Sets only the number to roll to; the label's text follows through shownChanged.
    m_totalRoll->setValue(s.totals.grossMinor);

    const std::optional<QString> goal = goalText(s);
    m_goal->setVisible(goal.has_value());
    if (goal) {
        setTextIfNew(m_goal, *goal);
        // goalText() returns a text only when tipGoal holds a value, so it can be dereferenced
        // here. With a goal of 20, a count of 19 stays secondary and 20 turns green.
        const bool reached = s.totals.count >= *s.session.tipGoal;
        m_goal->setInk(reached ? Theme::Ink::green : Theme::Ink::secondary);
    }
    const std::optional<QString> reactions = reactionsText(s);
    m_reactions->setVisible(reactions.has_value());
    if (reactions)
        setTextIfNew(m_reactions, *reactions);
}

// True means that ranking and thread now match the snapshot, even if no row was added; false asks
// the caller for a refresh(). The change carries only an id, so the record is taken from the end
// of the list where new ones arrive, and the id is checked.
bool FocusThread::addItem(const Snapshot& s, const SnapshotChange& change) {
    Item item;
    if (change.kind == SnapshotChange::Kind::tipAdded) {
        // A new gift is appended to the tip list.
        if (s.tips.isEmpty() || s.tips.last().id != change.id)
            return false;
        // The snapshot's list holds the new gift already, so the full count includes it and
        // nothing has to be added afterwards.
        if (!tally(s.tips.last()))
            tallyAll(s.tips);
        showFans();
        item = giftItem(s.tips.last());
    } else {
        // A new message is put in front of the message list.
        if (s.messages.isEmpty() || s.messages.first().id != change.id)
            return false;
        // A gift's own message already shows in the gift's row.
        if (s.messages.first().gift)
            return true;
        item = messageItem(s.messages.first());
    }
    const QList<Item>& rows = m_model->items();
    // Equal items keep the snapshot's list order: a gift at the end of its list goes after
    // its equals, a message at the front before them.
    const auto pos = item.amountMinor
                         ? std::upper_bound(rows.begin(), rows.end(), item, threadOrderBefore)
                         : std::lower_bound(rows.begin(), rows.end(), item, threadOrderBefore);
    // With rows of a 10:05 gift, a 10:03 gift and a 10:03 message, a new gift at 10:03 lands at
    // row 2, after the equal gift. A new message at 10:03 lands there too, before the equal
    // message. The search needs rows that are already in thread order.
    const int row = int(pos - rows.begin());
    // A record the list holds already replaces its row: the whole order is read again.
    return row == 0 ? m_model->prepend(item) : m_model->insert(row, item);
}

bool FocusThread::replaceItem(const Snapshot& s, const SnapshotChange& change) {
    // Rare (a record corrected in place): found by a scan, and the ranking read again.
    std::optional<Item> item;
    if (change.kind == SnapshotChange::Kind::tipReplaced) {
        for (const ConsoleTip& t : s.tips) {
            if (t.id == change.id) {
                item = giftItem(t);
                break;
            }
        }
        // The old amount is not known here, so it cannot be subtracted from the sender's total;
        // all gifts are counted again.
        tallyAll(s.tips);
        showFans();
    } else {
        for (const Message& m : s.messages) {
            if (m.id == change.id) {
                // A message that has become a gift's own text must not keep a row of its own.
                // Returning false lets refresh() build the thread without it.
                if (m.gift)
                    return false;
                item = messageItem(m);
                break;
            }
        }
    }
    if (!item)
        return false;
    const int row = m_model->rowOf(item->id);
    // A new time may move the row: the whole list places it.
    if (row < 0 || m_model->at(row).at != item->at)
        return false;
    // Time and kind are unchanged, so the row's place in the order still holds and only its
    // content is exchanged.
    m_model->replace(*item);
    return true;
}

// Builds the same ranking as topFans(), but keeps every sender's total so that tally() can add
// later gifts one at a time.
void FocusThread::tallyAll(const QList<ConsoleTip>& tips) {
    m_tallies.clear();
    m_top.clear();
    m_giftsTallied = 0;
    for (const ConsoleTip& tip : tips) {
        FanTally& t = m_tallies[tip.senderAccountId];
        // operator[] has just made an empty entry for a new sender. Numbering starts at 1, so 0
        // can only mean that no gift was counted yet.
        if (t.firstGift == 0) {
            t.name = tip.username;
            t.firstGift = ++m_giftsTallied;
        }
        t.totalMinor += tip.amountMinor;
    }
    QList<QString> senders = m_tallies.keys();
    // The keys come in hash order, so ties must be settled here: firstGift differs for each sender
    // and leaves no two equal. Both keys are in the table, so the lookups insert nothing and the
    // references stay valid.
    const auto better = [this](const QString& a, const QString& b) {
        const FanTally& x = m_tallies[a];
        const FanTally& y = m_tallies[b];
        return x.totalMinor != y.totalMinor ? x.totalMinor > y.totalMinor
                                            : x.firstGift < y.firstGift;
    };
    // Sorting may not reach past the end: three senders give 3, twelve give 5. Beyond that point
    // the order is left open.
    const qsizetype keep = std::min<qsizetype>(5, senders.size());
    std::partial_sort(senders.begin(), senders.begin() + keep, senders.end(), better);
    m_top = senders.mid(0, keep);
}

bool FocusThread::tally(const ConsoleTip& tip) {
    // Totals only grow, so the new five are among the old five and this sender.
    if (tip.amountMinor < 0)
        return false;
    // Negative amounts have been turned away before anything is counted: one could drop a ranked
    // sender below somebody m_top does not hold.
    FanTally& t = m_tallies[tip.senderAccountId];
    if (t.firstGift == 0) {
        t.name = tip.username;
        t.firstGift = ++m_giftsTallied;
    }
    t.totalMinor += tip.amountMinor;
    // With totals of 900, 700, 500, 400 and 300 ranked, a sender who goes from 250 to 350 is added
    // as the sixth, sorts to fifth place and pushes out the 300.
    if (!m_top.contains(tip.senderAccountId))
        m_top.append(tip.senderAccountId);
    std::stable_sort(m_top.begin(), m_top.end(), [this](const QString& a, const QString& b) {
        const FanTally& x = m_tallies[a];
        const FanTally& y = m_tallies[b];
        return x.totalMinor != y.totalMinor ? x.totalMinor > y.totalMinor
                                            : x.firstGift < y.firstGift;
    });
    // A sender cut off here keeps the entry in m_tallies, so a later gift brings them back with
    // their full total.
    if (m_top.size() > 5)
        m_top.resize(5);
    return true;
}

void FocusThread::showFans() {
    // The caption sits inside m_fans, so it disappears together with the rows when nobody is
    // ranked.
    m_fans->setVisible(!m_top.isEmpty());
    for (qsizetype i = 0; i < m_fanRows.size(); ++i) {
        const FanRow& r = m_fanRows[i];
        if (i >= m_top.size()) {
            r.row->hide();
            continue;
        }
        const FanTally& t = m_tallies[m_top[i]];
        r.name->setText(t.name);
        setTextIfNew(r.total, formatRWF(t.totalMinor));
        r.row->show();
    }
}

void FocusThread::showThreadOrEmpty() {
    const bool empty = m_model->rowCount() == 0;
    m_empty->setVisible(empty);
    m_thread->setVisible(!empty);
}

bool FocusThread::isConnecting() const {
    return m_pages->currentWidget() == m_connecting;
}
QString FocusThread::titleText() const {
    return m_title->title();
}
QString FocusThread::totalText() const {
    // What the total rolls to; the label may still be on its way there.
    return formatRWF(m_totalRoll->value());
}
QString FocusThread::goalLine() const {
    // isVisibleTo() tells whether the label would show if the panel did, so the answer also holds
    // while the panel itself is hidden.
    return m_goal->isVisibleTo(this) ? m_goal->text() : QString();
}
QString FocusThread::reactionsLine() const {
    return m_reactions->isVisibleTo(this) ? m_reactions->text() : QString();
}
QStringList FocusThread::fanRows() const {
    QStringList out;
    if (!m_fans->isVisibleTo(this))
        return out;
    for (qsizetype i = 0; i < m_fanRows.size(); ++i) {
        const FanRow& r = m_fanRows[i];
        // Name and total go into one arg() call and are filled in together, so a "%3" inside a
        // fan's name is not taken for a placeholder.
        if (r.row->isVisibleTo(this))
            out << QStringLiteral("%1 %2 %3").arg(i + 1).arg(r.name->text(), r.total->text());
    }
    return out;
}
bool FocusThread::showsNoRequests() const {
    return m_empty->isVisibleTo(this);
}

} // namespace vundel
