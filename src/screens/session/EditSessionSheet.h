#pragma once

// The sheet that edits a session that has not finished: title, schedule, gift goal, poster.

#include "live/ConsoleCommand.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QDialog>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <optional>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace vundel {

class ConsoleSocket;
class ErrorText;

/// Sends one update carrying only what differs from the session; the session shown
/// elsewhere changes when the console reports it, and the sheet follows it while open:
/// the fields the performer has not touched take the new values.
class EditSessionSheet : public QDialog {
    Q_OBJECT

public:
    EditSessionSheet(const AppContext& context, const Session& session, ConsoleSocket* console,
                     QWidget* parent = nullptr);

    /// What the edits change, or none when nothing differs. `startAt` is the schedule as
    /// edited, never one a date picker moved by itself.
    static std::optional<ConsoleCommand::UpdateSession>
    changes(const Session& session, const QString& title, bool scheduled,
            const std::optional<Date>& startAt, const QString& goal);
    /// Only the characters with a numeric value stay.
    static QString filteredGoal(const QString& text);
    /// An optional sign and ASCII digits in the 64-bit range.
    static std::optional<qint64> parsedGoal(const QString& text);
    /// Empty, or a whole number from 1 to 10,000.
    static bool isGoalValid(const QString& text);
    static bool isTitleValid(const QString& text);

    bool isBusy() const { return m_busy; }
    QString errorMessage() const;
    QLineEdit* titleField() const { return m_title; }
    QCheckBox* scheduledSwitch() const { return m_scheduled; }
    QDateTimeEdit* startPicker() const { return m_start; }
    QWidget* startsLabel() const { return m_startsLabel; }
    QLineEdit* goalField() const { return m_goal; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    /// The schedule as edited (not clamped by the picker).
    const std::optional<Date>& startAt() const { return m_startAt; }
    /// The session the edits are compared with: the console's latest.
    const Session& session() const { return m_session; }
    /// Where the earliest moment the picker offers comes from.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    /// Fills the fields from the session; done once, when the sheet is made to be presented,
    /// so showing it again (the window minimised and restored) keeps what was typed.
    void load();
    QCoro::Task<void> save();

private:
    void sync();
    void follow();

    AppContext m_context;
    Session m_session;
    QPointer<ConsoleSocket> m_console;
    std::optional<Date> m_startAt;
    bool m_busy = false;
    bool m_loading = false;
    // What the performer changed since the fields were filled.
    bool m_titleEdited = false;
    bool m_scheduleEdited = false;
    bool m_goalEdited = false;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };

    QLineEdit* m_title;
    QCheckBox* m_scheduled = nullptr;
    QDateTimeEdit* m_start = nullptr;
    QWidget* m_startsLabel = nullptr;
    QLineEdit* m_goal;
    ErrorText* m_error;
    QPushButton* m_close;
    QPushButton* m_save;
    ScreenLife m_life{this};
};

} // namespace vundel
