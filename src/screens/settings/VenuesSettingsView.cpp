/*
 * Lists the venues under a toolbar with an "Add venue" button. The constructor shows the cached
 * list, then a ReloadingTask calls load(), whose result reaches the widgets through setVenues(). A
 * clicked row pushes the venue's page on the router. The button opens the new-venue sheet, and a
 * venue created there triggers another load() instead of being inserted by hand. m_sheet is the
 * single record of whether the sheet is open.
 */
#include "screens/settings/VenuesSettingsView.h"
#include "ui/PageToolbar.h"

#include "api/AuthModel.h"
#include "appstate/Router.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/planning/NewVenueView.h"
#include "screens/settings/RowListModel.h"
#include "screens/settings/RowListView.h"
#include "screens/settings/VenueDetailView.h"
#include "ui/LoadView.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>

namespace vundel {

namespace {
// VenueDetailView reads the same entry to fill its header, so a changed key must be changed there
// as well.
const QString kCacheKey = QStringLiteral("venues");
}

VenuesSettingsView::VenuesSettingsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_venues(context.cache ? cachedLoadable<QList<Venue>>(*context.cache, kCacheKey)
                             : Loadable<QList<Venue>>::loading()) {
    // Set first, because the toolbar below takes its text from windowTitle().
    setWindowTitle(QStringLiteral("Venues"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The page's primary action stands in its toolbar.
    auto* toolbar = new PageToolbar(windowTitle(), this);
    m_add = new QPushButton(QStringLiteral("Add venue"));
    m_add->setIcon(Symbols::icon(QStringLiteral("plus"), Theme::primaryColor(palette())));
    toolbar->addAction(m_add);
    layout->addWidget(toolbar);

    // A plain list: rows across the whole page on the list background, not a grouped card.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the canvas follow the width of the area, so rows can use the full page; the horizontal
    // bar is therefore switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setBackgroundRole(QPalette::Base);
    layout->addWidget(m_scroll, 1);
    auto* canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Base);
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(kListInset, 4, kListInset, 4);
    column->setSpacing(0);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    m_empty = new StyledLabel(QStringLiteral("No venues yet."), TextStyle::body,
                              Theme::Ink::secondary, content);
    m_empty->setContentsMargins(0, 8, 0, 8);
    list->addWidget(m_empty);
    m_list = new RowListView(new RowListModel, content);
    m_list->setClickable(true);
    list->addWidget(m_list);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), content);
    column->addWidget(m_loadView);
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch(1);
    // Comes after the canvas has its layout, as QScrollArea requires; a layout added later would
    // leave the content unseen.
    m_scroll->setWidget(canvas);

    connect(m_add, &QPushButton::clicked, this, [this] { setShowNewVenue(true); });
    connect(m_list, &RowListView::rowClicked, this, [this](const QString& id) {
        if (m_context.router)
            m_context.router->push(Router::Destination::venue(id));
    });
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(m_life.token()); });
    // Shows the cached or loading state at once, before the reloading task is created.
    setVenues(m_venues);
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

// The plus icon is drawn in a fixed colour, so a palette change needs a new one.
void VenuesSettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_add->setIcon(Symbols::icon(QStringLiteral("plus"), Theme::primaryColor(palette())));
}

// Zero performances get a sentence of their own, without an amount. Otherwise the count goes
// through timesText(), so 1 reads "Performed 1 time" and 3 reads "Performed 3 times", followed by
// the gifts.
QString VenuesSettingsView::performedText(const Venue& venue) {
    if (venue.performances == 0)
        return QStringLiteral("Not performed here yet");
    return QStringLiteral("Performed ") + VenueDetailView::timesText(venue.performances) +
           QStringLiteral(" · ") + formatRWF(venue.tipsGrossMinor) + QStringLiteral(" in gifts");
}

// Without a client the list stays as it is. The guard is taken before the wait and checked after
// it, since the view may be destroyed in between; a cancelled result is dropped as well.
QCoro::Task<void> VenuesSettingsView::load(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_context.api();
    if (!api)
        co_return;
    Loadable<QList<Venue>> result = co_await refreshLoadable<QList<Venue>>(
        m_venues, kCacheKey, api->fetchVenues(cancel), m_context.cache, api);
    if (!guard || cancel.isCancelled())
        co_return;
    setVenues(std::move(result));
}

// Replaces the state, rebuilds the rows and then emits venuesChanged. The venue id is the row's
// id, which the click handler passes to the router.
void VenuesSettingsView::setVenues(Loadable<QList<Venue>> venues) {
    m_venues = std::move(venues);
    m_loadView->setLoad(m_venues, [this](const QList<Venue>& list) {
        QList<TextRow> rows;
        for (const Venue& venue : list)
            rows.push_back(TextRow{
                venue.id, venue.name, {venue.locationLabel, performedText(venue)}, {}, {}, {}});
        m_empty->setVisible(list.isEmpty());
        m_list->setVisible(!list.isEmpty());
        m_list->rowModel()->setItems(rows);
    });
    emit venuesChanged();
}

// Asking for the state that already holds does nothing, so a second press cannot open a second
// sheet.
void VenuesSettingsView::setShowNewVenue(bool show) {
    if (show == isShowingNewVenue())
        return;
    if (!show) {
        // Only asks the sheet to close. Clearing m_sheet and emitting showNewVenueChanged(false)
        // is left to the finished handler, so closing from here and from within the sheet end the
        // same way.
        m_sheet->close();
        return;
    }
    QPointer<VenuesSettingsView> self(this);
    // The callback holds a QPointer, so a venue reported after this view is gone is ignored.
    m_sheet = NewVenueView::present(m_context, this, [self](const Venue& venue) {
        if (self)
            self->venueCreated(venue);
    });
    connect(m_sheet, &QDialog::finished, this, [this] {
        // Cleared before the signal, so listeners already see isShowingNewVenue() as false.
        m_sheet = nullptr;
        emit showNewVenueChanged(false);
    });
    emit showNewVenueChanged(true);
}

void VenuesSettingsView::venueCreated(const Venue&) {
    // The new venue shows once the service's list holds it.
    reloadAfterCreation(this);
}

// Static and given a QPointer, so the task checks that the view exists before using it. load()
// then runs with a default token and relies on its guard if the view goes away during the request.
QCoro::Task<void> VenuesSettingsView::reloadAfterCreation(QPointer<VenuesSettingsView> self) {
    if (self)
        co_await self->load();
}

} // namespace vundel
