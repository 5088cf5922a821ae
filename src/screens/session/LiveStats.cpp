/*
 * Lays out three icon-and-number columns and works out their figures from a snapshot. counts() is
 * static and touches no widget, so it can be used without an instance. setCounts() remembers the
 * figures, passes them to the rolls and renames the cells for screen readers; it needs the labels
 * and rolls to exist, so the constructor calls it last.
 */
#include "screens/session/LiveStats.h"

#include "ui/Divider.h"
#include "ui/NumberRoll.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace vundel {

namespace {

NumberRoll* rollOn(StyledLabel* number) {
    return NumberRoll::onLabel(number, [](qint64 v) { return QString::number(v); });
}

// Returns only the number label. Its parent is the cell, which setCounts() relies on to name the
// whole column. The two stretches centre the content, and the cell's own stretch of 1 gives the
// columns equal shares of the row.
StyledLabel* column(QHBoxLayout* row, QWidget* parent, const QString& symbol,
                    const QString& label) {
    auto* cell = new QWidget(parent);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    h->addStretch(1);
    h->addWidget(new SymbolView(symbol, TextStyle::title2, cell));
    auto* v = new QVBoxLayout;
    v->setSpacing(0);
    auto* number =
        new StyledLabel(QStringLiteral("0"), TextStyle::title2, Theme::Ink::primary, cell);
    number->setWeight(QFont::Bold);
    v->addWidget(number);
    v->addWidget(new StyledLabel(label, TextStyle::subheadline, Theme::Ink::secondary, cell));
    h->addLayout(v);
    h->addStretch(1);
    row->addWidget(cell, 1);
    return number;
}

} // namespace

LiveStats::LiveStats(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(0);
    m_fans = column(row, this, QStringLiteral("person.2"), QStringLiteral("Fans"));
    row->addWidget(new Divider(Qt::Vertical, 44, this));
    m_messages = column(row, this, QStringLiteral("bubble.left"), QStringLiteral("Messages"));
    row->addWidget(new Divider(Qt::Vertical, 44, this));
    m_reactions = column(row, this, QStringLiteral("heart"), QStringLiteral("Reactions"));
    m_fansRoll = rollOn(m_fans);
    m_messagesRoll = rollOn(m_messages);
    m_reactionsRoll = rollOn(m_reactions);
    setCounts({});
}

LiveStats::Counts LiveStats::counts(const Snapshot& snapshot) {
    // A set, so gifts from A, A and B make 2 fans.
    QSet<QString> senders;
    for (const ConsoleTip& t : snapshot.tips)
        senders.insert(t.senderAccountId);
    qint64 messages = 0;
    for (const Message& m : snapshot.messages)
        messages += m.kind == MessageKind::message ? 1 : 0;
    return {senders.size(), messages, snapshot.reactions ? snapshot.reactions->total : 0};
}

void LiveStats::setCounts(const Counts& counts) {
    // Equal counts normally end here, but the constructor's first call passes zeros that already
    // match m_counts; the accessible name, still empty then, lets that call through so the cells
    // get their names.
    if (counts == m_counts && !m_fans->parentWidget()->accessibleName().isEmpty())
        return;
    m_counts = counts;
    m_fansRoll->setValue(counts.fans);
    m_messagesRoll->setValue(counts.messages);
    m_reactionsRoll->setValue(counts.reactions);
    m_fans->parentWidget()->setAccessibleName(QString::number(counts.fans) +
                                              QStringLiteral(" Fans"));
    m_messages->parentWidget()->setAccessibleName(QString::number(counts.messages) +
                                                  QStringLiteral(" Messages"));
    m_reactions->parentWidget()->setAccessibleName(QString::number(counts.reactions) +
                                                   QStringLiteral(" Reactions"));
}

} // namespace vundel
