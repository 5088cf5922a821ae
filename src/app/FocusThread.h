#pragma once

#include "model/Records.h"
#include "ui/IdListModel.h"

#include <QDateTime>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QStackedLayout;
class QVBoxLayout;

namespace vundel {

class FittedText;
class LiveStore;
class StyledLabel;

/// The content of the floating "Requests" panel: the session's title, the
/// running total, the goal and reactions, the five most generous fans and one
/// thread of what the fans sent, newest on top. It only shows the live
/// store's console snapshot.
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
    QListView* thread() const { return m_thread; }

private:
    class ThreadModel;
    class ThreadDelegate;

    void refresh();

    QPointer<LiveStore> m_live;
    QStackedLayout* m_pages;
    QWidget* m_connecting;
    QWidget* m_content;
    StyledLabel* m_dot;
    FittedText* m_title;
    StyledLabel* m_total;
    StyledLabel* m_goal;
    StyledLabel* m_reactions;
    QWidget* m_fans;
    QVBoxLayout* m_fanRows;
    StyledLabel* m_empty;
    QListView* m_thread;
    ThreadModel* m_model;
};

} // namespace vundel
