#include "app/FocusThread.h"

#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "ui/FittedText.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTextLayout>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kPadding = 10;
constexpr int kRowGap = 8;

// The application font's digits are of equal width already; Qt 6.4 has no
// font features to ask for them.
QFont monospacedDigits(QFont font) {
    return font;
}

// Inks are worked out again whenever the palette changes (light and dark).
StyledLabel* label(const QString& text, TextStyle style, QFont::Weight weight, QWidget* parent,
                   Theme::Ink ink = Theme::Ink::primary) {
    auto* l = new StyledLabel(text, style, ink, parent);
    l->setWeight(weight);
    return l;
}

QString timeText(const QDateTime& at) {
    return QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat);
}

} // namespace

// ---- what the panel shows, from one snapshot

QList<FocusThread::Item> FocusThread::items(const Snapshot& snapshot) {
    QList<Item> out;
    out.reserve(snapshot.tips.size() + snapshot.messages.size());
    for (const ConsoleTip& tip : snapshot.tips)
        out.append(Item{QStringLiteral("t") + tip.id, tip.confirmedAt, tip.username,
                        tip.amountMinor, tip.message});
    for (const Message& message : snapshot.messages) {
        // A gift's own message already shows in the gift's row.
        if (message.gift)
            continue;
        out.append(Item{QStringLiteral("m") + message.id, message.createdAt, message.username,
                        std::nullopt, message.body});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.at > b.at; });
    return out;
}

QList<FocusThread::TopFan> FocusThread::topFans(const QList<ConsoleTip>& tips) {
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
    using IdListModel::IdListModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const Item* item = record(index);
        if (!item)
            return {};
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

class FocusThread::ThreadDelegate : public QStyledItemDelegate {
public:
    ThreadDelegate(ThreadModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Item* item = m_model->item(index);
        if (!item)
            return {};
        const int width = rowWidth(option);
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
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        const QRect row = option.rect.adjusted(0, 0, 0, -kRowGap);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(row), 8, 8);
        p->fillPath(plate, Theme::withOpacity(Theme::placeholderFill(pal), 0.5));

        const QRect inner = row.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const int lineHeight = headerHeight();
        int x = inner.left();
        if (item->amountMinor) {
            const QFont chipFont =
                monospacedDigits(Theme::font(TextStyle::subheadline, QFont::Bold));
            const QString amount = formatRWF(*item->amountMinor);
            const QFontMetrics fm(chipFont);
            const QRect chip(x, inner.top() + (lineHeight - fm.height() - 4) / 2,
                             fm.horizontalAdvance(amount) + 12, fm.height() + 4);
            QPainterPath chipPath;
            chipPath.addRoundedRect(QRectF(chip), 4, 4);
            const QColor green = Theme::greenColor(pal);
            p->fillPath(chipPath, Theme::withOpacity(green, 0.15));
            p->setFont(chipFont);
            p->setPen(green);
            p->drawText(chip, Qt::AlignCenter, amount);
            x = chip.right() + 1 + 8;
        }
        const QFont captionFont = Theme::font(TextStyle::caption);
        const QString time = timeText(item->at);
        const int timeWidth = QFontMetrics(captionFont).horizontalAdvance(time);
        const QRect timeRect(inner.right() + 1 - timeWidth, inner.top(), timeWidth, lineHeight);
        p->setFont(captionFont);
        p->setPen(Theme::secondaryColor(pal));
        p->drawText(timeRect, Qt::AlignRight | Qt::AlignVCenter, time);

        const QFont nameFont = Theme::font(TextStyle::subheadline, QFont::Bold);
        const QRect nameRect(x, inner.top(), std::max(0, timeRect.left() - 8 - x), lineHeight);
        p->setFont(nameFont);
        p->setPen(Theme::primaryColor(pal));
        p->drawText(
            nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(item->name, Qt::ElideRight, nameRect.width()));

        if (item->text && !item->text->isEmpty()) {
            const QRect body = bodyRect(*item->text, inner.width())
                                   .translated(inner.left(), inner.top() + lineHeight + 4);
            p->setFont(Theme::font(TextStyle::body));
            p->drawText(body, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, *item->text);
        }
        p->restore();
    }

private:
    static int rowWidth(const QStyleOptionViewItem& option) {
        const auto* view = qobject_cast<const QListView*>(option.widget);
        // The viewport's width exactly: rows never reach under the scroll bar.
        const int viewport = view ? view->viewport()->width() - 2 * view->spacing() : 0;
        return std::max(viewport, 100);
    }
    static int headerHeight() {
        return std::max(QFontMetrics(Theme::font(TextStyle::subheadline, QFont::Bold)).height() + 4,
                        QFontMetrics(Theme::font(TextStyle::caption)).height());
    }
    static QRect bodyRect(const QString& text, int width) {
        const QFontMetrics fm(Theme::font(TextStyle::body));
        return fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }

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
    m_pages->addWidget(m_connecting);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_dot = label({}, TextStyle::headline, QFont::Bold, m_content);
    titleRow->addWidget(m_dot, 0, Qt::AlignBottom);
    // One line; the totals keep their width before the title is shortened.
    m_title = new FittedText({}, TextStyle::headline, QFont::Bold, 1.0, m_content);
    m_title->setMinimumWidth(40);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(m_title, 1, Qt::AlignBottom);
    header->addLayout(titleRow, 1);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    StyledLabel* totalCaption =
        label(QStringLiteral("Total"), TextStyle::caption, QFont::Normal, m_content);
    totalCaption->setInk(Theme::Ink::secondary);
    totals->addWidget(totalCaption, 0, Qt::AlignRight);
    m_total = label({}, TextStyle::title, QFont::Bold, m_content);
    m_total->setFont(monospacedDigits(m_total->font()));
    totals->addWidget(m_total, 0, Qt::AlignRight);
    m_goal = label({}, TextStyle::subheadline, QFont::Normal, m_content);
    m_goal->setFont(monospacedDigits(m_goal->font()));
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
    m_fanRows = new QVBoxLayout;
    m_fanRows->setSpacing(6);
    fans->addLayout(m_fanRows);
    column->addWidget(m_fans);

    m_empty = label(QStringLiteral("No requests yet."), TextStyle::body, QFont::Normal, m_content);
    m_empty->setInk(Theme::Ink::secondary);
    column->addWidget(m_empty);
    m_thread = new QListView(m_content);
    m_model = new ThreadModel(m_thread);
    m_thread->setModel(m_model);
    m_thread->setItemDelegate(new ThreadDelegate(m_model, m_thread));
    m_thread->setFrameShape(QFrame::NoFrame);
    m_thread->setSelectionMode(QAbstractItemView::NoSelection);
    m_thread->setFocusPolicy(Qt::NoFocus);
    m_thread->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_thread->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_thread->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thread->setResizeMode(QListView::Adjust);
    m_thread->setUniformItemSizes(false);
    m_thread->viewport()->setAutoFillBackground(false);
    column->addWidget(m_thread, 1);
    column->addStretch(0);
    m_pages->addWidget(m_content);

    if (live)
        connect(live->console(), &ConsoleSocket::snapshotChanged, this, &FocusThread::refresh);
    refresh();
}

