/*
 * Wraps the view of one settings page in a plain widget and passes that view's window title on as
 * its own. The constructor gets the view from build(), lays it out without margins and then
 * follows its title. pageTitle() names a page without building a view; the constructor doesn't use
 * it, so its texts and the views' own window titles are set separately.
 */
#include "screens/settings/SettingsPageView.h"

#include "screens/linkpage/LinkPageView.h"
#include "screens/settings/AccountDetailsView.h"
#include "screens/settings/BlockedFansView.h"
#include "screens/settings/DeleteAccountView.h"
#include "screens/settings/NotificationSettingsView.h"
#include "screens/settings/PageToolbar.h"
#include "screens/settings/PerformerTermsView.h"
#include "screens/settings/VenuesSettingsView.h"

#include <QBoxLayout>

namespace vundel {

QString SettingsPageView::pageTitle(Router::SettingsPage page) {
    switch (page) {
    case Router::SettingsPage::linkPage:
        return QStringLiteral("My Links");
    case Router::SettingsPage::notifications:
        return QStringLiteral("Notifications");
    case Router::SettingsPage::venues:
        return QStringLiteral("Venues");
    case Router::SettingsPage::blockedFans:
        return QStringLiteral("Blocked fans");
    case Router::SettingsPage::account:
        return QStringLiteral("Account details");
    case Router::SettingsPage::terms:
        return QStringLiteral("Business terms");
    case Router::SettingsPage::deleteAccount:
        return QStringLiteral("Delete my account");
    }
    // Reached only by a value that matches no case above; the title is then a null QString.
    return {};
}

// The returned view has no parent yet. The constructor's layout gives it one, and with that its
// owner.
QWidget* SettingsPageView::build(const AppContext& context, Router::SettingsPage page) {
    switch (page) {
    case Router::SettingsPage::linkPage: {
        auto* view = new LinkPageView(context);
        // Set here so that the constructor finds a title to copy.
        view->setWindowTitle(LinkPageView::title());
        return view;
    }
    case Router::SettingsPage::notifications:
        return new NotificationSettingsView(context);
    case Router::SettingsPage::venues:
        return new VenuesSettingsView(context);
    case Router::SettingsPage::blockedFans:
        return new BlockedFansView(context);
    case Router::SettingsPage::account:
        return new AccountDetailsView(context);
    case Router::SettingsPage::terms:
        return new PerformerTermsView(context);
    case Router::SettingsPage::deleteAccount:
        return new DeleteAccountView(context);
    }
    // Keeps m_view non-null for a value without a case, since the constructor uses it unchecked.
    return new QWidget;
}

SettingsPageView::SettingsPageView(const AppContext& context, Router::SettingsPage page,
                                   QWidget* parent)
    : QWidget(parent), m_page(page), m_view(build(context, page)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // windowTitleChanged reports later changes only, so the title the view already has is copied
    // once by hand.
    setWindowTitle(m_view->windowTitle());
    // Every settings page shows its title in its own toolbar.
    setProperty(PageToolbar::kShowsOwnTitle, true);
    connect(m_view, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

} // namespace vundel
