#include "screens/money/EarningsView.h"

#include "api/APIClient.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/money/MoneyLog.h"
#include "screens/money/WithdrawSheet.h"
#include "screens/money/WithdrawalList.h"
#include "screens/money/WithdrawalListModel.h"
#include "ui/Card.h"
#include "ui/Confirmation.h"
#include "ui/ErrorText.h"
#include "ui/FittedText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/MotionSettings.h"
#include "ui/NumberRoll.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vundel {

namespace {
const QString kWithdrawalsKey = QStringLiteral("withdrawals");
}

EarningsView::EarningsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_withdrawals(context.cache
                        ? cachedLoadable<QList<Withdrawal>>(*context.cache, kWithdrawalsKey)
                        : Loadable<QList<Withdrawal>>::loading()) {
    setObjectName(QStringLiteral("earnings"));
    setAccessibleName(title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(760, this);
    layout->addWidget(page);

    // The balance card.
    auto* card = new Card(22);
    auto* cardRow = new QWidget;
    auto* row = new QHBoxLayout(cardRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        new StyledLabel(QStringLiteral("Balance"), TextStyle::subheadline, Theme::Ink::secondary));
    m_amount = new FittedText({}, TextStyle::largeTitle, QFont::Bold, 0.6);
    m_amount->setTabularFigures(true);
    texts->addWidget(m_amount);
    m_onHold = new StyledLabel({}, TextStyle::caption, Theme::Ink::secondary);
    m_onHold->setWordWrap(true);
    texts->addWidget(m_onHold);
    row->addLayout(texts, 1);
    m_withdraw = new HeroButtonLabel(QStringLiteral("Withdraw"), QStringLiteral("banknote.fill"),
                                     Theme::heroRed(palette()), Qt::white);
    m_withdraw->setFixedWidth(200);
    row->addWidget(m_withdraw, 0, Qt::AlignVCenter);
    card->setContent(cardRow);
    m_balanceView = new LoadView(new Skeleton(Skeleton::Shape::card(150)), card);
    page->addWidget(m_balanceView);

    // The withdrawals.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(QStringLiteral("Withdrawals")));
    m_actionError = new ErrorText;
    column->addWidget(m_actionError);
    auto* listHolder = new QWidget;
    auto* listColumn = new QVBoxLayout(listHolder);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_empty = new StyledLabel(QStringLiteral("No withdrawals yet."), TextStyle::body,
                              Theme::Ink::secondary);
    m_empty->setContentsMargins(0, 8, 0, 8);
    listColumn->addWidget(m_empty);
    m_model = new WithdrawalListModel(this);
    m_list = new WithdrawalList(m_model);
    listColumn->addWidget(m_list);
    m_withdrawalsView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), listHolder);
    column->addWidget(m_withdrawalsView);
    page->addWidget(block);

    connect(m_withdraw, &QAbstractButton::clicked, this, &EarningsView::openWithdrawSheet);
    connect(m_list, &WithdrawalList::cancelRequested, this, &EarningsView::askToCancel);
    connect(m_balanceView, &LoadView::retryRequested, this, [this] { reload(); });
    connect(m_withdrawalsView, &LoadView::retryRequested, this, [this] { refreshWithdrawals(); });
    if (context.live)
        connect(context.live, &LiveStore::balanceChanged, this, &EarningsView::showBalance);

    m_count = new NumberRoll(m_amount, this);
    connect(m_count, &NumberRoll::shownChanged, this,
            [this](qint64 v) { m_amount->setText(formatRWF(v)); });
    showBalance();
    showWithdrawals();
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return reload(std::move(cancel)); });
}

EarningsView::~EarningsView() {
    if (m_sheet)
        m_sheet->deleteLater();
    if (m_confirm)
        m_confirm->deleteLater();
}

void EarningsView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        m_withdraw->setFill(Theme::heroRed(palette()));
    QWidget::changeEvent(event);
}

std::optional<QString> EarningsView::onHoldText(const Earnings& earnings) {
    if (!earnings.onHoldMinor || *earnings.onHoldMinor < 1)
        return std::nullopt;
    return QStringLiteral("+ ") + formatRWF(*earnings.onHoldMinor) +
           QStringLiteral(" from recent gifts, withdrawable 2 hours after they arrive");
}

void EarningsView::showBalance() {
    if (!m_context.live)
        return;
    const BalanceLoadable& balance = m_context.live->balance();
    m_balanceView->setLoad(balance, [this](const Earnings& earnings) {
        showAmount(earnings.availableMinor);
        const auto hold = onHoldText(earnings);
        m_onHold->setText(hold.value_or(QString()));
        m_onHold->setVisible(hold.has_value());
        m_withdraw->setEnabled(earnings.availableMinor >= earnings.withdrawalMinimumMinor);
    });
    if (const Earnings* earnings = balance.value()) {
        m_lastEarnings = *earnings;
        // The open sheet follows the balance; when it stops being loaded the sheet keeps
        // the last one, so its Cancel button never goes away.
        if (m_sheet)
            m_sheet->setEarnings(*earnings);
    }
}

