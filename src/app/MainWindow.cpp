/*
 * Turns the router's section and path into a stack of widgets, and the live store's notice and the
 * new-session flag into a banner and a dialog. State flows one way: user actions change the router
 * or the store, and their signals bring the window into line. m_stack holds the section's root
 * followed by one page for each entry of m_shownPath, so it is one longer than that list. A change
 * of section rebuilds the whole stack, while a change of path replaces only the pages that differ.
 */
#include "app/MainWindow.h"

#include "app/GiftBanner.h"
#include "app/Sidebar.h"
#include "live/LiveStore.h"
#include "screens/money/EarningsView.h"
#include "screens/money/HistoryView.h"
#include "screens/money/HomeView.h"
#include "screens/planning/NewSessionView.h"
#include "screens/session/SessionScreen.h"
#include "screens/settings/SettingsPageView.h"
#include "screens/settings/VenueDetailView.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vundel {

// The banner is created after the splitter, so as the later sibling it is drawn above it; it stays
// out of the layout and floats.
MainWindow::MainWindow(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_split(new QSplitter(Qt::Horizontal, this)),
      m_sidebar(new Sidebar(context, m_split)), m_detail(new QWidget(m_split)),
      m_banner(new GiftBanner(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_sidebar);
    m_split->addWidget(m_detail);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({236, 884});

    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    m_navBar = new QWidget(m_detail);
    auto* nav = new QHBoxLayout(m_navBar);
    nav->setContentsMargins(12, 6, 12, 6);
    m_back = new QToolButton(m_navBar);
    m_back->setText(QStringLiteral("Back"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setAutoRaise(true);
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setArrowType(Qt::LeftArrow);
    nav->addWidget(m_back);
    m_pageTitle = new QLabel(m_navBar);
    // A page may be titled by a venue's or session's name.
    m_pageTitle->setTextFormat(Qt::PlainText);
    m_pageTitle->setFont(Theme::font(TextStyle::headline));
    nav->addWidget(m_pageTitle, 1);
    detail->addWidget(m_navBar);
    m_pages = new QStackedWidget(m_detail);
    detail->addWidget(m_pages, 1);
    connect(m_back, &QToolButton::clicked, this, &MainWindow::goBack);

    // A click only clears the notice in the store; the banner leaves when noticeChanged reaches
    // syncNotice.
    connect(m_banner, &GiftBanner::clicked, this,
            [this] { m_context.live->setNotice(std::nullopt); });
    connect(context.live, &LiveStore::noticeChanged, this, &MainWindow::syncNotice);
    connect(context.router, &Router::sectionChanged, this, &MainWindow::sectionChanged);
    connect(context.router, &Router::pathChanged, this, &MainWindow::syncPath);
    connect(context.router, &Router::liveSessionIdChanged, this, [this] {
        // Only the live section's root depends on the id; other stacks stay as they are.
        if (m_context.router->section().kind == Router::Section::Kind::live)
            rebuildStack();
    });
    connect(context.router, &Router::showNewSessionChanged, this, &MainWindow::syncSheet);
    connect(context.live, &LiveStore::sessionsChanged, this, &MainWindow::followLiveSession);

    // Signals report only later changes, so the present state is taken over by hand. The stack
    // comes first because showTop needs at least a root in it.
    rebuildStack();
    followLiveSession();
    syncNotice();
    syncSheet();
}

// The sheet was opened on window(), which may be an outer widget that outlives this one, so it is
// not left to parent ownership. The QPointer is null if the sheet has already gone.
MainWindow::~MainWindow() {
    if (m_sheet)
        m_sheet->deleteLater();
}

// Makes a new root without a parent; the stacked widget takes ownership when rebuildStack adds it.
QWidget* MainWindow::screenFor(const AppContext& context, const Router::Section& section) {
    using Kind = Router::Section::Kind;
    switch (section.kind) {
    case Kind::live:
        if (const auto& id = context.router->liveSessionId())
            return new SessionScreen(context, *id, true);
        // With no session id to show, the live section falls back to the home screen.
        return new HomeView(context);
    case Kind::home:
        return new HomeView(context);
    case Kind::history:
        return new HistoryView(context);
    case Kind::earnings:
        return new EarningsView(context);
    case Kind::settings:
        return new SettingsPageView(context, section.page);
    }
    return new HomeView(context);
}

QWidget* MainWindow::pageFor(const AppContext& context, const Router::Destination& destination) {
    using Kind = Router::Destination::Kind;
    switch (destination.kind) {
    case Kind::session:
        // The false marks a session opened from the path; the live section's root passes true.
        return new SessionScreen(context, destination.id, false);
    case Kind::venue:
        return new VenueDetailView(context, destination.id);
    case Kind::settings:
        return new SettingsPageView(context, destination.page);
    }
    return new HomeView(context);
}

// Null only while the stack is empty, before the constructor's first rebuild.
QWidget* MainWindow::currentScreen() const {
    return m_stack.isEmpty() ? nullptr : m_stack.last();
}

QString MainWindow::pageTitle() const {
    return m_pageTitle->text();
}

void MainWindow::sectionChanged() {
    // The observer of the section: away from the live section with nothing
    // live, the last session's id goes.
    if (m_context.router->section().kind != Router::Section::Kind::live &&
        !m_context.live->liveSession())
        m_context.router->setLiveSessionId(std::nullopt);
    // Clearing the id above causes no second rebuild, because the handler of liveSessionIdChanged
    // acts only in the live section.
    rebuildStack();
}

void MainWindow::rebuildStack() {
    // Keyed by section: every screen of the old stack goes with its state.
    for (QWidget* w : std::as_const(m_stack)) {
        // removeWidget only takes the screen out of the pages and does not delete it. Deletion is
        // deferred because the change of section may have been started from inside that very
        // screen, whose code is then still running.
        m_pages->removeWidget(w);
        w->deleteLater();
    }
    m_stack.clear();
    // With nothing recorded as shown, syncPath finds no common start and builds a page for every
    // entry of the path.
    m_shownPath.clear();
    QWidget* root = screenFor(m_context, m_context.router->section());
    m_pages->addWidget(root);
    m_stack.push_back(root);
    syncPath();
}

// Keeps the pages of the common start, with their state, and replaces the rest. If A, B, C are
// shown and the path becomes A, D, then common is 1: C and B are removed, D is built and A is
// untouched.
void MainWindow::syncPath() {
    const QList<Router::Destination>& path = m_context.router->path();
    qsizetype common = 0;
    while (common < path.size() && common < m_shownPath.size() &&
           path[common] == m_shownPath[common])
        ++common;
    // Both lists shrink together, one entry per page, so the root at the front of m_stack is never
    // taken.
    while (m_shownPath.size() > common) {
        QWidget* page = m_stack.takeLast();
        m_pages->removeWidget(page);
        page->deleteLater();
        m_shownPath.removeLast();
    }
    for (qsizetype i = common; i < path.size(); ++i) {
        QWidget* page = pageFor(m_context, path[i]);
        m_pages->addWidget(page);
        m_stack.push_back(page);
        m_shownPath.push_back(path[i]);
    }
    showTop();
}

// Needs a non-empty stack, since last() has no value to give on an empty list.
void MainWindow::showTop() {
    m_pages->setCurrentWidget(m_stack.last());
    // A size of 1 means the root alone, with nothing to go back to.
    m_navBar->setVisible(m_stack.size() > 1);
    QWidget* top = m_stack.last();
    // Cuts the link to the page shown before, which may still be alive lower in the stack and
    // would otherwise go on renaming the bar.
    disconnect(m_titleLink);
    // A page names itself, and may rename itself once its data arrive; one that shows its
    // own title is not named twice.
    const bool ownTitle = top->property("showsOwnTitle").toBool();
    m_pageTitle->setText(ownTitle ? QString() : top->windowTitle());
    if (!ownTitle)
        m_titleLink = connect(top, &QWidget::windowTitleChanged, m_pageTitle, &QLabel::setText);
}

// Changes only the router's path; the page itself is removed by syncPath once pathChanged arrives.
// On the root it does nothing.
void MainWindow::goBack() {
    QList<Router::Destination> path = m_context.router->path();
    if (path.isEmpty())
        return;
    path.removeLast();
    m_context.router->setPath(path);
}

// When no session is live the old id is kept, so a session that has just ended stays on screen
// until the user leaves the live section and sectionChanged clears the id.
void MainWindow::followLiveSession() {
    if (const auto live = m_context.live->liveSession())
        m_context.router->setLiveSessionId(live->id);
}

void MainWindow::syncNotice() {
    if (const auto& notice = m_context.live->notice())
        m_banner->show(notice->id, notice->title, notice->detail);
    else
        m_banner->dismiss();
}

void MainWindow::syncSheet() {
    // Rejecting the dialog emits finished, so the handler below does the tidying for this way of
    // closing too.
    if (!m_context.router->showNewSession()) {
        if (m_sheet)
            m_sheet->reject();
        return;
    }
    // A sheet already on screen is kept, so a repeated signal does not open a second one.
    if (m_sheet && m_sheet->isVisible())
        return;
    QDialog* sheet = NewSessionView::present(m_context, window());
    // However it closes, the router hears of it.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // By the time an old sheet finishes, m_sheet may point to a newer one, which must not be
        // forgotten.
        if (m_sheet == sheet)
            m_sheet = nullptr;
        m_context.router->setShowNewSession(false);
    });
    m_sheet = sheet;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the banner, so it has to be centred again whenever the window changes
    // size.
    m_banner->reposition();
}

} // namespace vundel
