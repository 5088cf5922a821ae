#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace vundel {

class NumberRoll;
class StyledLabel;

/// The gift-count goal: progress towards it, and the button that sets or changes it.
class GiftGoalCard : public QWidget {
    Q_OBJECT

public:
    explicit GiftGoalCard(QWidget* parent = nullptr);

    void set(std::optional<qint64> goal, qint64 count);

    static bool isReached(qint64 goal, qint64 count) { return count >= goal; }
    /// "Goal reached 🎉 12 / 10" or "3 / 10 gifts".
    static QString progressText(qint64 goal, qint64 count);
    /// The bar's filled share, 0 to 1; an empty bar for a goal of 0 or less.
    static double progressFraction(qint64 goal, qint64 count);
    static QString buttonTitle(std::optional<qint64> goal);

    QPushButton* button() const { return m_button; }
    /// The progress text once the count has rolled; none without a goal.
    std::optional<QString> shownProgress() const;
    NumberRoll* countRoll() const { return m_count; }
    bool showsExplanation() const;
    bool showsBar() const;

signals:
    void editRequested();

private:
    class Bar;
    void showCount(qint64 count);

    StyledLabel* m_progress;
    StyledLabel* m_explanation;
    Bar* m_bar;
    QPushButton* m_button;
    NumberRoll* m_count;
    qint64 m_goal = 0;
};

} // namespace vundel