void EarningsView::showAmount(qint64 amount) {
    m_shownAmount = amount;
    // The amount rolls to each new balance while the screen is on show.
    m_count->setValue(amount);
    if (!m_count->isRolling())
        m_amount->setText(formatRWF(amount));
}

void EarningsView::showWithdrawals() {
    m_withdrawalsView->setLoad(m_withdrawals, [this](const QList<Withdrawal>& list) {
        m_model->setWithdrawals(list);
        m_empty->setVisible(list.isEmpty());
        m_list->setVisible(!list.isEmpty());
    });
}

QCoro::Task<void> EarningsView::reload(CancelToken cancel) {
    auto guard = m_life.guard();
    QPointer<LiveStore> live(m_context.live);
    // Both start at once; neither can fail.
    QCoro::Task<void> balance = live ? live->reloadBalance() : QCoro::Task<void>();
    QCoro::Task<void> withdrawals = refreshWithdrawals(std::move(cancel));
    if (live)
        co_await balance;
    co_await withdrawals;
}

QCoro::Task<void> EarningsView::refreshWithdrawals(CancelToken cancel) {
    auto guard = m_life.guard();
    APIClient* api = m_context.api();
    if (!api)
        co_return;
    const quint64 started = ++m_withdrawalsStarted;
    // Cached only when applied, so an older answer arriving last is not kept either.
    std::optional<Loadable<QList<Withdrawal>>> next = co_await refreshedLoadable<QList<Withdrawal>>(
        m_withdrawals, std::nullopt, api->fetchWithdrawals(std::move(cancel)), m_context.cache,
        QPointer<APIClient>(api));
    // A later refresh owns the list.
    if (!guard || started != m_withdrawalsStarted || !next)
        co_return;
    if (const QList<Withdrawal>* list = next->value(); list && m_context.cache)
        m_context.cache->write(kWithdrawalsKey, *list);
    m_withdrawals = std::move(*next);
    showWithdrawals();
}

void EarningsView::openWithdrawSheet() {
    if (m_sheet || !m_lastEarnings || !m_context.live || !m_context.live->balance().isLoaded())
        return;
    QPointer<EarningsView> self(this);
    QPointer<LiveStore> live(m_context.live);
    auto* sheet = new WithdrawSheet(
        m_context.api(), *m_lastEarnings, [self, live] { reloadAfterWithdrawal(self, live); },
        window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

QCoro::Task<void> EarningsView::reloadAfterWithdrawal(QPointer<EarningsView> self,
                                                      QPointer<LiveStore> live) {
    if (self)
        co_await self->reload();
    else if (live)
        co_await live->reloadBalance();
}

void EarningsView::askToCancel(const Withdrawal& withdrawal) {
    if (m_confirm)
        return;
    m_confirm = Confirmation::ask(
                    this,
                    {.title = QStringLiteral("Cancel this withdrawal?"),
                     .message = QStringLiteral("The money goes back to your available balance."),
                     .action = QStringLiteral("Cancel withdrawal"),
                     .keep = QStringLiteral("Keep it")},
                    [this, withdrawal] { cancelWithdrawal(withdrawal); })
                    .box;
}

void EarningsView::cancelWithdrawal(const Withdrawal& withdrawal) {
    if (m_cancelling.contains(withdrawal.id))
        return;
    m_cancelling.insert(withdrawal.id);
    m_actionError->clear();
    sendCancel(QPointer<EarningsView>(this), QPointer<APIClient>(m_context.api()),
               QPointer<LiveStore>(m_context.live), withdrawal.id);
}

QCoro::Task<void> EarningsView::sendCancel(QPointer<EarningsView> self, QPointer<APIClient> api,
                                           QPointer<LiveStore> live, QString withdrawalId) {
    if (!api)
        co_return;
    const quint64 generation = api->sessionGeneration();
    std::exception_ptr error;
    try {
        co_await api->cancelWithdrawal(withdrawalId);
    } catch (...) {
        error = std::current_exception();
    }
    // Signed out meanwhile: the answer belongs to nobody now.
    if (!api || api->sessionGeneration() != generation) {
        if (self)
            self->m_cancelling.remove(withdrawalId);
        co_return;
    }
    if (!self) {
        // The screen went; the shared balance still hears of the money that came back.
        if (!error && live)
            co_await live->reloadBalance();
        else if (error)
            qCWarning(lcMoney) << "withdrawal cancellation failed after its screen closed:"
                               << errorMessage(error);
        co_return;
    }
    if (error) {
        self->m_cancelling.remove(withdrawalId);
        self->m_actionError->setError(error);
        co_return;
    }
    // Held until the list no longer shows the withdrawal pending.
    co_await self->reload();
    if (self)
        self->m_cancelling.remove(withdrawalId);
}

} // namespace vundel
