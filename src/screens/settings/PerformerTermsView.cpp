#include "screens/settings/PerformerTermsView.h"
#include "screens/settings/PageToolbar.h"

#include "api/AuthModel.h"
#include "screens/account/TermsDocument.h"
#include "screens/common/ReloadingTask.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/Skeleton.h"

#include <QBoxLayout>

namespace vundel {

namespace {
constexpr int kMaxWidth = 760;
const QString kCacheKey = QStringLiteral("performer-terms");
} // namespace

PerformerTermsView::PerformerTermsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_terms(context.cache ? cachedLoadable<PerformerTerms>(*context.cache, kCacheKey)
                            : Loadable<PerformerTerms>::loading()) {
    setWindowTitle(QStringLiteral("Business terms"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(windowTitle(), this));
    auto* page = new Page(kMaxWidth, this);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::text(16)));
    page->addWidget(m_loadView);
    layout->addWidget(page);
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(m_life.token()); });
    setTerms(m_terms);
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

TermsDocument* PerformerTermsView::document() const {
    return qobject_cast<TermsDocument*>(m_loadView->content());
}

QCoro::Task<void> PerformerTermsView::load(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_context.api();
    if (!api)
        co_return;
    Loadable<PerformerTerms> result = co_await refreshLoadable<PerformerTerms>(
        m_terms, kCacheKey, api->fetchPerformerTerms(cancel), m_context.cache, api);
    if (!guard || cancel.isCancelled())
        co_return;
    setTerms(std::move(result));
}

void PerformerTermsView::setTerms(Loadable<PerformerTerms> terms) {
    m_terms = std::move(terms);
    m_loadView->setLoad(m_terms, [](const PerformerTerms& document) {
        auto* view = new TermsDocument(document);
        view->setTextSelectable(true);
        return view;
    });
    emit termsChanged();
}

} // namespace vundel
