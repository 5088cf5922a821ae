#pragma once

// The sheet that adds a venue: search the place directory near the desk or
// by name and pick a suggestion, or type the venue in by hand.

#include "api/Cancellation.h"
#include "api/Loadable.h"
#include "model/Clock.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace vundel {

class ErrorText;
class OneShotLocation;
class PlaceSuggestionModel;
class StyledLabel;

/// Self-contained: built from the shared objects and the action that gets
/// the created venue (called once per creation, before the sheet closes,
/// also when the sheet was closed while the request ran).
class NewVenueView : public QWidget {
    Q_OBJECT

public:
    using Created = std::function<void(const Venue& venue)>;
    using Places = Loadable<QList<PlaceSuggestion>>;

    static constexpr int kSearchDelayMs = 350;
    /// The wait after the last keystroke before a search goes out.
    const Timer* searchWait() const { return &m_wait; }

    /// Takes `location` (a new one on the application's source when null).
    NewVenueView(const AppContext& context, Created onCreated, QWidget* parent = nullptr,
                 OneShotLocation* location = nullptr);
    ~NewVenueView() override;

    /// The view in a window-modal sheet of 520 by 560 that closes itself
    /// after a creation or on "Cancel"; deleted when closed.
    static QDialog* present(const AppContext& context, QWidget* parent, Created onCreated);

    std::optional<QString> headerText() const;
    QString searchKey() const;
    bool canAdd() const;
    const std::optional<Places>& places() const { return m_places; }
    const std::optional<PlaceSuggestion>& picked() const { return m_picked; }
    bool isBusy() const { return m_busy; }
    /// The body "Add" would send now.
    VenueInput input() const;

    void pick(const PlaceSuggestion& suggestion);
    void clearPick();
    void create();

    OneShotLocation* location() const { return m_location; }
    QLineEdit* searchField() const { return m_search; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* areaField() const { return m_area; }
    QLineEdit* addressField() const { return m_address; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    PlaceSuggestionModel* suggestions() const { return m_model; }
    QListView* suggestionList() const { return m_list; }
    ErrorText* errorText() const { return m_error; }
    /// The text in place of the suggestions (failure or no matches), else empty.
    QString placesMessage() const;

signals:
    void closeRequested();
    void placesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keyMaybeChanged();
    void restartSearch();
    QCoro::Task<void> search(quint64 generation, CancelToken cancel);
    static QCoro::Task<void> send(QPointer<NewVenueView> self, AppContext context, VenueInput input,
                                  Created onCreated);
    void setPlaces(std::optional<Places> places);
    void setBusy(bool busy);
    void sync();

    AppContext m_context;
    Created m_onCreated;
    OneShotLocation* m_location;
    std::optional<Places> m_places;
    std::optional<PlaceSuggestion> m_picked;
    bool m_busy = false;
    bool m_searching = false;
    QString m_key;
    quint64 m_generation = 0;
    Timer m_wait;
    std::unique_ptr<CancelSource> m_cancel_search;

    QPushButton* m_cancel;
    QPushButton* m_add;
    QWidget* m_pickedSection;
    StyledLabel* m_pickedName;
    StyledLabel* m_pickedDetail;
    QWidget* m_searchSection;
    StyledLabel* m_header;
    QLineEdit* m_search;
    QStackedWidget* m_results;
    QWidget* m_skeleton;
    StyledLabel* m_message;
    PlaceSuggestionModel* m_model;
    QListView* m_list;
    QLineEdit* m_name;
    QLineEdit* m_area;
    QLineEdit* m_address;
    QWidget* m_errorSection;
    ErrorText* m_error;
    ScreenLife m_life{this};
};

} // namespace vundel
