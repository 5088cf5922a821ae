/*
 * Shows one of two pages as its only child and swaps them when the performer record changes. The
 * constructor makes the layout before the first choose(), which puts the chosen page into it.
 */
#include "screens/money/HomeView.h"

#include "api/AuthModel.h"
#include "screens/money/GiftsHomeView.h"
#include "screens/money/HomePage.h"

#include <QVBoxLayout>

namespace vundel {

HomeView::HomeView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("home"));
    setAccessibleName(title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (context.auth)
        connect(context.auth, &AuthModel::performerChanged, this, &HomeView::choose);
    choose();
}

void HomeView::choose() {
    const auto& performer = m_context.auth ? m_context.auth->performer() : std::nullopt;
    const bool mayGoLive = !performer || goLiveAllowed(*performer);
    // On the first call both pointers are null and showsHomePage() is false, so a gifts-only
    // account would match here without the second test and get no page.
    if (mayGoLive == showsHomePage() && (m_homePage || m_giftsHome))
        return;
    QWidget* old = m_homePage ? static_cast<QWidget*>(m_homePage) : m_giftsHome;
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        // Deletion waits for the event loop, so code of the old page still on the call stack can
        // finish.
        old->deleteLater();
    }
    m_homePage = nullptr;
    m_giftsHome = nullptr;
    QWidget* next = nullptr;
    if (mayGoLive)
        next = m_homePage = new HomePage(m_context, this);
    else
        next = m_giftsHome = new GiftsHomeView(m_context, this);
    layout()->addWidget(next);
}

} // namespace vundel
