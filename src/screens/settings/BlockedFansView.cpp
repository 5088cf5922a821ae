/*
 * Shows the shared list of blocked fans as rows with an Unblock button and asks for a block to be
 * lifted when one is pressed. The list lives in the settings service: the page reads it through
 * blocks(), redraws on the service's change signal, and starts loads from its ReloadingTask or the
 * retry button. Unblocking doesn't touch the rows here; they change when the service publishes a
 * new list, while a failure arrives by signal and lands in the error text above the list.
 */
#include "screens/settings/BlockedFansView.h"

#include "api/AuthModel.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/settings/RowListModel.h"
#include "screens/settings/RowListView.h"
#include "screens/settings/SettingsForm.h"
#include "screens/settings/SettingsService.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

BlockedFansView::BlockedFansView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_service(AreaService::of<SettingsService>(context)) {
    setWindowTitle(QStringLiteral("Blocked fans"));
    SettingsForm* form = SettingsForm::underToolbar(this);
    FormSection* section = form->addSection();
    section->setFooter(
        QString::fromUtf8("They can watch your performances but can’t send you messages."));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_error = new ErrorText(body);
    column->addWidget(m_error);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_empty = new StyledLabel(QStringLiteral("No blocked fans."), TextStyle::body,
                              Theme::Ink::secondary, content);
    list->addWidget(m_empty);
    m_list = new RowListView(new RowListModel, content);
    m_list->setFocusPolicy(Qt::StrongFocus);
    list->addWidget(m_list);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), content, body);
    column->addWidget(m_loadView);
    section->addRow(body);

    connect(m_list, &RowListView::buttonClicked, this, &BlockedFansView::unblock);
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(m_life.token()); });
    // Without a service nothing is connected, and the page stays on the loading state that
    // blocks() supplies.
    if (m_service) {
        connect(m_service->blocksValue(), &SharedValue::changed, this,
                &BlockedFansView::showBlocks);
        // A new attempt removes the message of the last one, so an old failure doesn't stand
        // beside a running request.
        connect(m_service, &SettingsService::unblockStarted, m_error, &ErrorText::clear);
        connect(m_service, &SettingsService::unblockFailed, this,
                [this](const std::exception_ptr& error) { m_error->setError(error); });
    }
    // The service may hold a list already, and no change signal would announce it, so the page
    // draws once by itself.
    showBlocks();
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

const Loadable<QList<Block>>& BlockedFansView::blocks() const {
    // blocks() returns a reference, so the fallback needs static storage; a local value would be
    // gone by the time the caller reads it.
    static const Loadable<QList<Block>> none = Loadable<QList<Block>>::loading();
    return m_service ? m_service->blocks() : none;
}

QCoro::Task<void> BlockedFansView::load(CancelToken cancel) {
    if (QPointer<SettingsService> service = m_service)
        co_await service->loadBlocks(std::move(cancel));
}

void BlockedFansView::unblock(const QString& accountId) {
    // The request and the reload after it belong to the service, not to this page.
    if (m_service)
        m_service->unblock(accountId);
}

void BlockedFansView::showBlocks() {
    m_loadView->setLoad(blocks(), [this](const QList<Block>& list) {
        QList<TextRow> rows;
        for (const Block& block : list) {
            // The account id goes in with each row because unblock() works by account id; the
            // username is only for display.
            rows.push_back(
                TextRow{block.accountId,
                        u'@' + block.username,
                        {QStringLiteral("Since ") + abbreviatedDateTimeText(block.createdAt)},
                        {},
                        {},
                        QStringLiteral("Unblock")});
        }
        // An empty list is a loaded result too: the label then stands where the rows would be.
        m_empty->setVisible(list.isEmpty());
        m_list->rowModel()->setItems(rows);
    });
    emit blocksChanged();
}

} // namespace vundel
