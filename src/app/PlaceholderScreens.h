#pragma once

// Screens that later releases fill in. Each stands where its real screen will
// stand, built with the same arguments, and says plainly that it is not there yet.

#include "appstate/Router.h"
#include "screens/common/AppContext.h"

#include <QString>
#include <QWidget>

namespace vundel {

class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, const QString& symbol, const QString& detail,
                      QWidget* parent = nullptr);
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

class SettingsPageView : public PlaceholderScreen {
    Q_OBJECT
public:
    SettingsPageView(const AppContext& context, Router::SettingsPage page,
                     QWidget* parent = nullptr);
    Router::SettingsPage page() const { return m_page; }
    static QString pageTitle(Router::SettingsPage page);

private:
    Router::SettingsPage m_page;
};

class VenueDetailView : public PlaceholderScreen {
    Q_OBJECT
public:
    VenueDetailView(const AppContext& context, const QString& venueId, QWidget* parent = nullptr);
    const QString& venueId() const { return m_venueId; }

private:
    QString m_venueId;
};

} // namespace vundel
