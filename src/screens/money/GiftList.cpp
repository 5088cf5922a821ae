#include "screens/money/GiftList.h"

#include "model/TextFormatting.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace vundel {

void GiftListModel::setGifts(QList<ConsoleTip> gifts) {
    replaceRows(std::move(gifts), dividerRole);
}

QVariant GiftListModel::data(const QModelIndex& index, int role) const {
    const ConsoleTip* g = rowAt(index.row());
    if (!g || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return GiftList::lineText(*g) + QStringLiteral(", ") + GiftList::amountText(*g);
    case giftRole:
        return QVariant::fromValue(*g);
    case dividerRole:
        return g->id != rows().last().id;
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
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // A new gift slides down into its place and fades in.
        if (const qreal reveal = m_list->revealOf(gift.id); reveal < 1) {
            p->setOpacity(std::clamp(reveal, 0.0, 1.0));
            p->translate(0, -(1 - reveal) * r.height() * 0.6);
        }
        const QRectF badge(r.left(), r.center().y() - 17.5, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(Theme::withOpacity(Theme::accentColor(pal), 0.15));
        p->drawEllipse(badge);
        const int side = Theme::symbolSize(TextStyle::callout);
        Symbols::paint(
            *p,
            QRectF(badge.center().x() - side / 2.0, badge.center().y() - side / 2.0, side, side),
            QStringLiteral("gift.fill"), Theme::accentColor(pal));

        const QFont amountFont = Theme::font(TextStyle::body, QFont::DemiBold);
        const QFont small = Theme::font(TextStyle::caption);
        const QString amount = GiftList::amountText(gift);
        const QString time = relativeDayText(gift.confirmedAt);
        const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
        const int timeWidth = QFontMetrics(small).horizontalAdvance(time);
        const int right = r.right();
        const int textLeft = int(badge.right()) + 12;
        const int textWidth = std::max(0, right - std::max(amountWidth, timeWidth) - 12 - textLeft);

        const QFont nameFont = Theme::font(TextStyle::body, QFont::DemiBold);
        const QFont messageFont = Theme::font(TextStyle::subheadline);
        const QFontMetrics nm(nameFont), mm(messageFont);
        const bool hasMessage = gift.message.has_value() && !gift.message->isEmpty();
        const int block = hasMessage ? nm.height() + 1 + mm.height() : nm.height();
        const int top = r.top() + (r.height() - block) / 2;
        p->setFont(nameFont);
        p->setPen(Theme::primaryColor(pal));
        p->drawText(QRect(textLeft, top, textWidth, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nm.elidedText(gift.username, Qt::ElideRight, textWidth));
        p->setFont(messageFont);
        p->setPen(Theme::secondaryColor(pal));
        const QString message = gift.message.value_or(QString());
        if (hasMessage)
            p->drawText(QRect(textLeft, top + nm.height() + 1, textWidth, mm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        mm.elidedText(message, Qt::ElideRight, textWidth));

        p->setFont(amountFont);
        p->setPen(Theme::greenColor(pal));
        p->drawText(QRect(right - amountWidth, top, amountWidth + 1, nm.height()),
                    Qt::AlignRight | Qt::AlignVCenter, amount);
        p->setFont(small);
        p->setPen(Theme::secondaryColor(pal));
        const int timeTop = hasMessage ? top + nm.height() + 1 : top + nm.height();
        p->drawText(QRect(textLeft, timeTop, right - textLeft, mm.height()),
                    Qt::AlignRight | Qt::AlignVCenter, time);

        if (index.data(GiftListModel::dividerRole).toBool()) {
            p->setRenderHint(QPainter::Antialiasing, false);
            p->setPen(Theme::separatorColor(pal));
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(200, GiftList::kRowHeight);
    }

private:
    GiftList* m_list;
};

} // namespace

GiftList::GiftList(QWidget* parent)
    : FullHeightListView(parent), m_model(new GiftListModel(this)),
      m_reveal(new SpringAnimation(this, Spring::standard(), this)) {
    setAccessibleName(QStringLiteral("Gifts"));
    setUniformItemSizes(true);
    setItemDelegate(new GiftDelegate(this));
    setModel(m_model);
    // Close to a spring of half a second that barely overshoots.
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

void GiftList::arrived(int first, int last) {
    if (first < 0 || last < first)
        return;
    if (!m_reveal->isRunning())
        m_revealIds.clear();
    for (int r = first; r <= last && r < m_model->rowCount(); ++r)
        m_revealIds.insert(m_model->at(r).id);
    m_reveal->setValue(0);
    m_reveal->animateTo(1);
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
    return QStringLiteral("+") + formatRWF(gift.netMinor);
}

QString GiftList::lineText(const ConsoleTip& gift) {
    return gift.message ? gift.username + QStringLiteral(": ") + *gift.message : gift.username;
}

} // namespace vundel
