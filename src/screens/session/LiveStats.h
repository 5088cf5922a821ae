#pragma once

#include "model/Records.h"

#include <QWidget>

namespace vundel {

class NumberRoll;
class StyledLabel;

/// Fans, messages and reactions side by side.
class LiveStats : public QWidget {
    Q_OBJECT

public:
    struct Counts {
        qint64 fans = 0;
        qint64 messages = 0;
        qint64 reactions = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    explicit LiveStats(QWidget* parent = nullptr);

    /// Distinct senders of gifts; fans' own messages (not announcements, not unknown kinds);
    /// the reaction total, 0 when the snapshot has none.
    static Counts counts(const Snapshot& snapshot);

    void setCounts(const Counts& counts);
    /// The counts the numbers show once they have rolled.
    const Counts& shownCounts() const { return m_counts; }
    /// The fans', messages' and reactions' numbers as they roll.
    QList<NumberRoll*> rolls() const { return {m_fansRoll, m_messagesRoll, m_reactionsRoll}; }

private:
    Counts m_counts;
    StyledLabel* m_fans;
    StyledLabel* m_messages;
    StyledLabel* m_reactions;
    NumberRoll* m_fansRoll;
    NumberRoll* m_messagesRoll;
    NumberRoll* m_reactionsRoll;
};

} // namespace vundel
