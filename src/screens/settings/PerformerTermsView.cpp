/*
 * Shows the business terms in a page of limited width and leaves fetching and display to
 * TermsLoader. The ReloadingTask and the retry button both enter load(), which hands the loader an
 * API client and a cancel token; the loader's changed signal goes out again as termsChanged.
 */
#include "screens/settings/PerformerTermsView.h"
#include "ui/PageToolbar.h"

#include "api/AuthModel.h"
#include "screens/account/TermsLoader.h"
#include "screens/common/ReloadingTask.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/Skeleton.h"

#include <QBoxLayout>

namespace vundel {

namespace {
constexpr int kMaxWidth = 760;
} // namespace

PerformerTermsView::PerformerTermsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Business terms"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(windowTitle(), this));
    auto* page = new Page(kMaxWidth, this);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::text(16)));
    m_terms = new TermsLoader(m_loadView, this);
    // The cache and the document are set up before the ReloadingTask below exists, so the first
    // load already finds both.
    m_terms->useCache(context.cache);
    m_terms->showDocument(desktopUrlOpener());
    page->addWidget(m_loadView);
    layout->addWidget(page);
    // A retry runs under the token of this page's life, while the ReloadingTask brings its own.
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(m_life.token()); });
    connect(m_terms, &TermsLoader::changed, this, &PerformerTermsView::termsChanged);
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

const Loadable<PerformerTerms>& PerformerTermsView::terms() const {
    return m_terms->terms();
}

TermsDocument* PerformerTermsView::document() const {
    return m_terms->document();
}

QCoro::Task<void> PerformerTermsView::load(CancelToken cancel) {
    // The client is asked from the context at each load instead of being kept from construction.
    co_await m_terms->load(m_context.api(), cancel);
}

} // namespace vundel
