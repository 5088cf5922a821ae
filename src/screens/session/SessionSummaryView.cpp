#include "screens/session/SessionSummaryView.h"

#include "model/TextFormatting.h"
#include "screens/session/FeedSection.h"
#include "ui/StyledLabel.h"

#include <QVBoxLayout>

namespace vundel {

SessionSummaryView::SessionSummaryView(const AppContext& context, const Snapshot& data,
                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_data(data) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 0);
    layout->setSpacing(8);
    m_title = new StyledLabel({}, TextStyle::title, Theme::Ink::primary, this);
    m_title->setWeight(QFont::Bold);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    m_earnings = new StyledLabel({}, TextStyle::title2, Theme::Ink::primary, this);
    layout->addWidget(m_earnings);
    m_stats = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::secondary, this);
    layout->addWidget(m_stats);
    m_feed = new FeedSection(this);
    layout->addWidget(m_feed, 1);
    refresh();
}

void SessionSummaryView::setData(const Snapshot& data) {
    m_data = data;
    refresh();
}

QString SessionSummaryView::earningsText() const {
    if (m_data.session.state == SessionState::cancelled && !m_data.session.startedAt)
        return QStringLiteral("Cancelled before going live");
    return formatRWF(m_data.totals.netMinor);
}

void SessionSummaryView::refresh() {
    setWindowTitle(m_data.session.title);
    m_title->setText(m_data.session.title);
    m_earnings->setText(earningsText());
    m_stats->setText(QString::number(m_data.totals.count) + QStringLiteral(" gifts · in ") +
                     formatDuration(m_data.session.startedAt, m_data.session.endedAt));
    // The summary marks nobody as blocked.
    Snapshot shown = m_data;
    shown.blocked.clear();
    m_feed->setSnapshot(shown);
}

} // namespace vundel
