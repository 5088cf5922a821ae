#pragma once

#include "ApiFailure.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vundel::standin {

class StandinState;

// What the console service does with one command of a performer's console: the state change
// and the frames that tell every console of the session about it.
class ConsoleCommands {
public:
    struct Outcome {
        std::optional<ApiFailure> refusal; // answered by an "error" frame; nothing changed
        QList<QJsonObject> frames;         // for every console of the session, in order
        bool resync = false;               // the sender gets a fresh snapshot
    };

    explicit ConsoleCommands(StandinState& state) : m_state(state) {}

    Outcome handle(const QString& sessionId, const QJsonObject& command);

    // The frame that carries a changed session, with the session's cursor.
    QJsonObject sessionFrame(const QString& sessionId) const;
    QJsonObject blocksFrame(const QString& sessionId) const;

private:
    Outcome setRequestStatus(const QString& sessionId, const QJsonObject& command);
    Outcome announce(const QString& sessionId, const QJsonObject& command);
    Outcome sessionAction(const QString& sessionId, const QJsonObject& command);
    Outcome updateSession(const QString& sessionId, const QJsonObject& command);
    Outcome blockUser(const QString& sessionId, const QJsonObject& command);
    Outcome unblockUser(const QString& sessionId, const QJsonObject& command);
    Outcome reportMessage(const QString& sessionId, const QJsonObject& command);
    QString usernameOf(const QString& sessionId, const QString& accountId) const;

    StandinState& m_state;
};

} // namespace vundel::standin
