#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace vundel {

/// Why the performer reports a message or a gift.
enum class ReportReason { spam, abuse, sexual, other };
VUNDEL_ENUM(ReportReason, spam, abuse, sexual, other)

/// Every reason, in the order a menu lists them.
QList<ReportReason> allReportReasons();

/// What a report is about: a message or a gift, by its id.
struct ReportTarget {
    enum class Kind { message, gift };
    Kind kind = Kind::message;
    QString id;

    static ReportTarget message(QString id) { return {Kind::message, std::move(id)}; }
    static ReportTarget gift(QString id) { return {Kind::gift, std::move(id)}; }
    friend bool operator==(const ReportTarget&, const ReportTarget&) = default;
};

/// One command of the performer's console to the server.
struct ConsoleCommand {
    struct SetRequestStatus {
        QString requestId;
        RequestStatus status = RequestStatus::queued;
    };
    struct Announce {
        QString body;
    };
    struct SessionStep {
        SessionAction action = SessionAction::start;
    };
    /// A partial edit: absent members stay as they are.
    struct UpdateSession {
        std::optional<QString> title;
        std::optional<Date> scheduledStartAt;
        bool clearSchedule = false;
        std::optional<qint64> tipGoal;
        bool clearTipGoal = false;
    };
    struct BlockUser {
        QString accountId;
        bool forever = false;
    };
    struct UnblockUser {
        QString accountId;
    };
    struct ReportMessage {
        ReportTarget target;
        ReportReason reason = ReportReason::other;
    };
    struct Resync {};
    /// The performer's console is open.
    struct Active {};

    using Payload = std::variant<SetRequestStatus, Announce, SessionStep, UpdateSession, BlockUser,
                                 UnblockUser, ReportMessage, Resync, Active>;
    Payload payload;

    static ConsoleCommand setRequestStatus(QString requestId, RequestStatus status) {
        return {SetRequestStatus{std::move(requestId), status}};
    }
    static ConsoleCommand announce(QString body) { return {Announce{std::move(body)}}; }
    static ConsoleCommand session(SessionAction action) { return {SessionStep{action}}; }
    static ConsoleCommand updateSession(UpdateSession update) { return {std::move(update)}; }
    static ConsoleCommand blockUser(QString accountId, bool forever) {
        return {BlockUser{std::move(accountId), forever}};
    }
    static ConsoleCommand unblockUser(QString accountId) {
        return {UnblockUser{std::move(accountId)}};
    }
    static ConsoleCommand reportMessage(ReportTarget target, ReportReason reason) {
        return {ReportMessage{std::move(target), reason}};
    }
    static ConsoleCommand resync() { return {Resync{}}; }
    static ConsoleCommand active() { return {Active{}}; }

    /// The text of the outgoing frame: one compact JSON object with "type", the command's
    /// members and, when given, "ref".
    QString encode(const std::optional<QString>& ref) const;
};

} // namespace vundel
