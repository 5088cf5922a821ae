#pragma once

#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

class GiftsHomeView;
class HomePage;

/// The Home section: the home page for an account that may go live, else the gifts-only home.
/// The choice follows the performer record as it changes.
class HomeView : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(const AppContext& context, QWidget* parent = nullptr);

    QString title() const { return QStringLiteral("Home"); }
    /// Going live is allowed before the performer record is known.
    bool showsHomePage() const { return m_homePage != nullptr; }
    HomePage* homePage() const { return m_homePage; }
    GiftsHomeView* giftsHome() const { return m_giftsHome; }

private:
    void choose();

    AppContext m_context;
    HomePage* m_homePage = nullptr;
    GiftsHomeView* m_giftsHome = nullptr;
};

} // namespace vundel
