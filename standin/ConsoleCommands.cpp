/*
 * Carries out the commands of a live session's console against the shared state. handle picks a
 * method by the command's type, and the method returns an Outcome: a refusal, frames to send out,
 * a resync flag, or nothing at all. Refusals are returned here, not thrown as in the REST
 * handlers. Request and session changes raise the session's cursor before their frame is built, so
 * that the frame carries the new value.
 */
#include "ConsoleCommands.h"

#include "StandinState.h"
#include "WireDate.h"

#include <QJsonArray>

namespace vundel::standin {

namespace {

// Returns the failure for refused() to wrap, unlike Checks::invalid, which throws.
ApiFailure invalid(const QString& message) {
    return ApiFailure{422, QStringLiteral("validation_failed"), message};
}

// A refusal carries no frames, so a failed command has nothing to broadcast.
ConsoleCommands::Outcome refused(ApiFailure failure) {
    ConsoleCommands::Outcome outcome;
    outcome.refusal = std::move(failure);
    return outcome;
}

ConsoleCommands::Outcome broadcast(QJsonObject frame) {
    ConsoleCommands::Outcome outcome;
    outcome.frames.append(std::move(frame));
    return outcome;
}

// Tells a missing or wrongly typed field from a text, which text() below cannot do: it gives an
// empty string for both.
bool isText(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).isString();
}

QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// Returns the position rather than the object, because setRequestStatus has to write the changed
// entry back to the same place.
qsizetype indexOfId(const QJsonArray& list, const QString& id) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].toObject().value(QLatin1String("id")).toString() == id)
            return i;
    }
    return -1;
}

} // namespace

// The session id comes from the caller and not from the command, so a command acts on the session
// it was sent for.
ConsoleCommands::Outcome ConsoleCommands::handle(const QString& sessionId,
                                                 const QJsonObject& command) {
    const QString type = text(command, "type");
    if (type == QLatin1String("set_request_status"))
        return setRequestStatus(sessionId, command);
    if (type == QLatin1String("announce"))
        return announce(sessionId, command);
    if (type == QLatin1String("session"))
        return sessionAction(sessionId, command);
    if (type == QLatin1String("update_session"))
        return updateSession(sessionId, command);
    if (type == QLatin1String("block_user"))
        return blockUser(sessionId, command);
    if (type == QLatin1String("unblock_user"))
        return unblockUser(sessionId, command);
    if (type == QLatin1String("report_message"))
        return reportMessage(sessionId, command);
    // Leaves the state and the cursor alone; the flag asks the caller to act.
    if (type == QLatin1String("resync")) {
        Outcome outcome;
        outcome.resync = true;
        return outcome;
    }
    // A known command with no effect. Without this case it would be refused as unknown.
    if (type == QLatin1String("active"))
        return {};
    return refused(ApiFailure{400, QStringLiteral("unknown_command"),
                              QStringLiteral("This console does not know that command.")});
}

// Reads the session and cursor as they are now, so call it after the change. An unknown id gives
// an empty session object. value() is used on the activity because, unlike operator[], it adds no
// entry.
QJsonObject ConsoleCommands::sessionFrame(const QString& sessionId) const {
    QJsonObject session;
    for (const QJsonObject& s : m_state.sessions) {
        if (s.value(QLatin1String("id")).toString() == sessionId)
            session = s;
    }
    return QJsonObject{{"type", "session"},
                       {"cursor", m_state.activity.value(sessionId).cursor},
                       {"session", session}};
}

// Unlike the other frames this one has no cursor, as blocking does not raise it. It carries the
// whole list, so the receiver can replace what it had.
QJsonObject ConsoleCommands::blocksFrame(const QString& sessionId) const {
    return QJsonObject{{"type", "blocks"}, {"blocked", m_state.blockedFor(sessionId)}};
}

// Moves a song request to one of the five statuses, whatever status it had before.
ConsoleCommands::Outcome ConsoleCommands::setRequestStatus(const QString& sessionId,
                                                           const QJsonObject& command) {
    static const QStringList statuses{"queued", "playing", "played", "rejected", "cancelled"};
    if (!isText(command, "request_id") || !statuses.contains(text(command, "status")))
        return refused(invalid(QStringLiteral("A request id and a known status are required.")));
    // A reference into the state, so the new request and the raised cursor are kept. operator[]
    // adds an empty activity for a session that has none, and the lookup below then ends in 404.
    StandinState::Activity& console = m_state.activity[sessionId];
    const qsizetype index = indexOfId(console.requests, text(command, "request_id"));
    if (index < 0)
        return refused(ApiFailure{404, QStringLiteral("request_not_found"),
                                  QStringLiteral("No song request with this id.")});
    // toObject gives a copy, so the edits take effect only when the object is put back at index.
    QJsonObject request = console.requests[index].toObject();
    const QString status = text(command, "status");
    const QString now = WireDate::now();
    request.insert(QStringLiteral("status"), status);
    request.insert(QStringLiteral("updated_at"), now);
    // playing_since exists just while a request plays. Setting "playing" again restarts it, and
    // any other status removes it, so no old start time is left behind.
    if (status == QLatin1String("playing"))
        request.insert(QStringLiteral("playing_since"), now);
    else
        request.remove(QStringLiteral("playing_since"));
    console.requests[index] = request;
    ++console.cursor;
    return broadcast(
        QJsonObject{{"type", "request"}, {"cursor", console.cursor}, {"request", request}});
}

