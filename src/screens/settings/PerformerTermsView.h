#pragma once

// The business terms in force, to read and copy.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QWidget>

#include <QCoroTask>

namespace vundel {

class LoadView;
class ReloadingTask;
class TermsDocument;
class TermsLoader;

class PerformerTermsView : public QWidget {
    Q_OBJECT

public:
    explicit PerformerTermsView(const AppContext& context, QWidget* parent = nullptr);

    const Loadable<PerformerTerms>& terms() const;
    LoadView* loadView() const { return m_loadView; }
    /// The document on screen, or null.
    TermsDocument* document() const;

    /// The cache-first refresh of the document.
    QCoro::Task<void> load(CancelToken cancel = {});

signals:
    void termsChanged();

private:
    AppContext m_context;
    LoadView* m_loadView;
    TermsLoader* m_terms;
    ReloadingTask* m_reload;
    ScreenLife m_life{this};
};

} // namespace vundel
