/*
 * Builds the page with the balance and the gifts on the left and a QR code card of fixed width on
 * the right, and keeps it in step with the live store. The constructor subscribes to the store and
 * its earnings socket, and showEvent() starts that socket. Signals carry no data into the page:
 * showBalance() and showGifts() read the current state again whenever they are called, so their
 * order does not matter.
 */
#include "screens/money/GiftsHomeView.h"

#include "live/LiveStore.h"
#include "screens/common/PlanningSeams.h"
#include "screens/money/BalanceCard.h"
#include "screens/money/GiftList.h"
#include "ui/Card.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vundel {

GiftsHomeView::GiftsHomeView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("giftsHome"));
    setAccessibleName(QStringLiteral("Home"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(900, this);
    layout->addWidget(page);

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(20);

    auto* left = new QVBoxLayout;
    left->setSpacing(20);
    m_card = new BalanceCard(BalanceLoadable::loading(), true, context.preferences);
    left->addWidget(m_card);
    auto* activity = new QVBoxLayout;
    activity->setSpacing(10);
    activity->addWidget(new PageHeading(QStringLiteral("Activity")));
    m_skeleton = new Skeleton(Skeleton::Shape::rows(3));
    activity->addWidget(m_skeleton);
    m_empty =
        new StyledLabel(QStringLiteral("No gifts yet. Show fans your QR code or business code."),
                        TextStyle::body, Theme::Ink::secondary);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 8, 0, 8);
    activity->addWidget(m_empty);
    m_list = new GiftList;
    activity->addWidget(m_list);
    left->addLayout(activity);
    left->addStretch(1);
    rowLayout->addLayout(left, 1);

    auto* qr = new Card(16);
    qr->setContent(makeQRCodeCard(context, true, nullptr));
    qr->setFixedWidth(280);
    rowLayout->addWidget(qr, 0, Qt::AlignTop);
    page->addWidget(row);

    // Without a live store nothing is connected: the card stays as loading and the skeleton stays
    // in sight.
    if (context.live) {
        connect(context.live, &LiveStore::balanceChanged, this, &GiftsHomeView::showBalance);
        EarningsSocket* socket = context.live->earnings();
        connect(socket, &EarningsSocket::earningsChanged, this, &GiftsHomeView::showBalance);
        // The connection's status matters to the balance too, because showBalance() picks its
        // source by whether the feed has a current value.
        connect(socket, &LiveSocket::statusChanged, this, &GiftsHomeView::showBalance);
        connect(socket, &EarningsSocket::giftsChanged, this, &GiftsHomeView::showGifts);
    }
    // The signals tell of later changes, so whatever the store already holds is shown here once.
    showBalance();
    showGifts();
}

void GiftsHomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Does nothing while the feed already runs.
    if (m_context.live)
        m_context.live->earnings()->start();
}

void GiftsHomeView::showBalance() {
    if (!m_context.live)
        return;
    // The feed's value only once it heard from the service on this connection, as the tray.
    if (const std::optional<Earnings> current = m_context.live->currentEarnings())
        m_card->setEarnings(BalanceLoadable::loaded(*current));
    else
        m_card->setEarnings(m_context.live->balance());
}

// Shows one of three things: the skeleton while the gifts are unknown (no value), the empty text
// for a known but empty list, or the list itself. An empty list is thus an answer, while a missing
// one means still waiting.
void GiftsHomeView::showGifts() {
    const std::optional<QList<ConsoleTip>> gifts =
        m_context.live ? m_context.live->earnings()->gifts() : std::nullopt;
    m_skeleton->setVisible(!gifts);
    m_empty->setVisible(gifts && gifts->isEmpty());
    m_list->setVisible(gifts && !gifts->isEmpty());
    // Unknown gifts are handed on as an empty list, so no rows from before remain in the hidden
    // view.
    m_list->gifts()->setGifts(gifts.value_or(QList<ConsoleTip>()));
}

} // namespace vundel