ConsoleCommands::Outcome ConsoleCommands::announce(const QString& sessionId,
                                                   const QJsonObject& command) {
    const QString body = text(command, "body").trimmed();
    // The length is that of the trimmed text, which is also what gets stored.
    if (body.isEmpty() || body.size() > 280)
        return refused(invalid(QStringLiteral("An announcement has 1 to 280 characters.")));
    const QJsonObject message =
        m_state.addMessage(sessionId, m_state.account.value(QLatin1String("id")).toString(),
                           m_state.account.value(QLatin1String("username")).toString(), body,
                           QStringLiteral("announcement"));
    // The cursor is read after addMessage, so the frame reports its value with the message already
    // in place.
    return broadcast(QJsonObject{{"type", "message"},
                                 {"cursor", m_state.activity.value(sessionId).cursor},
                                 {"message", message}});
}

// The state decides whether the action is allowed. Its ApiFailure is caught here so that the
// caller receives a refusal like that of the other commands. A missing action is passed on as an
// empty text.
ConsoleCommands::Outcome ConsoleCommands::sessionAction(const QString& sessionId,
                                                        const QJsonObject& command) {
    try {
        m_state.applySessionAction(sessionId, text(command, "action"));
    } catch (const ApiFailure& failure) {
        return refused(failure);
    }
    return broadcast(sessionFrame(sessionId));
}

// Changes the fields the command names and leaves the others alone. One bad field refuses the
// whole command.
ConsoleCommands::Outcome ConsoleCommands::updateSession(const QString& sessionId,
                                                        const QJsonObject& command) {
    QJsonObject* session = m_state.findSession(sessionId);
    if (!session)
        return refused(ApiFailure{404, QStringLiteral("session_not_found"),
                                  QStringLiteral("No session with this id.")});
    // Edits go to a copy that replaces the stored session at the end, so a valid title is not
    // saved when the start date after it turns out to be wrong.
    QJsonObject changed = *session;
    if (command.contains(QLatin1String("title"))) {
        const QString title = text(command, "title").trimmed();
        if (title.isEmpty() || title.size() > 120)
            return refused(invalid(QStringLiteral("A title has 1 to 120 characters.")));
        changed.insert(QStringLiteral("title"), title);
    }
    if (command.contains(QLatin1String("scheduled_start_at"))) {
        const auto at = WireDate::parse(text(command, "scheduled_start_at"));
        if (!at)
            return refused(invalid(QStringLiteral("The start is not a date.")));
        // Writes the parsed time back in the WireDate format, so the stored text does not depend
        // on how the client wrote it.
        changed.insert(QStringLiteral("scheduled_start_at"), WireDate::format(*at));
    }
    // Runs after the new start is set, so clearing wins when a command has both. An unreadable
    // date is still refused first.
    if (command.value(QLatin1String("clear_schedule")).toBool())
        changed.remove(QStringLiteral("scheduled_start_at"));
    if (command.contains(QLatin1String("tip_goal"))) {
        const QJsonValue goal = command.value(QLatin1String("tip_goal"));
        // isDouble is true for JSON numbers in general. toInteger gives 0 for one that is not
        // whole, so 2.5 is refused along with 0 and negative goals.
        if (!goal.isDouble() || goal.toInteger() <= 0)
            return refused(invalid(QStringLiteral("A gift goal is a positive number.")));
        changed.insert(QStringLiteral("tip_goal"), goal.toInteger());
    }
    if (command.value(QLatin1String("clear_tip_goal")).toBool())
        changed.remove(QStringLiteral("tip_goal"));
    StandinState::touch(changed);
    *session = changed;
    // The session is already written back, and the cursor must rise before sessionFrame reads
    // both; otherwise the frame would show the old number.
    ++m_state.activity[sessionId].cursor;
    return broadcast(sessionFrame(sessionId));
}

