#pragma once

// The link page as every view of it shares it, and the page's requests that
// run on after their view is gone: show/hide, delete, move, the look's
// changes and the link editor's requests all end in the shared page and the
// cache, whatever view is still there.

#include "model/LinkPageRecords.h"
#include "screens/common/AreaService.h"

#include <QCoroTask>

#include <exception>

namespace vundel {

class LinkPageService : public AreaService {
    Q_OBJECT

public:
    explicit LinkPageService(APIClient* api);

    const Loadable<LinkPage>& page() const { return m_page->value(); }
    SharedValue* pageValue() const { return m_page; }

    QCoro::Task<void> load(CancelToken cancel = {});
    /// A page the service returned: shown and cached.
    void apply(const LinkPage& page);

    /// Each sends its request, then reloads (or applies the answer) on success.
    QCoro::Task<void> toggle(PerformerLink link);
    QCoro::Task<void> remove(PerformerLink link);
    QCoro::Task<void> reorder(QList<QString> ids);

    /// Marks one request of the link editor. When the editor's sheet closes
    /// while it runs, the page is reloaded once it ends, so the page never lacks
    /// what the service stored after the sheet's own reload went out.
    class EditorRequest {
    public:
        explicit EditorRequest(APIClient* api);
        ~EditorRequest();
        EditorRequest(const EditorRequest&) = delete;
        EditorRequest& operator=(const EditorRequest&) = delete;
        /// The request ended; calling it again does nothing.
        void end();

    private:
        QPointer<LinkPageService> m_service;
        quint64 m_closedSheets = 0;
        bool m_ended = false;
    };
    /// The editor's sheet closed, however: the page is reloaded.
    void sheetClosed();

signals:
    /// A show/hide, delete or move started: its view clears the error line.
    void actionStarted();
    void actionFailed(std::exception_ptr error);

private:
    static QCoro::Task<void> loadIfAlive(QPointer<LinkPageService> service);
    /// Awaits a change the page is read again after; its answer is not needed.
    template <typename T>
    QCoro::Task<void> loadAfter(QCoro::Task<T> request, Run run, const char* failed);

    SharedLoadable<LinkPage>* m_page;
    quint64 m_closedSheets = 0;
};

} // namespace vundel
