#pragma once

// What a finished session made, shown plainly.

#include "model/Records.h"
#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

class FeedSection;
class StyledLabel;

class SessionSummaryView : public QWidget {
    Q_OBJECT

public:
    SessionSummaryView(const AppContext& context, const Snapshot& data, QWidget* parent = nullptr);

    void setData(const Snapshot& data);
    const Snapshot& data() const { return m_data; }
    /// The earnings line: the net amount, or "Cancelled before going live".
    QString earningsText() const;

private:
    void refresh();

    AppContext m_context;
    Snapshot m_data;
    StyledLabel* m_title;
    StyledLabel* m_earnings;
    StyledLabel* m_stats;
    FeedSection* m_feed;
};

} // namespace vundel
