/*
 * Keeps one terms value and passes it to a load view whenever it is set. After the constructor,
 * each change goes through setTerms, which stores the value, updates the view and emits changed. A
 * finished load ends there, and showDocument and useCache go the same way without sending a
 * request.
 */
#include "screens/account/TermsLoader.h"

#include "api/APIClient.h"
#include "model/RecordEquality.h"
#include "screens/account/TermsDocument.h"
#include "ui/LoadView.h"

namespace vundel {

namespace {
const QString kCacheKey = QStringLiteral("performer-terms");
} // namespace

TermsLoader::TermsLoader(LoadView* view, QWidget* screen) : QObject(screen), m_view(view) {
    m_view->setLoad(m_terms);
}

void TermsLoader::showDocument(UrlOpener openUrl) {
    m_openUrl = std::move(openUrl);
    setTerms(m_terms);
}

void TermsLoader::useCache(DataCache* cache) {
    m_cache = cache;
    // Only a value still loading gives way to the cached one, so a call made after an answer came
    // in keeps that answer.
    if (m_cache && m_terms.isLoading())
        setTerms(cachedLoadable<PerformerTerms>(*m_cache, kCacheKey));
}

TermsDocument* TermsLoader::document() const {
    return m_openUrl ? qobject_cast<TermsDocument*>(m_view->content()) : nullptr;
}

QCoro::Task<void> TermsLoader::load(QPointer<APIClient> api, CancelToken cancel) {
    // Taken before the await and kept in the coroutine, so it can still be tested once the loader
    // is gone; setTerms must not run until it passes.
    const ScreenLife::Guard guard = m_life.guard();
    if (!api)
        co_return;
    const std::optional<QString> key =
        m_cache ? std::optional<QString>(kCacheKey) : std::optional<QString>();
    Loadable<PerformerTerms> next = co_await refreshLoadable<PerformerTerms>(
        m_terms, key, api->fetchPerformerTerms(cancel), m_cache, api);
    if (!guard || cancel.isCancelled())
        co_return;
    setTerms(std::move(next));
}

void TermsLoader::setTerms(Loadable<PerformerTerms> terms) {
    m_terms = std::move(terms);
    if (m_openUrl) {
        m_view->setLoad(m_terms, [this](const PerformerTerms& loaded) -> QWidget* {
            if (TermsDocument* shown = document(); shown && shown->terms() == loaded)
                return shown;
            auto* view = new TermsDocument(loaded, *m_openUrl);
            view->setTextSelectable(true);
            return view;
        });
    } else {
        m_view->setLoad(m_terms);
    }
    emit changed();
}

} // namespace vundel
