#include "app/PlaceholderScreens.h"

#include "ui/ContentUnavailableView.h"

#include <QVBoxLayout>

namespace vundel {

namespace {
const QString kLater = QStringLiteral("This screen arrives in a later release.");
}

PlaceholderScreen::PlaceholderScreen(const QString& title, const QString& symbol,
                                     const QString& detail, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("placeholder"));
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ContentUnavailableView(title, symbol, detail + u'\n' + kLater, this));
}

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
        return QStringLiteral("Delete account");
    }
    return {};
}

SettingsPageView::SettingsPageView(const AppContext&, Router::SettingsPage page, QWidget* parent)
    : PlaceholderScreen(pageTitle(page), QStringLiteral("person.text.rectangle"),
                        QStringLiteral("A page of your settings."), parent),
      m_page(page) {}

VenueDetailView::VenueDetailView(const AppContext&, const QString& venueId, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("Venue"), QStringLiteral("mappin.and.ellipse"),
                        QStringLiteral("The sessions you held at venue %1.").arg(venueId), parent),
      m_venueId(venueId) {}

} // namespace vundel
