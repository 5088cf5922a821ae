/*
 * Loads the link page and runs the changes made to it, keeping the shared copy in m_page. A change
 * calls begin(), emits actionStarted(), awaits the server and goes on only while its run still
 * holds. toggle() and remove() then load the page afresh, while reorder() applies the page it gets
 * back. Closed sheets are counted so that an EditorRequest that ends after a close loads once
 * more.
 */
#include "screens/linkpage/LinkPageService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinkPageService, "vundel.screens.linkpage.service")

namespace vundel {

namespace {
const QString kCacheKey = QStringLiteral("link-page");

LinkInput flipped(const PerformerLink& link) {
    LinkInput input;
    input.kind = link.kind == LinkKind::embed ? LinkKind::embed : LinkKind::link;
    input.title = link.title;
    input.url = link.url;
    input.enabled = !link.enabled;
    input.spotlight = link.spotlight;
    input.startsAt = link.startsAt;
    input.endsAt = link.endsAt;
    return input;
}
} // namespace

LinkPageService::LinkPageService(APIClient* api)
    : AreaService(api), m_page(new SharedLoadable<LinkPage>(this, kCacheKey)) {}

QCoro::Task<void> LinkPageService::load(CancelToken cancel) {
    APIClient* client = api();
    if (!client)
        co_return;
    co_await m_page->refresh(client->fetchLinkPage(std::move(cancel)));
}

// The guard is a parameter so that it lives in the coroutine itself, which sheetClosed() and end()
// start without awaiting.
QCoro::Task<void> LinkPageService::loadIfAlive(QPointer<LinkPageService> service) {
    if (service)
        co_await service->load();
}

void LinkPageService::apply(const LinkPage& page) {
    m_page->apply(page);
}

// The request's own answer is dropped, since load() fetches the whole page. The exception is kept
// until `run` has been checked, so a run that no longer holds ends without a signal or a load,
// even on failure. `failed` stays a bare pointer across the await: pass a string literal.
template <typename T>
QCoro::Task<void> LinkPageService::loadAfter(QCoro::Task<T> request, Run run, const char* failed) {
    QPointer<LinkPageService> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!run)
        co_return;
    if (failure) {
        qCWarning(lcLinkPageService) << failed;
        emit self->actionFailed(failure);
        co_return;
    }
    co_await self->load();
}

QCoro::Task<void> LinkPageService::toggle(PerformerLink link) {
    if (!api())
        co_return;
    const Run run = begin();
    emit actionStarted();
    co_await loadAfter(api()->updateLink(link.id, flipped(link)), run,
                       "showing or hiding a link failed");
}

QCoro::Task<void> LinkPageService::remove(PerformerLink link) {
    if (!api())
        co_return;
    const Run run = begin();
    emit actionStarted();
    co_await loadAfter(api()->deleteLink(link.id), run, "deleting a link failed");
}

QCoro::Task<void> LinkPageService::reorder(QList<QString> ids) {
    if (!api())
        co_return;
    const Run run = begin();
    QPointer<LinkPageService> self(this);
    emit actionStarted();
    std::optional<LinkPage> page;
    std::exception_ptr failure;
    try {
        page = co_await api()->reorderLinks(std::move(ids));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!run)
        co_return;
    if (failure) {
        qCWarning(lcLinkPageService) << "reordering the links failed";
        emit self->actionFailed(failure);
        co_return;
    }
    self->apply(*page);
}

void LinkPageService::sheetClosed() {
    ++m_closedSheets;
    loadIfAlive(this);
}

LinkPageService::EditorRequest::EditorRequest(APIClient* api)
    : m_service(AreaService::of<LinkPageService>(api)),
      m_closedSheets(m_service ? m_service->m_closedSheets : 0) {}

LinkPageService::EditorRequest::~EditorRequest() {
    end();
}

void LinkPageService::EditorRequest::end() {
    if (m_ended)
        return;
    m_ended = true;
    // The load begun by sheetClosed() may have been answered before this request was done. Made at
    // count 3 and ended at 4, the request loads again; with the count still at 3 it leaves the
    // loading to the close.
    if (m_service && m_service->m_closedSheets != m_closedSheets)
        loadIfAlive(m_service);
}

} // namespace vundel
