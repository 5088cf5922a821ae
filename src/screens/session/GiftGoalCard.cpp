/*
 * Shows a gift count against a goal with a bar, or an invitation to set a goal when there is none.
 * New data comes in through set(), which picks the visible widgets, hands the count to a
 * NumberRoll and brings the bar up to date at once. The roll reports the numbers it shows through
 * shownChanged, and showCount() turns them into text with the goal kept in m_goal. The words can
 * therefore trail the bar while the count rolls.
 */
#include "screens/session/GiftGoalCard.h"

#include "ui/NumberRoll.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vundel {

// Paints from two plain fields: whoever writes them must call update() too, as set() does, or the
// old bar stays on screen.
class GiftGoalCard::Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent) { setFixedHeight(6); }
    double fraction = 0;
    bool reached = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r(rect());
        p.setBrush(Theme::placeholderFill(palette()));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        // With 3 of 10 gifts, a bar 200 wide gets a fill 60 wide over the grey track.
        if (fraction > 0) {
            p.setBrush(reached ? Theme::greenColor(palette()) : Theme::accentColor(palette()));
            p.drawRoundedRect(QRectF(0, 0, r.width() * fraction, r.height()), r.height() / 2,
                              r.height() / 2);
        }
    }
};

GiftGoalCard::GiftGoalCard(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* target = new SymbolView(QStringLiteral("target"), TextStyle::subheadline, this);
    target->setInk(Theme::Ink::secondary);
    header->addWidget(target);
    header->addWidget(new StyledLabel(QStringLiteral("Gift goal"), TextStyle::subheadline,
                                      Theme::Ink::secondary, this));
    header->addStretch(1);
    m_progress = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::primary, this);
    m_progress->setWeight(QFont::Bold);
    m_count = new NumberRoll(m_progress, this);
    // Runs before the connect below, so nothing the roll emits here reaches showCount().
    m_count->jumpTo(0);
    connect(m_count, &NumberRoll::shownChanged, this, &GiftGoalCard::showCount);
    header->addWidget(m_progress);
    layout->addLayout(header);
    m_explanation = new StyledLabel(QStringLiteral("Give your fans a number of gifts to reach "
                                                   "together. Every gift counts, whatever the "
                                                   "amount."),
                                    TextStyle::subheadline, Theme::Ink::primary, this);
    m_explanation->setWordWrap(true);
    layout->addWidget(m_explanation);
    m_bar = new Bar(this);
    layout->addWidget(m_bar);
    m_button = new QPushButton(this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_button);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    // A press changes nothing in the card itself: it is passed on as editRequested, and a new goal
    // comes in through set().
    connect(m_button, &QPushButton::clicked, this, &GiftGoalCard::editRequested);
    set(std::nullopt, 0);
}

// The count is printed uncapped, so gifts past the goal still show, while the bar's share stops at
// 1.
QString GiftGoalCard::progressText(qint64 goal, qint64 count) {
    const bool reached = isReached(goal, count);
    QString text;
    if (reached)
        text += QStringLiteral("Goal reached 🎉 ");
    text += QString::number(count) + QStringLiteral(" / ") + QString::number(goal);
    if (!reached)
        text += QStringLiteral(" gifts");
    return text;
}

double GiftGoalCard::progressFraction(qint64 goal, qint64 count) {
    // Also keeps the division below away from zero.
    if (goal <= 0)
        return 0;
    // 3 of 10 gives 0.3; 12 of 10 is first cut to 10 and gives 1; the clamp lifts a negative count
    // to 0.
    return std::clamp(double(std::min(count, goal)) / double(goal), 0.0, 1.0);
}

QString GiftGoalCard::buttonTitle(std::optional<qint64> goal) {
    return goal ? QStringLiteral("Change goal") : QStringLiteral("Set a goal");
}

void GiftGoalCard::set(std::optional<qint64> goal, qint64 count) {
    m_button->setText(buttonTitle(goal));
    m_explanation->setVisible(!goal);
    m_bar->setVisible(goal.has_value());
    m_progress->setVisible(goal.has_value());
    // Without a goal, m_goal, the roll and the bar keep their last values, out of sight until the
    // next goal replaces them.
    if (!goal)
        return;
    const bool reached = isReached(*goal, count);
    // Stored before the roll gets its value: any shownChanged from setValue() runs showCount(),
    // which reads m_goal.
    m_goal = *goal;
    m_count->setValue(count);
    // Needed when only the goal changes: from 3 / 10 to 3 / 20 the roll has no new number to
    // report, yet the text must change.
    showCount(m_count->shown());
    // Ink and bar follow the real count, the words the rolled one. Going from 8 to 12 with a goal
    // of 10, the ink turns green at once, but "Goal reached" waits until the roll shows 10 or
    // more.
    m_progress->setInk(reached ? Theme::Ink::green : Theme::Ink::primary);
    const double fraction = progressFraction(*goal, count);
    if (fraction != m_bar->fraction || reached != m_bar->reached) {
        m_bar->fraction = fraction;
        m_bar->reached = reached;
        m_bar->update();
    }
}

void GiftGoalCard::showCount(qint64 count) {
    m_progress->setText(progressText(m_goal, count));
}

std::optional<QString> GiftGoalCard::shownProgress() const {
    // isHidden() looks at the label's own flag, set by set(), so the answer holds even while the
    // card's window is not on screen.
    if (m_progress->isHidden())
        return std::nullopt;
    return progressText(m_goal, m_count->value());
}

bool GiftGoalCard::showsExplanation() const {
    return !m_explanation->isHidden();
}

bool GiftGoalCard::showsBar() const {
    return !m_bar->isHidden();
}

} // namespace vundel
