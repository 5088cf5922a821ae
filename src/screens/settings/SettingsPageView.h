#pragma once

// The one view that stands for every settings page of the main window.

#include "appstate/Router.h"
#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

/// Builds the page's own view with fresh state from the cache; adds no frame
/// or title of its own (the page's title is its window title).
class SettingsPageView : public QWidget {
    Q_OBJECT

public:
    SettingsPageView(const AppContext& context, Router::SettingsPage page,
                     QWidget* parent = nullptr);

    Router::SettingsPage page() const { return m_page; }
    QWidget* pageView() const { return m_view; }
    static QString pageTitle(Router::SettingsPage page);

private:
    static QWidget* build(const AppContext& context, Router::SettingsPage page);

    Router::SettingsPage m_page;
    QWidget* m_view;
};

} // namespace vundel
