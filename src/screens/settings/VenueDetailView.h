/*
 * Declares a page that keeps its venue and history as state and mirrors them in child widgets. The
 * private setters change both together and then emit venueChanged or historyChanged, so a listener
 * finds the accessors up to date. load() refreshes them; the other widget accessors expose the
 * children without handing over ownership.
 */
#pragma once

// One venue of the performer: its figures, its place on the map and the
// sessions held there.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/settings/RowListModel.h"
#include "ui/ScreenLife.h"
#include "ui/UrlOpener.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QToolButton;

namespace vundel {

class LoadView;
class ReloadingTask;
class RowListView;
class StatTile;
class StyledLabel;

class VenueDetailView : public QWidget {
    Q_OBJECT

public:
    VenueDetailView(const AppContext& context, const QString& venueId, QWidget* parent = nullptr);

    const QString& venueId() const { return m_venueId; }
    const std::optional<Venue>& venue() const { return m_venue; }
    const Loadable<QList<VenuePerformance>>& history() const { return m_history; }
    // Worked out from the current venue at each call; nullopt hides the maps link.
    std::optional<QUrl> mapsURL() const;
    /// Null: the desktop's browser.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    QWidget* header() const { return m_header; }
    StyledLabel* nameLabel() const { return m_name; }
    StyledLabel* placeLabel() const { return m_place; }
    // Leaves out tiles that are hidden, as "Last time" is for a venue without a last date.
    QList<StatTile*> tiles() const;
    QToolButton* mapsLink() const { return m_maps; }
    LoadView* loadView() const { return m_loadView; }
    RowListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }

    // Does nothing without a client. A cancelled token keeps late results from being shown.
    QCoro::Task<void> load(CancelToken cancel = {});
    void openPerformance(const VenuePerformance& performance);

    static QString timesText(qint64 count);
    static QString giftsText(qint64 count);
    static TextRow row(const VenuePerformance& performance);

signals:
    void venueChanged();
    void historyChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintMapsLink();
    void setVenue(std::optional<Venue> venue);
    void setHistory(Loadable<QList<VenuePerformance>> history);
    void openRow(const QString& sessionId);

    AppContext m_context;
    QString m_venueId;
    // Empty until the cache or a fetched list contains m_venueId.
    std::optional<Venue> m_venue;
    Loadable<QList<VenuePerformance>> m_history;
    UrlOpener m_openUrl;
    QWidget* m_header;
    StyledLabel* m_name;
    StyledLabel* m_place;
    StatTile* m_performed;
    StatTile* m_gifts;
    StatTile* m_lastTime;
    QToolButton* m_maps;
    LoadView* m_loadView;
    RowListView* m_list;
    StyledLabel* m_empty;
    ReloadingTask* m_reload;
    // Supplies the token for a retry and the guard load() checks after each wait before it touches
    // the view.
    ScreenLife m_life{this};
};

} // namespace vundel
