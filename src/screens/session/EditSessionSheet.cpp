/*
 * Edits a session's title, schedule and gift goal and sends only what differs from the session as
 * last known. load() fills the fields once, follow() brings in newer snapshots without touching
 * what the performer edited, and save() sends the result of changes() over the console. Field
 * handlers tell typing from filling by m_loading, so code that sets a field has to hold that flag.
 * sync() derives visibility and the Save button from the fields and must run after every change.
 */
#include "screens/session/EditSessionSheet.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "live/ConsoleSocket.h"
#include "model/Graphemes.h"
#include "model/TextFormatting.h"
#include "screens/common/PlanningSeams.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/SectionLabel.h"
#include "ui/StyledLabel.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vundel {

EditSessionSheet::EditSessionSheet(const AppContext& context, const Session& session,
                                   ConsoleSocket* console, QWidget* parent)
    : QDialog(parent), m_context(context), m_session(session), m_console(console) {
    setWindowTitle(QStringLiteral("Edit performance"));
    setFixedSize(520, 640);
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(scroll);
    auto* stack = new QVBoxLayout(form);
    stack->setSpacing(8);

    stack->addWidget(new SectionLabel(QStringLiteral("Title"), form));
    m_title = new QLineEdit(form);
    m_title->setPlaceholderText(QStringLiteral("Title"));
    stack->addWidget(m_title);

    // The schedule widgets exist only if the session is a draft when the sheet opens. Code
    // elsewhere tests m_scheduled or m_start before using them.
    if (session.state == SessionState::draft) {
        stack->addSpacing(12);
        m_scheduled = new QCheckBox(QStringLiteral("Scheduled"), form);
        stack->addWidget(m_scheduled);
        auto* startsRow = new QHBoxLayout;
        m_startsLabel =
            new StyledLabel(QStringLiteral("Starts"), TextStyle::body, Theme::Ink::primary, form);
        startsRow->addWidget(m_startsLabel);
        m_start = new QDateTimeEdit(form);
        m_start->setCalendarPopup(true);
        m_start->setDisplayFormat(abbreviatedDateTimeFormat());
        startsRow->addWidget(m_start, 1);
        stack->addLayout(startsRow);
        connect(m_scheduled, &QCheckBox::toggled, this, [this] {
            if (!m_loading)
                m_scheduleEdited = true;
            sync();
        });
        // Only a change the performer makes counts: the picker clamping a past start to its
        // minimum must not turn into a schedule change.
        connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
            if (!m_loading) {
                m_startAt = value.toUTC();
                m_scheduleEdited = true;
            }
            sync();
        });
    }

    stack->addSpacing(12);
    stack->addWidget(new SectionLabel(QStringLiteral("Gift goal"), form));
    auto* goalRow = new QHBoxLayout;
    m_goal = new QLineEdit(form);
    m_goal->setPlaceholderText(QStringLiteral("No goal"));
    goalRow->addWidget(m_goal, 1);
    goalRow->addWidget(
        new StyledLabel(QStringLiteral("gifts"), TextStyle::body, Theme::Ink::secondary, form));
    stack->addLayout(goalRow);
    auto* footer = new StyledLabel(QStringLiteral("How many gifts you want tonight. Every gift "
                                                  "counts, whatever the amount. Fans see the "
                                                  "progress live."),
                                   TextStyle::footnote, Theme::Ink::secondary, form);
    footer->setWordWrap(true);
    stack->addWidget(footer);
    connect(m_goal, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = filteredGoal(text);
        if (kept != text)
            m_goal->setText(kept);
        if (!m_loading)
            m_goalEdited = true;
        sync();
    });
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            m_titleEdited = true;
        sync();
    });

    stack->addSpacing(12);
    stack->addWidget(new SectionLabel(QStringLiteral("Poster"), form));
    stack->addWidget(makePosterEditor(context, session, form));
    m_error = new ErrorText(form);
    stack->addWidget(m_error);
    stack->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAutoDefault(false);
    // Close works while saving; the command runs on.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    setMainButton(this, m_save);
    // A QCoro task starts at once and runs on after its returned object is dropped, so the click
    // need not keep it.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    // Filling the fields fires their handlers, and these end in sync(), which uses the Save
    // button. That is why load() waits until all widgets exist.
    load();
    if (m_console)
        connect(m_console, &ConsoleSocket::snapshotChanged, this, &EditSessionSheet::follow);
}

QString EditSessionSheet::filteredGoal(const QString& text) {
    // By code point: a digit outside the Basic Multilingual Plane is kept like one inside it.
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isNumber(c))
            kept.append(QChar::fromUcs4(c));
    }
    return kept;
}

