#pragma once

// What a finished session made, its feed and its length, and going live again from it.

#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/common/GoLiveAgain.h"
#include "ui/ScreenLife.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMessageBox;
class QToolButton;

namespace vundel {

class FeedModel;
class FittedText;
class PageToolbar;
class FeedView;
class ScreenVenues;
class StyledLabel;

class SessionSummaryView : public QWidget {
    Q_OBJECT

public:
    SessionSummaryView(const AppContext& context, const Snapshot& data, QWidget* parent = nullptr);
    ~SessionSummaryView() override;

    void setData(const Snapshot& data);
    const Snapshot& data() const { return m_data; }

    /// "59 minutes", "1 hour 1 minute", "2 hours"; "—" without a start; up to now without
    /// an end; an end before the start counts as 0 minutes.
    static QString durationText(const std::optional<Date>& start, const std::optional<Date>& end,
                                const Date& now = QDateTime::currentDateTimeUtc());
    /// "in " and the duration, then " · " and the reactions when there were any.
    static QString statsLine(const Snapshot& data,
                             const Date& now = QDateTime::currentDateTimeUtc());

    std::optional<Venue> venue() const;
    /// The venue's name when known, else the session's title.
    QString placeName() const;
    /// Nothing live or paused, and no go-live-again running.
    bool canReuse() const;
    bool isReuseBusy() const { return m_reuseBusy; }

    /// The earnings card's texts, for tests.
    QString earningsText() const;
    QString shownStats() const;
    QString venueLine() const;
    QString dateLine() const;
    QToolButton* reuseButton() const { return m_reuse; }
    PageToolbar* toolbar() const { return m_bar; }
    FittedText* amountText() const { return m_amount; }
    QMessageBox* reuseDialog() const { return m_confirm; }
    QMessageBox* errorAlert() const { return m_alert->box(); }
    FeedModel* feedModel() const { return m_model; }
    FeedView* feedView() const { return m_feed; }
    StyledLabel* emptyText() const { return m_empty; }

    void showReuseDialog();
    /// Goes live again; runs to its end and routes even when the view went meanwhile.
    QCoro::Task<void> reuse();

private:
    void refresh();
    void syncReuse();

    AppContext m_context;
    Snapshot m_data;
    ScreenVenues* m_venues;
    bool m_reuseBusy = false;

    QToolButton* m_reuse;
    StyledLabel* m_title;
    StyledLabel* m_venue;
    StyledLabel* m_date;
    StyledLabel* m_madeLabel;
    QWidget* m_card;
    FittedText* m_amount;
    PageToolbar* m_bar;
    StyledLabel* m_stats;
    StyledLabel* m_cancelled;
    StyledLabel* m_empty;
    FeedModel* m_model;
    FeedView* m_feed;
    QPointer<QMessageBox> m_confirm;
    StartFailedAlert* m_alert = new StartFailedAlert(this);
    ScreenLife m_life{this};
};

} // namespace vundel
