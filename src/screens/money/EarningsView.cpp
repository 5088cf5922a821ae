/*
 * Builds the earnings screen and keeps it in step with the live store and the money service. Their
 * change signals lead to showBalance() and showWithdrawals(), which pass the current state to a
 * LoadView with a callback that fills the widgets. reload() touches no widget itself; it only has
 * both sources fetch again. The last loaded earnings are kept for the withdraw sheet, and steps
 * that may outlast the screen hold guarded pointers or run in the service.
 */
#include "screens/money/EarningsView.h"

#include "api/APIClient.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/money/MoneyService.h"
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

EarningsView::EarningsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_service(AreaService::of<MoneyService>(context)) {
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
    // The LoadView takes one content widget, so the empty note and the list share this holder.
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
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    connect(m_balanceView, &LoadView::retryRequested, this, [this] { reload(); });
    connect(m_withdrawalsView, &LoadView::retryRequested, this, [this] { refreshWithdrawals(); });
    if (context.live)
        connect(context.live, &LiveStore::balanceChanged, this, &EarningsView::showBalance);
    if (m_service) {
        connect(m_service->withdrawalsValue(), &SharedValue::changed, this,
                &EarningsView::showWithdrawals);
        // A new attempt clears the error of the one before, so an old message does not stand
        // beside a running request.
        connect(m_service, &MoneyService::cancelStarted, m_actionError, &ErrorText::clear);
        connect(m_service, &MoneyService::cancelFailed, m_actionError,
                [this](std::exception_ptr error) { m_actionError->setError(error); });
    }

    // Must exist before the first showBalance(), because showAmount() uses it without a null
    // check.
    m_count = new NumberRoll(m_amount, this);
    connect(m_count, &NumberRoll::shownChanged, this,
            [this](qint64 v) { m_amount->setText(formatRWF(v)); });
    // The signals tell only of later changes, so what is already loaded has to be shown here.
    showBalance();
    showWithdrawals();
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return reload(std::move(cancel)); });
}

EarningsView::~EarningsView() {
    // The sheet's parent is the window, so it would outlive this view if left alone. Both pointers
    // are QPointers and are null once their dialog has been deleted.
    if (m_sheet)
        m_sheet->deleteLater();
    if (m_confirm)
        m_confirm->deleteLater();
}

void EarningsView::changeEvent(QEvent* event) {
    // The button keeps the fill it was given, so a new palette has to be handed on.
    if (event->type() == QEvent::PaletteChange)
        m_withdraw->setFill(Theme::heroRed(palette()));
    QWidget::changeEvent(event);
}

std::optional<QString> EarningsView::onHoldText(const Earnings& earnings) {
    // An absent amount, zero and a negative one all count as nothing on hold.
    if (!earnings.onHoldMinor || *earnings.onHoldMinor < 1)
        return std::nullopt;
    return QStringLiteral("+ ") + formatRWF(*earnings.onHoldMinor) +
           QStringLiteral(" from recent gifts, withdrawable 2 hours after they arrive");
}

void EarningsView::showBalance() {
    if (!m_context.live)
        return;
    const BalanceLoadable& balance = m_context.live->balance();
    // The callback needs earnings, so while there are none the labels and the button keep their
    // last state behind the LoadView.
    m_balanceView->setLoad(balance, [this](const Earnings& earnings) {
        showAmount(earnings.availableMinor);
        const auto hold = onHoldText(earnings);
        m_onHold->setText(hold.value_or(QString()));
        m_onHold->setVisible(hold.has_value());
        // Reaching the minimum is enough: with a minimum of 1000, 999 disables the button and 1000
        // enables it.
        m_withdraw->setEnabled(earnings.availableMinor >= earnings.withdrawalMinimumMinor);
    });
    if (const Earnings* earnings = balance.value()) {
        // Overwritten only by a real value, so a failed or restarted load leaves the last earnings
        // in place.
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
    // During a roll shownChanged writes the text, and writing the final amount here would flash it
    // early. When no roll starts, this line makes sure the label has its text.
    if (!m_count->isRolling())
        m_amount->setText(formatRWF(amount));
}

const Loadable<QList<Withdrawal>>& EarningsView::withdrawals() const {
    // The function returns a reference, so the fallback has to be static to outlive the call.
    // Without a service the list therefore stays in its loading state.
    static const Loadable<QList<Withdrawal>> none = Loadable<QList<Withdrawal>>::loading();
    return m_service ? m_service->withdrawals() : none;
}

void EarningsView::showWithdrawals() {
    m_withdrawalsView->setLoad(withdrawals(), [this](const QList<Withdrawal>& list) {
        m_model->setWithdrawals(list);
        m_empty->setVisible(list.isEmpty());
        m_list->setVisible(!list.isEmpty());
    });
}

QCoro::Task<void> EarningsView::reload(CancelToken cancel) {
    auto guard = m_life.guard();
    // The store may go away while the coroutine is suspended, which a QPointer notices. Without a
    // store the balance task is empty and is not awaited below.
    QPointer<LiveStore> live(m_context.live);
    // Both start at once; neither can fail.
    QCoro::Task<void> balance = live ? live->reloadBalance() : QCoro::Task<void>();
    // Created before the first co_await, so it runs alongside the balance instead of after it. The
    // token reaches only this half; reloadBalance() takes none.
    QCoro::Task<void> withdrawals = refreshWithdrawals(std::move(cancel));
    if (live)
        co_await balance;
    co_await withdrawals;
}

QCoro::Task<void> EarningsView::refreshWithdrawals(CancelToken cancel) {
    if (QPointer<MoneyService> service = m_service)
        co_await service->refreshWithdrawals(std::move(cancel));
}

void EarningsView::openWithdrawSheet() {
    // One sheet at a time. The loaded check is needed besides m_lastEarnings, which stays set
    // after a later load fails and could open the sheet on an old balance.
    if (m_sheet || !m_lastEarnings || !m_context.live || !m_context.live->balance().isLoaded())
        return;
    // The sheet belongs to the window and may report a withdrawal after this view is gone, so its
    // callback holds weak pointers instead of capturing this.
    QPointer<EarningsView> self(this);
    QPointer<LiveStore> live(m_context.live);
    auto* sheet = new WithdrawSheet(
        m_context.api(), *m_lastEarnings, [self, live] { reloadAfterWithdrawal(self, live); },
        window());
    sheet->setWindowModality(Qt::WindowModal);
    // Deletion on close also clears m_sheet, which lets the next sheet open.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

// Static, with its pointers taken by value, so the coroutine does not rest on a living view. If
// the view is gone, the balance is still reloaded for the other users of the store.
QCoro::Task<void> EarningsView::reloadAfterWithdrawal(QPointer<EarningsView> self,
                                                      QPointer<LiveStore> live) {
    if (self)
        co_await self->reload();
    else if (live)
        co_await live->reloadBalance();
}

void EarningsView::askToCancel(const Withdrawal& withdrawal) {
    // A second request is ignored as long as the first question's box exists.
    if (m_confirm)
        return;
    // The answer comes later, when the list may have been replaced, so the callback keeps its own
    // copy of the withdrawal.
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
    // The request and the reloads after it belong to the service, not to this screen.
    if (m_service)
        m_service->cancelWithdrawal(m_context.live, withdrawal.id);
}

} // namespace vundel
