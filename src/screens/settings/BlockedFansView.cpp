#include "screens/settings/BlockedFansView.h"
#include "screens/settings/PageToolbar.h"

#include "api/AuthModel.h"
#include "screens/common/ReloadingTask.h"
#include "screens/settings/DateTimeText.h"
#include "screens/settings/RowListModel.h"
#include "screens/settings/RowListView.h"
#include "screens/settings/SettingsForm.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

namespace {
const QString kCacheKey = QStringLiteral("blocks");
}

BlockedFansView::BlockedFansView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_blocks(context.cache ? cachedLoadable<QList<Block>>(*context.cache, kCacheKey)
                             : Loadable<QList<Block>>::loading()) {
    setWindowTitle(QStringLiteral("Blocked fans"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(windowTitle(), this));
    auto* form = new SettingsForm(this);
    layout->addWidget(form);
    SettingsSection* section = form->addSection();
    section->setFooterText(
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
    setBlocks(m_blocks);
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

QCoro::Task<void> BlockedFansView::load(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_context.api();
    if (!api)
        co_return;
    Loadable<QList<Block>> result = co_await refreshLoadable<QList<Block>>(
        m_blocks, kCacheKey, api->fetchBlocks(cancel), m_context.cache, api);
    if (!guard || cancel.isCancelled())
        co_return;
    setBlocks(std::move(result));
}

void BlockedFansView::unblock(const QString& accountId) {
    runUnblock(this, m_context.api(), accountId);
}

QCoro::Task<void> BlockedFansView::runUnblock(QPointer<BlockedFansView> self,
                                              QPointer<APIClient> api, QString accountId) {
    if (!self || !api)
        co_return;
    self->m_error->clear();
    const quint64 generation = api->sessionGeneration();
    std::exception_ptr error;
    try {
        co_await api->unblockFan(accountId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !api || api->sessionGeneration() != generation)
        co_return;
    if (error) {
        self->m_error->setError(error);
        co_return;
    }
    co_await self->load(self->m_life.token());
}

void BlockedFansView::setBlocks(Loadable<QList<Block>> blocks) {
    m_blocks = std::move(blocks);
    m_loadView->setLoad(m_blocks, [this](const QList<Block>& list) {
        QList<TextRow> rows;
        for (const Block& block : list) {
            rows.push_back(TextRow{block.accountId,
                                   u'@' + block.username,
                                   {QStringLiteral("Since ") + dateTimeText(block.createdAt)},
                                   {},
                                   {},
                                   QStringLiteral("Unblock")});
        }
        m_empty->setVisible(list.isEmpty());
        m_list->rowModel()->setRows(rows);
    });
    emit blocksChanged();
}

} // namespace vundel