// Finds a fan's name from what they left in the session: messages first, then gifts, then song
// requests. An empty result means the account appears in none of them with a name.
QString ConsoleCommands::usernameOf(const QString& sessionId, const QString& accountId) const {
    const StandinState::Activity console = m_state.activity.value(sessionId);
    // The id key is a parameter because requests name their account differently from messages and
    // gifts. The first entry of the account decides the name for that list.
    const auto search = [&](const QJsonArray& list, const char* idKey) -> QString {
        for (const QJsonValue& item : list) {
            const QJsonObject o = item.toObject();
            if (o.value(QLatin1String(idKey)).toString() == accountId)
                return o.value(QLatin1String("username")).toString();
        }
        return {};
    };
    // The three searches run before the loop starts; the loop just picks the first name that is
    // not empty.
    for (const QString& name :
         {search(console.messages, "sender_account_id"), search(console.tips, "sender_account_id"),
          search(console.requests, "requester_account_id")}) {
        if (!name.isEmpty())
            return name;
    }
    return {};
}

ConsoleCommands::Outcome ConsoleCommands::blockUser(const QString& sessionId,
                                                    const QJsonObject& command) {
    // forever must be sent as a real boolean. Reading a missing one as false would quietly turn a
    // lasting block into one for this session.
    if (!isText(command, "account_id") || !command.value(QLatin1String("forever")).isBool())
        return refused(invalid(QStringLiteral("An account id and forever are required.")));
    const QString accountId = text(command, "account_id");
    // Also serves as the check that the account took part: one that left no message, gift or
    // request here cannot be blocked.
    const QString username = usernameOf(sessionId, accountId);
    if (username.isEmpty())
        return refused(ApiFailure{404, QStringLiteral("fan_not_found"),
                                  QStringLiteral("No fan with this account in the session.")});
    const bool permanent = command.value(QLatin1String("forever")).toBool();
    QJsonObject block{{"account_id", accountId},
                      {"username", username},
                      {"scope", permanent ? "forever" : "session"},
                      {"created_at", WireDate::now()}};
    // A lasting block has no session_id, which the comparison below relies on.
    if (!permanent)
        block.insert(QStringLiteral("session_id"), sessionId);
    // Drops an equal block first, so blocking twice leaves one entry with the newer time. For
    // lasting blocks both session_id values are undefined and so compare equal. A session block
    // and a lasting one for the same account can stand side by side.
    m_state.blocks.removeIf([&](const QJsonObject& b) {
        return b.value(QLatin1String("account_id")).toString() == accountId &&
               b.value(QLatin1String("scope")) == block.value(QLatin1String("scope")) &&
               b.value(QLatin1String("session_id")) == block.value(QLatin1String("session_id"));
    });
    m_state.blocks.append(block);
    return broadcast(blocksFrame(sessionId));
}

// Lifts the account's lasting blocks, whichever session they were made in, and its block for this
// session. Blocks tied to other sessions stay. If nothing matched, the unchanged list is still
// broadcast.
ConsoleCommands::Outcome ConsoleCommands::unblockUser(const QString& sessionId,
                                                      const QJsonObject& command) {
    if (!isText(command, "account_id"))
        return refused(invalid(QStringLiteral("An account id is required.")));
    const QString accountId = text(command, "account_id");
    m_state.blocks.removeIf([&](const QJsonObject& b) {
        if (b.value(QLatin1String("account_id")).toString() != accountId)
            return false;
        const QString scope = b.value(QLatin1String("scope")).toString();
        return scope == QLatin1String("forever") ||
               b.value(QLatin1String("session_id")).toString() == sessionId;
    });
    return broadcast(blocksFrame(sessionId));
}

ConsoleCommands::Outcome ConsoleCommands::reportMessage(const QString& sessionId,
                                                        const QJsonObject& command) {
    static const QStringList reasons{"spam", "abuse", "sexual", "other"};
    const bool message = isText(command, "message_id");
    const bool tip = isText(command, "tip_id");
    // message == tip is true when both ids are given and when neither is, so exactly one target
    // gets through.
    if (!reasons.contains(text(command, "reason")) || message == tip)
        return refused(invalid(QStringLiteral("A reason and one message or gift are required.")));
    StandinState::Activity& console = m_state.activity[sessionId];
    // Messages and gifts live in separate lists, so the kind of id decides where to look.
    const qsizetype index = indexOfId(message ? console.messages : console.tips,
                                      text(command, message ? "message_id" : "tip_id"));
    if (index < 0)
        return refused(ApiFailure{404, QStringLiteral("target_not_found"),
                                  QStringLiteral("Nothing with this id in the session.")});
    // Stores the target's id under the key it came with, which keeps message reports apart from
    // gift reports.
    QJsonObject report{{"session_id", sessionId}, {"reason", text(command, "reason")}};
    const char* key = message ? "message_id" : "tip_id";
    report.insert(QLatin1String(key), text(command, key));
    m_state.reports.append(report);
    // An empty outcome: the report is kept, but no frame tells the session about it.
    return {};
}

} // namespace vundel::standin
