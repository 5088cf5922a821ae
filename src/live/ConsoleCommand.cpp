/*
 * Turns a console command into the JSON text of one frame. encode visits the payload, whose own
 * lambda writes "type" and the command's members in a fixed order, then adds the ref and closes
 * the object.
 */
#include "live/ConsoleCommand.h"

#include "model/JsonWriter.h"

namespace vundel {

namespace {

// Joins several lambdas into one visitor. None of those passed below is generic, so a new payload
// type does not compile until it gets a lambda of its own.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

void member(JsonWriter& w, const char* key, const QString& value) {
    w.rawKey(key);
    w.string(value);
}

// Text must arrive here as a QString: a bare string literal would choose this overload, since a
// pointer converts to bool more readily than to a class.
void member(JsonWriter& w, const char* key, bool value) {
    w.rawKey(key);
    w.boolean(value);
}

} // namespace

QList<ReportReason> allReportReasons() {
    // The list comes from the enum's description, so a new reason has to be named in VUNDEL_ENUM
    // as well to appear here.
    QList<ReportReason> reasons;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<ReportReason>>(
        [&](auto d) { reasons.append(d.value); });
    return reasons;
}

QString ConsoleCommand::encode(const std::optional<QString>& ref) const {
    JsonWriter w;
    w.beginObject();
    std::visit(
        Overloaded{
            [&](const SetRequestStatus& c) {
                member(w, "type", QStringLiteral("set_request_status"));
                member(w, "request_id", c.requestId);
                member(w, "status", enumText(c.status));
            },
            [&](const Announce& c) {
                member(w, "type", QStringLiteral("announce"));
                member(w, "body", c.body);
            },
            [&](const SessionStep& c) {
                member(w, "type", QStringLiteral("session"));
                member(w, "action", enumText(c.action));
            },
            [&](const UpdateSession& c) {
                member(w, "type", QStringLiteral("update_session"));
                // Only what is set gets written, and the clear flags appear only when true. A tip
                // goal of 500 alone, with ref "7", gives
                // {"type":"update_session","tip_goal":500,"ref":"7"}. A value and its clear flag
                // are tested separately, so setting both sends both.
                if (c.title)
                    member(w, "title", *c.title);
                if (c.scheduledStartAt) {
                    w.rawKey("scheduled_start_at");
                    w.rawString(encodeAPIDate(*c.scheduledStartAt));
                }
                if (c.clearSchedule)
                    member(w, "clear_schedule", true);
                if (c.tipGoal) {
                    w.rawKey("tip_goal");
                    w.integer(*c.tipGoal);
                }
                if (c.clearTipGoal)
                    member(w, "clear_tip_goal", true);
            },
            [&](const BlockUser& c) {
                member(w, "type", QStringLiteral("block_user"));
                member(w, "account_id", c.accountId);
                member(w, "forever", c.forever);
            },
            [&](const UnblockUser& c) {
                member(w, "type", QStringLiteral("unblock_user"));
                member(w, "account_id", c.accountId);
            },
            [&](const ReportMessage& c) {
                member(w, "type", QStringLiteral("report_message"));
                member(w, "reason", enumText(c.reason));
                // The key itself tells the server what the id refers to; there is no separate kind
                // member.
                member(w, c.target.kind == ReportTarget::Kind::message ? "message_id" : "tip_id",
                       c.target.id);
            },
            [&](const Resync&) { member(w, "type", QStringLiteral("resync")); },
            [&](const Active&) { member(w, "type", QStringLiteral("active")); },
        },
        payload);
    // Without a ref, an answer cannot be matched to a waiting caller.
    if (ref)
        member(w, "ref", *ref);
    w.endObject();
    return QString::fromUtf8(w.take());
}

} // namespace vundel
