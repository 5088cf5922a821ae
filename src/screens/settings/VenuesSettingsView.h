#pragma once

// The performer's venues, each opening its own page, and adding one.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QDialog;
class QPushButton;
class QScrollArea;

namespace vundel {

class LoadView;
class ReloadingTask;
class RowListView;
class StyledLabel;

class VenuesSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit VenuesSettingsView(const AppContext& context, QWidget* parent = nullptr);

    const Loadable<QList<Venue>>& venues() const { return m_venues; }
    bool isShowingNewVenue() const { return m_sheet != nullptr; }
    QDialog* newVenueSheet() const { return m_sheet; }
    QPushButton* addButton() const { return m_add; }
    LoadView* loadView() const { return m_loadView; }
    RowListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }
    /// The list's scrolling area; it fills the page below the toolbar.
    QScrollArea* listArea() const { return m_scroll; }
    /// Between the page's edges and the rows' text.
    static constexpr int kListInset = 20;

    QCoro::Task<void> load(CancelToken cancel = {});
    /// Presents the new-venue sheet.
    void setShowNewVenue(bool show);
    /// A venue was created in the sheet: the list reloads in a task of its own.
    void venueCreated(const Venue& venue);

    /// "Performed 3 times · 12,000 RWF in gifts", or "Not performed here yet".
    static QString performedText(const Venue& venue);

signals:
    void venuesChanged();
    void showNewVenueChanged(bool shown);

protected:
    void changeEvent(QEvent* event) override;

private:
    static QCoro::Task<void> reloadAfterCreation(QPointer<VenuesSettingsView> self);
    void setVenues(Loadable<QList<Venue>> venues);

    AppContext m_context;
    Loadable<QList<Venue>> m_venues;
    QPushButton* m_add;
    QScrollArea* m_scroll;
    LoadView* m_loadView;
    RowListView* m_list;
    StyledLabel* m_empty;
    QPointer<QDialog> m_sheet;
    ReloadingTask* m_reload;
    ScreenLife m_life{this};
};

} // namespace vundel
