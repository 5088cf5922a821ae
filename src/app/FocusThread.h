#pragma once

#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "ui/IdListModel.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace vundel {

class FittedText;
class LiveStore;
class LiveTitle;
class NumberRoll;
class PaintedRowList;
class StyledLabel;

/// The content of the floating "Requests" panel: the session's title, the
/// running total, the goal and reactions, the five most generous fans and one
/// thread of what the fans sent, newest on top. It only shows the live
/// store's console snapshot, following it frame by frame while it can be seen
/// and catching up once when it is shown again.
class FocusThread : public QWidget {
    Q_OBJECT
public:
    /// One entry of the thread: a gift ("t" + its id) or a message ("m" + its id).
    struct Item {
        QString id;
        QDateTime at;
        QString name;
        std::optional<qint64> amountMinor;
        std::optional<QString> text;
        friend bool operator==(const Item&, const Item&) = default;
    };
    struct TopFan {
        QString name;
        qint64 totalMinor = 0;
        friend bool operator==(const TopFan&, const TopFan&) = default;
    };

    /// Gifts and the messages that are not a gift's text, newest first; on
    /// equal times gifts come first.
    static QList<Item> items(const Snapshot& snapshot);
    /// The five largest totals by sender, under the name of each sender's first
    /// gift; equal totals keep the order of their first gifts.
    static QList<TopFan> topFans(const QList<ConsoleTip>& tips);
    /// "🎯 12 / 20 requests", or nothing without a goal above 0.
    static std::optional<QString> goalText(const Snapshot& snapshot);
    /// "❤️ 3 reactions", or nothing without reactions.
    static std::optional<QString> reactionsText(const Snapshot& snapshot);

    explicit FocusThread(LiveStore* live, QWidget* parent = nullptr);

    // What is shown, for the tests.
    bool isConnecting() const;
    QString titleText() const;
    QString totalText() const;
    QString goalLine() const;
    QString reactionsLine() const;
    QStringList fanRows() const;
    bool showsNoRequests() const;
    PaintedRowList* thread() const { return m_thread; }
    LiveTitle* liveTitle() const { return m_title; }
    /// How often everything was read again from the whole snapshot, and how many frames
    /// were applied one by one, for tests.
    int rebuildCount() const { return m_rebuilds; }
    int editCount() const { return m_edits; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class ThreadModel;
    class ThreadDelegate;
    struct FanTally {
        QString name;
        qint64 totalMinor = 0;
        qint64 firstGift = 0; // order of the sender's first gift
    };
    struct FanRow {
        QWidget* row = nullptr;
        StyledLabel* rank = nullptr;
        FittedText* name = nullptr;
        FittedText* total = nullptr;
    };

    void edited(const SnapshotChange& change);
    /// Everything again from the whole snapshot.
    void refresh();
    void showHeader(const Snapshot& snapshot);
    bool addItem(const Snapshot& snapshot, const SnapshotChange& change);
    bool replaceItem(const Snapshot& snapshot, const SnapshotChange& change);
    void tallyAll(const QList<ConsoleTip>& tips);
    /// Counts one more gift; false when the ranking must be read again from every gift.
    bool tally(const ConsoleTip& tip);
    void showFans();
    void showThreadOrEmpty();

    QPointer<LiveStore> m_live;
    QStackedLayout* m_pages;
    QWidget* m_connecting;
    QWidget* m_content;
    LiveTitle* m_title;
    FittedText* m_total;
    NumberRoll* m_totalRoll;
    FittedText* m_goal;
    StyledLabel* m_reactions;
    QWidget* m_fans;
    QList<FanRow> m_fanRows;
    StyledLabel* m_empty;
    PaintedRowList* m_thread;
    ThreadModel* m_model;
    QHash<QString, FanTally> m_tallies;
    QList<QString> m_top; // senders, best first, at most five
    qint64 m_giftsTallied = 0;
    bool m_stale = true;
    int m_rebuilds = 0;
    int m_edits = 0;
};

} // namespace vundel