void FocusThread::refresh() {
    const std::optional<Snapshot>* snapshot = m_live ? &m_live->console()->snapshot() : nullptr;
    if (!snapshot || !*snapshot) {
        m_pages->setCurrentWidget(m_connecting);
        return;
    }
    const Snapshot& s = **snapshot;
    m_pages->setCurrentWidget(m_content);

    const bool live = s.session.state == SessionState::live;
    m_dot->setText(live ? QStringLiteral("\u25CF") : QStringLiteral("\u275A\u275A"));
    m_dot->setInk(live ? Theme::Ink::red : Theme::Ink::secondary);
    m_dot->setToolTip(live ? QStringLiteral("Live") : QStringLiteral("Paused"));
    m_title->setText(s.session.title);
    m_title->setToolTip(s.session.title);
    m_total->setText(formatRWF(s.totals.grossMinor));

    const std::optional<QString> goal = goalText(s);
    m_goal->setVisible(goal.has_value());
    if (goal) {
        m_goal->setText(*goal);
        const bool reached = s.totals.count >= *s.session.tipGoal;
        m_goal->setInk(reached ? Theme::Ink::green : Theme::Ink::secondary);
    }
    const std::optional<QString> reactions = reactionsText(s);
    m_reactions->setVisible(reactions.has_value());
    if (reactions)
        m_reactions->setText(*reactions);

    const QList<TopFan> fans = topFans(s.tips);
    m_fans->setVisible(!fans.isEmpty());
    while (QLayoutItem* item = m_fanRows->takeAt(0)) {
        delete item->layout();
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < fans.size(); ++i) {
        auto* row = new QWidget(m_fans);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        StyledLabel* rank = label(QString::number(i + 1), TextStyle::subheadline, QFont::Bold, row);
        rank->setFixedWidth(16);
        rank->setInk(i == 0 ? Theme::Ink::yellow : Theme::Ink::secondary);
        line->addWidget(rank);
        auto* name = new FittedText(fans[i].name, TextStyle::body, QFont::Medium, 1.0, row);
        name->setObjectName(QStringLiteral("fanName"));
        line->addWidget(name, 1);
        line->addSpacing(8);
        QLabel* total = label(formatRWF(fans[i].totalMinor), TextStyle::body, QFont::Bold, row);
        total->setObjectName(QStringLiteral("fanTotal"));
        total->setFont(monospacedDigits(total->font()));
        line->addWidget(total);
        m_fanRows->addWidget(row);
    }

    // Diffed by id, so the thread keeps its scroll place across snapshots.
    m_model->setItems(items(s));
    const bool empty = m_model->rowCount() == 0;
    m_empty->setVisible(empty);
    m_thread->setVisible(!empty);
}

bool FocusThread::isConnecting() const {
    return m_pages->currentWidget() == m_connecting;
}
QString FocusThread::titleText() const {
    return m_title->text();
}
QString FocusThread::totalText() const {
    return m_total->text();
}
QString FocusThread::goalLine() const {
    return m_goal->isVisibleTo(this) ? m_goal->text() : QString();
}
QString FocusThread::reactionsLine() const {
    return m_reactions->isVisibleTo(this) ? m_reactions->text() : QString();
}
QStringList FocusThread::fanRows() const {
    QStringList out;
    if (!m_fans->isVisibleTo(this))
        return out;
    const auto names = m_fans->findChildren<FittedText*>(QStringLiteral("fanName"));
    const auto totals = m_fans->findChildren<QLabel*>(QStringLiteral("fanTotal"));
    for (qsizetype i = 0; i < names.size() && i < totals.size(); ++i)
        out << QStringLiteral("%1 %2 %3").arg(i + 1).arg(names[i]->text(), totals[i]->text());
    return out;
}
bool FocusThread::showsNoRequests() const {
    return m_empty->isVisibleTo(this);
}

} // namespace vundel