// The pattern takes ASCII digits only, so a digit of another script stays in the field but gives
// no number here. A number too large for 64 bits gives none either.
std::optional<qint64> EditSessionSheet::parsedGoal(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Blank is valid and means no goal. Otherwise the range is 1 to 10000 inclusive: "007" passes as
// 7, while "0" and "10001" do not.
bool EditSessionSheet::isGoalValid(const QString& text) {
    const QString trimmed = trimmedSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return true;
    const std::optional<qint64> goal = parsedGoal(trimmed);
    return goal && *goal >= 1 && *goal <= 10000;
}

// Counted in user-perceived characters after trimming, so a single emoji is too short, however
// many code units it has.
bool EditSessionSheet::isTitleValid(const QString& text) {
    return graphemeCount(trimmedSpacesAndTabs(text)) >= 2;
}

std::optional<ConsoleCommand::UpdateSession>
EditSessionSheet::changes(const Session& session, const QString& title, bool scheduled,
                          const std::optional<Date>& startAt, const QString& goal) {
    ConsoleCommand::UpdateSession update;
    const QString trimmedTitle = trimmedSpacesAndTabs(title);
    if (trimmedTitle != session.title)
        update.title = trimmedTitle;
    if (session.state == SessionState::draft) {
        // An equal start is left out of the update. Unticking asks for a clear only if the session
        // had a start; on a session that is no draft, the schedule is not looked at.
        if (scheduled) {
            if (startAt && startAt != session.scheduledStartAt)
                update.scheduledStartAt = startAt;
        } else {
            update.clearSchedule = session.scheduledStartAt.has_value();
        }
    }
    // Expects a goal that passed isGoalValid(): whatever does not parse is taken as blank. With a
    // session goal of 50, "50" changes nothing, "80" sets 80 and a blank field clears it.
    const std::optional<qint64> parsed = parsedGoal(trimmedSpacesAndTabs(goal));
    if (!parsed)
        update.clearTipGoal = session.tipGoal.has_value();
    else if (parsed != session.tipGoal)
        update.tipGoal = parsed;
    // No value at all tells save() that there is nothing to send.
    if (!update.title && !update.scheduledStartAt && !update.tipGoal && !update.clearSchedule &&
        !update.clearTipGoal)
        return std::nullopt;
    return update;
}

void EditSessionSheet::load() {
    m_loading = true;
    m_title->setText(m_session.title);
    // Without a saved start the picker offers one hour from now. m_startAt holds that value
    // already, so ticking Scheduled and saving sends it even if the picker was never touched.
    m_startAt = m_session.scheduledStartAt
                    ? m_session.scheduledStartAt
                    : std::optional(QDateTime::currentDateTimeUtc().addSecs(3600));
    if (m_scheduled) {
        m_scheduled->setChecked(m_session.scheduledStartAt.has_value());
        // A saved start in the past is shown as the minimum, but m_startAt keeps the saved one,
        // because the handler ignores changes while loading. changes() then finds it equal and
        // sends no new start.
        m_start->setMinimumDateTime(m_clock());
        m_start->setDateTime(m_startAt->toLocalTime());
    }
    m_goal->setText(m_session.tipGoal ? QString::number(*m_session.tipGoal) : QString());
    m_loading = false;
    m_titleEdited = m_scheduleEdited = m_goalEdited = false;
    m_error->clear();
    sync();
}

void EditSessionSheet::follow() {
    if (!m_console)
        return;
    const std::optional<Snapshot>& snapshot = m_console->snapshot();
    // Snapshots of another session, or with nothing new about this one, leave the fields alone.
    if (!snapshot || snapshot->session.id != m_session.id || snapshot->session == m_session)
        return;
    // Later comparisons use this newer session: if the performer typed a title that the session
    // has since received, changes() no longer sends it.
    m_session = snapshot->session;
    // What the performer typed stays; the rest shows the session as it is now.
    m_loading = true;
    if (!m_titleEdited)
        m_title->setText(m_session.title);
    if (m_scheduled) {
        if (!m_scheduleEdited) {
            m_scheduled->setChecked(m_session.scheduledStartAt.has_value());
            // When the schedule was removed, m_startAt keeps its last value, so the picker still
            // has a start to offer.
            if (m_session.scheduledStartAt)
                m_startAt = m_session.scheduledStartAt;
        }
        m_start->setMinimumDateTime(m_clock());
        // Set again even after an edit, since a later minimum can have moved the picker. m_startAt
        // has held a value since load(), so it can be dereferenced.
        m_start->setDateTime(m_startAt->toLocalTime());
    }
    if (!m_goalEdited)
        m_goal->setText(m_session.tipGoal ? QString::number(*m_session.tipGoal) : QString());
    m_loading = false;
    sync();
}

QString EditSessionSheet::errorMessage() const {
    return m_error->message();
}

void EditSessionSheet::sync() {
    // "Starts" and its picker show only while the session is scheduled, and the schedule
    // only while the session is a draft.
    if (m_start) {
        // The state can leave draft while the sheet is open; the schedule widgets are then hidden,
        // not deleted.
        const bool draft = m_session.state == SessionState::draft;
        m_scheduled->setVisible(draft);
        m_start->setVisible(draft && m_scheduled->isChecked());
        m_startsLabel->setVisible(draft && m_scheduled->isChecked());
    }
    m_save->setEnabled(!m_busy && isTitleValid(m_title->text()) && isGoalValid(m_goal->text()));
}

QCoro::Task<void> EditSessionSheet::save() {
    if (m_busy || !isTitleValid(m_title->text()) || !isGoalValid(m_goal->text()))
        co_return;
    const std::optional<ConsoleCommand::UpdateSession> update =
        changes(m_session, m_title->text(), m_scheduled && m_scheduled->isChecked(), m_startAt,
                m_goal->text());
    // Nothing differs, so the sheet closes as if saved, without needing a connection.
    if (!update) {
        accept();
        co_return;
    }
    // Taken before the wait, because the sheet can be gone by the time the console answers.
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<ConsoleSocket> console = m_console;
    m_busy = true;
    m_error->clear();
    sync();
    std::exception_ptr error;
    try {
        // A lacking console takes the same path as a failed send, so both show up in the sheet's
        // error text.
        if (!console)
            throw APIError(0, std::nullopt, ConsoleSocket::kNotConnected);
        co_await console->send(ConsoleCommand::updateSession(*update));
    } catch (...) {
        error = std::current_exception();
    }
    // No member may be touched before this check, which is why the error waits in a local
    // variable.
    if (!guard)
        co_return;
    m_busy = false;
    if (error) {
        // The sheet stays open with the fields as they are, and with m_busy cleared sync() lets
        // the performer press Save again.
        m_error->setError(error);
        sync();
        co_return;
    }
    sync();
    accept();
}

} // namespace vundel
