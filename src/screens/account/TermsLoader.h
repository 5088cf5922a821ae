#pragma once

// The business terms a screen shows, loaded the one way every screen loads them.

#include "api/Loadable.h"
#include "model/Records.h"
#include "ui/ScreenLife.h"
#include "ui/UrlOpener.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <optional>

namespace vundel {

class APIClient;
class DataCache;
class LoadView;
class TermsDocument;

/// Holds the terms of one screen and hands each value to the screen's load
/// view. The gate and the registration form fetch them afresh and keep them
/// out of the cache; the settings page starts from the cache and writes each
/// answer into it. Terms that come back the same keep the document on screen,
/// and with it where the reader is and what they selected.
class TermsLoader : public QObject {
    Q_OBJECT

public:
    /// A child of `screen`. `view` is left with its own content; see `showDocument`.
    TermsLoader(LoadView* view, QWidget* screen);

    /// The view's content is the document of the loaded terms, text selectable.
    void showDocument(UrlOpener openUrl);
    /// Starts from the cached terms and keeps each answer in the cache.
    void useCache(DataCache* cache);

    const Loadable<PerformerTerms>& terms() const { return m_terms; }
    /// The document on screen, or null.
    TermsDocument* document() const;

    /// Fetches the terms; what shows stays until the answer is in (or for good
    /// when none comes while terms show).
    QCoro::Task<void> load(QPointer<APIClient> api, CancelToken cancel);

signals:
    void changed();

private:
    void setTerms(Loadable<PerformerTerms> terms);

    LoadView* m_view;
    DataCache* m_cache = nullptr;
    std::optional<UrlOpener> m_openUrl;
    Loadable<PerformerTerms> m_terms = Loadable<PerformerTerms>::loading();
    ScreenLife m_life{this};
};

} // namespace vundel
